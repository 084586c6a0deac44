#include "ZULGuiText.h"

#include <QTextDocument>

namespace {

bool acts(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

namespace ZULGuiText {

QString Shown(const QString &text, bool keepLineFeeds) {
  // Most texts hold nothing to escape: they are handed back as they are.
  bool clean = true;
  for (char32_t c : text.toUcs4())
    if (acts(c) && !(keepLineFeeds && c == '\n')) {
      clean = false;
      break;
    }
  if (clean)
    return text;
  QString out;
  out.reserve(text.size() + 8);
  for (char32_t c : text.toUcs4()) {
    if (!acts(c) || (keepLineFeeds && c == '\n')) {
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
