#include "ZULUnicodeString.h"

#include "ZULUtf8.h"

namespace {

// Decodes one code point at `pos` and advances it. A byte that does not
// begin a well-formed sequence is read alone, as U+DC80 + byte, so that
// every input has one reading and two different texts never read alike.
unsigned int nextCodePoint(const std::string &text, size_t &pos) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data()) + pos;
  const ZULUtf8Sequence read = ZULDecodeUtf8(bytes, text.size() - pos);
  if (!read.WellFormed) {
    ++pos;
    return 0xDC80u + bytes[0];
  }
  pos += read.Length;
  return read.CodePoint;
}

unsigned int fold(unsigned int cp) {
  if (cp >= 'A' && cp <= 'Z')
    return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
    return cp + 32;
  return cp;
}

} // namespace

ZULUnicodeString ZULUnicodeString::BuildFromNum(int value) {
  return ZULUnicodeString(std::to_string(value));
}

int ZULUnicodeString::SearchSubString(const ZULUnicodeString &what, int from) const {
  if (from < 0 || static_cast<size_t>(from) > _Text.size())
    return -1;
  size_t at = _Text.find(what._Text, static_cast<size_t>(from));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

ZULUnicodeString ZULUnicodeString::SubString(int from, int length) const {
  if (from < 0 || length <= 0 || static_cast<size_t>(from) >= _Text.size())
    return {};
  return ZULUnicodeString(_Text.substr(static_cast<size_t>(from), static_cast<size_t>(length)));
}

int ZULUnicodeString::SortCompare(const ZULUnicodeString &other) const {
  const std::string &a = _Text;
  const std::string &b = other._Text;
  const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, j = 0;
  // The first pair of equal numbers written with different lengths ("01"
  // and "1"): it decides only between texts that read the same.
  int lengthTie = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[j]);
    if (digit(ca) && digit(cb)) {
      size_t endA = i, endB = j;
      while (endA < a.size() && digit(static_cast<unsigned char>(a[endA])))
        ++endA;
      while (endB < b.size() && digit(static_cast<unsigned char>(b[endB])))
        ++endB;
      size_t fromA = i, fromB = j;
      while (fromA < endA && a[fromA] == '0')
        ++fromA;
      while (fromB < endB && b[fromB] == '0')
        ++fromB;
      // Without leading zeros the longer number is the greater; numbers of
      // one length compare digit by digit.
      if (endA - fromA != endB - fromB)
        return endA - fromA < endB - fromB ? -1 : 1;
      if (const int c = a.compare(fromA, endA - fromA, b, fromB, endB - fromB))
        return c < 0 ? -1 : 1;
      if (lengthTie == 0 && endA - i != endB - j)
        lengthTie = endA - i < endB - j ? -1 : 1;
      i = endA;
      j = endB;
      continue;
    }
    // Fast path for ASCII, which is nearly every name in a save scope.
    if (ca < 0x80 && cb < 0x80) {
      unsigned int fa = fold(ca), fb = fold(cb);
      if (fa != fb)
        return fa < fb ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    unsigned int fa = fold(nextCodePoint(a, i));
    unsigned int fb = fold(nextCodePoint(b, j));
    if (fa != fb)
      return fa < fb ? -1 : 1;
  }
  if (i < a.size())
    return 1;
  if (j < b.size())
    return -1;
  if (lengthTie != 0)
    return lengthTie;
  int raw = a.compare(b);
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

ZULUnicodeString ZULUnicodeString::ToUpper() const {
  std::string out;
  out.reserve(_Text.size());
  for (size_t pos = 0; pos < _Text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(_Text[pos]);
    if (byte >= 'a' && byte <= 'z') {
      out += static_cast<char>(byte - 32);
      continue;
    }
    // U+00E0-U+00FE are C3 A0 to C3 BE; their capitals are C3 80 to C3 9E.
    if (byte == 0xC3 && pos + 1 < _Text.size()) {
      const auto next = static_cast<unsigned char>(_Text[pos + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) {
        out += static_cast<char>(byte);
        out += static_cast<char>(next - 0x20);
        ++pos;
        continue;
      }
    }
    out += static_cast<char>(byte);
  }
  return ZULUnicodeString(std::move(out));
}

int ZULUnicodeString::ReplaceSubString(const ZULUnicodeString &what, const ZULUnicodeString &with) {
  if (what._Text.empty())
    return 0;
  size_t found = _Text.find(what._Text);
  if (found == std::string::npos)
    return 0;
  int count = 0;
  std::string out;
  size_t from = 0;
  for (; found != std::string::npos; found = _Text.find(what._Text, from)) {
    out.append(_Text, from, found - from);
    out += with._Text;
    from = found + what._Text.size();
    ++count;
  }
  out.append(_Text, from, std::string::npos);
  _Text = std::move(out);
  return count;
}
