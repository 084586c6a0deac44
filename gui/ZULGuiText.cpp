#include "ZULGuiText.h"

#include "ZULDisplayControls.h"

#include <QTextDocument>

namespace ZULGuiText {

QString Shown(const QString &text, bool keepLineFeeds) {
  // The platform's rule, so that the window escapes exactly what the terminal
  // table and the dump escape. Most texts hold nothing to escape: they are
  // handed back as they are.
  bool clean = true;
  for (char32_t c : text.toUcs4())
    if (ZULIsDisplayControl(c) && !(keepLineFeeds && c == '\n')) {
      clean = false;
      break;
    }
  if (clean)
    return text;
  QString out;
  out.reserve(text.size() + 8);
  for (char32_t c : text.toUcs4()) {
    if (!ZULIsDisplayControl(c) || (keepLineFeeds && c == '\n')) {
      out += QString::fromUcs4(&c, 1);
    } else if (c == '\n') {
      out += QLatin1String("\\n");
    } else if (c == '\t') {
      out += QLatin1String("\\t");
    } else if (c == '\r') {
      out += QLatin1String("\\r");
    } else if (c < 0x80) {
      out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    } else {
      out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
  }
  return out;
}

QString Shown(const std::string &utf8, bool keepLineFeeds) {
  return Shown(QString::fromStdString(utf8), keepLineFeeds);
}

QString ToolTip(const QString &text) {
  if (text.isEmpty() || !Qt::mightBeRichText(text))
    return text;
  // Escaped, the text is markup that shows exactly its characters; the
  // lines stay lines.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
  return QLatin1String("<p style='white-space:pre'>") + escaped + QLatin1String("</p>");
}

QString Title(const QString &text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QLatin1String("&&"));
  return out;
}

} // namespace ZULGuiText
