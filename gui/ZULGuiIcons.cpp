#include "ZULGuiIcons.h"

#include <QFile>
#include <QHash>

// The resources of a static library are registered by hand: nothing else
// would pull their object file into the program.
static void initGlyphs() { Q_INIT_RESOURCE(ZULGuiIcons); }

namespace {

QString glyphPath(const QString &name) { return QStringLiteral(":/icons/") + name + ".svg"; }

} // namespace

namespace ZULGuiIcons {

bool HasGlyph(const QString &name) {
  static const bool registered = (initGlyphs(), true);
  (void)registered;
  // A name is one of our glyphs or none: a path in it ("../x", "/x") would
  // reach the resources of Qt or of the program beside ours.
  if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains(QChar(0)))
    return false;
  return QFile::exists(glyphPath(name));
}

QIcon Icon(const QString &name) {
  if (name.isEmpty())
    return {};
  // A list of a million rows asks for the same few icons again and again.
  static QHash<QString, QIcon> cache;
  auto found = cache.constFind(name);
  if (found != cache.constEnd())
    return *found;
  const QString path = HasGlyph(name) ? glyphPath(name) : glyphPath(QStringLiteral("ZULUnknown"));
  // A status icon keeps its colours on a selected row: the selected mode
  // draws the very pixmaps of the normal one.
  QIcon plain(path), icon;
  for (int size : {16, 22, 24, 32, 48})
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Active})
      icon.addPixmap(plain.pixmap(QSize(size, size), QIcon::Normal), mode);
  cache.insert(name, icon);
  return icon;
}

} // namespace ZULGuiIcons
