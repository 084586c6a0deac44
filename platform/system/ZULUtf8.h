#pragma once
/// \file
/// The one reading of UTF-8 that the platform and the module share: the
/// collating comparison, the list dump and any front end that shows texts
/// decide alike which bytes are characters. Pure functions, safe on any
/// thread.

#include <cstddef>
#include <cstdint>

/// One sequence read from the start of a text.
struct ZULUtf8Sequence {
  /// The character, or U+FFFD when the sequence is not well-formed.
  std::uint32_t CodePoint = 0xFFFD;
  /// Bytes read, at least 1. For a malformed sequence: its longest
  /// beginning that a well-formed sequence could have (the "maximal
  /// subpart"), so that a reader that replaces each with U+FFFD agrees with
  /// browsers.
  std::uint32_t Length = 1;
  bool WellFormed = false;
};

/// What a lead byte asks of the bytes after it: how many continuation
/// bytes follow and the range the first of them must lie in (the later ones
/// lie in 80-BF). The lead decides where overlong forms, surrogates and
/// values past U+10FFFF would start.
struct ZULUtf8Lead {
  std::uint32_t Follow = 0;
  unsigned char Low = 0x80, High = 0xBF;
};

/// The rule of `lead`; false for a byte that starts no multi-byte
/// well-formed sequence (ASCII, a continuation byte, C0, C1, F5-FF).
inline bool ZULUtf8LeadRule(unsigned char lead, ZULUtf8Lead &rule) {
  rule = ZULUtf8Lead();
  if (lead >= 0xC2 && lead <= 0xDF) {
    rule.Follow = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    rule.Follow = 2;
    if (lead == 0xE0)
      rule.Low = 0xA0;
    else if (lead == 0xED)
      rule.High = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    rule.Follow = 3;
    if (lead == 0xF0)
      rule.Low = 0x90;
    else if (lead == 0xF4)
      rule.High = 0x8F;
  } else {
    return false;
  }
  return true;
}

/// Reads the sequence at `text[0..size)`; `size` must be at least 1.
/// Well-formed means the shortest form of a scalar value: no overlong
/// forms (C0, C1, E0 80-9F, F0 80-8F), no surrogates (ED A0-BF), nothing
/// above U+10FFFF (F4 90-BF, F5-FF), no lone continuation byte.
inline ZULUtf8Sequence ZULDecodeUtf8(const unsigned char *text, std::size_t size) {
  ZULUtf8Sequence read;
  const unsigned char lead = text[0];
  if (lead < 0x80) {
    read.CodePoint = lead;
    read.WellFormed = true;
    return read;
  }
  ZULUtf8Lead rule;
  if (!ZULUtf8LeadRule(lead, rule))
    return read;
  const std::uint32_t follow = rule.Follow;
  unsigned char low = rule.Low, high = rule.High;
  // The lead keeps the bits its length marker leaves.
  std::uint32_t codePoint = lead & (0x7Fu >> (follow + 1));
  for (std::uint32_t k = 1; k <= follow; ++k) {
    if (k >= size || text[k] < low || text[k] > high) {
      read.Length = k;
      return read;
    }
    codePoint = (codePoint << 6) | (text[k] & 0x3Fu);
    low = 0x80;
    high = 0xBF;
  }
  read.CodePoint = codePoint;
  read.Length = follow + 1;
  read.WellFormed = true;
  return read;
}
