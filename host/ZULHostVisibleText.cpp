#include "ZULHostVisibleText.h"

#include "ZULDisplayControls.h"
#include "ZULUtf8.h"

#include <algorithm>
#include <cstdint>

namespace {

/// Length of the well-formed UTF-8 sequence at the start of `text` and its
/// code point; 0 when the first byte does not start one.
std::size_t decode(std::string_view text, std::uint32_t &codePoint) {
  const ZULUtf8Sequence read =
      ZULDecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), text.size());
  if (!read.WellFormed)
    return 0;
  codePoint = read.CodePoint;
  return read.Length;
}

/// Bytes of the character at the start of `text`: a well-formed sequence
/// whole, else the one byte shown as "\xNN".
std::size_t decodedLength(std::string_view text) {
  std::uint32_t codePoint = 0;
  const std::size_t length = decode(text, codePoint);
  return length == 0 ? 1 : length;
}

struct CodePointRange {
  std::uint32_t First, Last;
};

#include "ZULHostDisplayWidth.inc"

template <std::size_t N> bool inRanges(const CodePointRange (&ranges)[N], std::uint32_t c) {
  const CodePointRange *end = ranges + N;
  const CodePointRange *at = std::upper_bound(
      ranges, end, c, [](std::uint32_t value, const CodePointRange &r) { return value < r.First; });
  return at != ranges && c <= (at - 1)->Last;
}

/// Columns a terminal gives a printable character.
std::size_t columnsOf(std::uint32_t c) {
  if (c < 0x300)
    return 1;
  if (inRanges(ZeroWidthRanges, c))
    return 0;
  return c >= 0x1100 && inRanges(DoubleWidthRanges, c) ? 2 : 1;
}

/// Bytes at the start of `text`, up to `limit`, that are printable ASCII.
std::size_t printableAsciiPrefix(std::string_view text, std::size_t limit) {
  const std::size_t n = std::min(text.size(), limit);
  std::size_t i = 0;
  while (i < n && static_cast<unsigned char>(text[i] - 0x20) < 0x5F)
    ++i;
  return i;
}

/// The width and the bytes shown of `text` when the part of it that
/// decides them is printable ASCII, where each byte is one column: false
/// otherwise. Most texts of a table are, and take this path.
bool asciiWidth(std::string_view text, std::size_t maxWidth, std::size_t &width, std::size_t &shown,
                char boundary = '\0') {
  // A cut to less than "..." has its own rules: the general path keeps them.
  if (maxWidth != 0 && maxWidth < 3)
    return false;
  // One byte past the width tells whether the text is cut.
  const std::size_t decisive = maxWidth == 0 ? text.size() : std::min(text.size(), maxWidth + 1);
  if (printableAsciiPrefix(text, decisive) != decisive)
    return false;
  if (boundary && text.substr(0, decisive).find(boundary) != std::string_view::npos)
    return false;
  if (maxWidth == 0 || text.size() <= maxWidth) {
    width = shown = text.size();
  } else {
    shown = maxWidth - 3;
    width = maxWidth;
  }
  return true;
}

} // namespace

std::size_t ZULHostVisibleWidth(std::string_view text, std::size_t maxWidth, std::string &scratch) {
  std::size_t width = 0, shown = 0;
  if (asciiWidth(text, maxWidth, width, shown))
    return width;
  scratch.clear();
  return ZULHostAppendVisibleText(scratch, text, maxWidth);
}

std::size_t ZULHostCellTextWidth(std::string_view text, std::size_t maxWidth,
                                 std::string &scratch) {
  std::size_t width = 0, shown = 0;
  if (asciiWidth(text, maxWidth, width, shown, '|'))
    return width;
  scratch.clear();
  return ZULHostAppendCellText(scratch, text, maxWidth);
}

namespace {

/// A character that shows nothing and moves nothing: the zero-width
/// spaces, joiners and word joiners, the byte-order mark, the soft hyphen.
/// In a text of its own it is a character like any other; in input quoted
/// by a message it would hide what makes the input wrong ("show" refused
/// as an unknown command, a byte-order mark in front of it).
bool isInvisible(std::uint32_t c) {
  return c == 0x00AD || c == 0x180E || (c >= 0x200B && c <= 0x200D) ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

std::size_t appendVisible(std::string &out, std::string_view text, std::size_t maxWidth,
                          std::size_t *shown, bool invisibleToo, char boundary = '\0') {
  {
    std::size_t width = 0, bytes = 0;
    if (asciiWidth(text, maxWidth, width, bytes, boundary)) {
      out.append(text.data(), bytes);
      if (bytes < text.size())
        out += "...";
      if (shown)
        *shown = bytes;
      return width;
    }
  }
  const std::size_t start = out.size();
  std::size_t width = 0;
  // Where to cut should the text turn out too long: after the last whole
  // character that leaves room for "...".
  std::size_t cutAt = start, widthAtCut = 0, readAtCut = 0;
  if (shown)
    *shown = text.size();
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    const std::size_t before = out.size();
    bool escaped = true;
    // Printable ASCII, most of any text, needs no decoding.
    if (c >= 0x20 && c < 0x7F && c != static_cast<unsigned char>(boundary)) {
      out += static_cast<char>(c);
      escaped = false;
    } else if (boundary && c == static_cast<unsigned char>(boundary)) {
      ZULAppendByteEscape(out, static_cast<unsigned char>(boundary));
    } else if ((length = decode(text.substr(i), c)) == 0) {
      ZULAppendByteEscape(out, static_cast<unsigned char>(text[i]));
      length = 1;
    } else if (ZULIsDisplayControl(c) || (invisibleToo && isInvisible(c))) {
      ZULAppendEscape(out, c);
    } else {
      out.append(text.substr(i, length));
      escaped = false;
    }
    // An escape is as wide as the characters it is written with.
    width += escaped ? out.size() - before : columnsOf(c);
    i += length;
    if (maxWidth == 0)
      continue;
    if (width > maxWidth) {
      out.resize(cutAt);
      out += "...";
      if (shown)
        *shown = readAtCut;
      return widthAtCut + 3;
    }
    if (width + 3 <= maxWidth) {
      cutAt = out.size();
      widthAtCut = width;
      readAtCut = i;
    }
  }
  return width;
}

} // namespace

std::size_t ZULHostAppendVisibleText(std::string &out, std::string_view text, std::size_t maxWidth,
                                     std::size_t *shown) {
  return appendVisible(out, text, maxWidth, shown, false);
}

std::size_t ZULHostAppendCellText(std::string &out, std::string_view text, std::size_t maxWidth,
                                  char boundary) {
  return appendVisible(out, text, maxWidth, nullptr, false, boundary);
}

std::size_t ZULHostCharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t length =
        static_cast<unsigned char>(text[i]) < 0x80 ? 1 : decodedLength(text.substr(i));
    i += length;
  }
  return count;
}

std::string ZULHostVisibleText(std::string_view text, std::size_t maxWidth) {
  std::string out;
  ZULHostAppendVisibleText(out, text, maxWidth);
  return out;
}

std::string ZULHostQuoted(std::string_view text) {
  std::string out(1, '"');
  appendVisible(out, text, ZULHostQuoteWidth + 3, nullptr, true);
  out += '"';
  return out;
}

std::size_t ZULHostDisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : decode(text.substr(i), c);
    if (length == 0) {
      length = 1;
      c = 0xFFFD;
    }
    width += columnsOf(c);
    i += length;
  }
  return width;
}
