#pragma once
/// \file
/// The characters that act on how a line is shown instead of showing
/// themselves: one rule for every place that shows a text from a file (the
/// terminal table, the window, the list dump), so that a name reads the
/// same everywhere. Pure functions, safe on any thread.

#include "ZULUtf8.h"

#include <cstdint>
#include <string>
#include <string_view>

/// True for a character that moves the cursor, switches a terminal's mode,
/// breaks the line or reorders what is shown around it: the C0 controls,
/// DEL, the C1 controls (U+0080-U+009F), the line and paragraph separators
/// (U+2028, U+2029) and the bidirectional controls: the marks (U+200E,
/// U+200F, U+061C), the embeddings and overrides (U+202A-U+202E) and the
/// isolates (U+2066-U+2069). Those who show texts write such a character
/// as a visible escape.
inline bool ZULIsDisplayControl(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

/// Appends `value` as "\x" (two digits) or "\u" (four) and lowercase hex.
inline void ZULAppendHexEscape(std::string &out, std::uint32_t value, bool fourDigits) {
  static const char Digits[] = "0123456789abcdef";
  out += fourDigits ? "\\u" : "\\x";
  for (int shift = fourDigits ? 12 : 4; shift >= 0; shift -= 4)
    out += Digits[(value >> shift) & 0xF];
}

/// Appends the escape the terminal table writes for the character `c`:
/// "\n", "\r", "\t", "\xNN" below U+0080, "\uNNNN" above. One spelling
/// for every place that shows a text from a file.
inline void ZULAppendEscape(std::string &out, std::uint32_t c) {
  if (c == '\n')
    out += "\\n";
  else if (c == '\r')
    out += "\\r";
  else if (c == '\t')
    out += "\\t";
  else
    ZULAppendHexEscape(out, c, c >= 0x80);
}

/// Appends the escape of a byte that is not well-formed UTF-8: "\xNN".
inline void ZULAppendByteEscape(std::string &out, unsigned char byte) {
  ZULAppendHexEscape(out, byte, false);
}

/// `text` with each display control written as the terminal table writes
/// it (ZULAppendEscape) and each byte that is not well-formed UTF-8 as
/// "\xNN" (ZULAppendByteEscape); everything else as it stands. For a
/// diagnostic line that prints a file's text raw, so that a name cannot
/// break the line, drive the terminal or reorder what follows it.
inline std::string ZULShownControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char byte = bytes[pos];
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      ++pos;
      continue;
    }
    std::uint32_t c = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      const ZULUtf8Sequence read = ZULDecodeUtf8(bytes + pos, text.size() - pos);
      if (!read.WellFormed) {
        ZULAppendByteEscape(out, byte);
        ++pos;
        continue;
      }
      c = read.CodePoint;
      length = read.Length;
    }
    if (ZULIsDisplayControl(c))
      ZULAppendEscape(out, c);
    else
      out.append(text.substr(pos, length));
    pos += length;
  }
  return out;
}
