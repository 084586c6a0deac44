#pragma once
/// \file
/// User-visible texts, held as UTF-8.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULString.h"

#include <string>
#include <string_view>

class ZULUnicodeString {
public:
  ZULUnicodeString() = default;
  ZULUnicodeString(const char *utf8) : _Text(utf8 ? utf8 : "") {}
  ZULUnicodeString(std::string utf8) : _Text(std::move(utf8)) {}
  ZULUnicodeString(std::string_view utf8) : _Text(utf8) {}
  explicit ZULUnicodeString(const ZULString &text) : _Text(text.Str()) {}

  /// Decimal text of a number, as "%d" writes it.
  static ZULUnicodeString BuildFromNum(int value);

  const char *ConvertToChar() const { return _Text.c_str(); }
  const char *c_str() const { return _Text.c_str(); }
  ZULString ToString() const { return ZULString(_Text); }
  int GetLengthInByte() const { return static_cast<int>(_Text.size()); }
  int IsNull() const { return _Text.empty(); }
  bool empty() const { return _Text.empty(); }
  const std::string &Str() const { return _Text; }
  std::string &Str() { return _Text; }

  /// Byte position of the first occurrence of `what` at or after `from`, or -1.
  int SearchSubString(const ZULUnicodeString &what, int from = 0) const;
  /// The bytes [from, from + length), clipped to the text.
  ZULUnicodeString SubString(int from, int length) const;
  /// A copy with the small letters a-z and the Latin-1 small letters
  /// U+00E0-U+00FE (but U+00F7) made capitals; every other byte, malformed
  /// ones included, is copied as it is.
  ZULUnicodeString ToUpper() const;
  /// Replaces every occurrence of `what`, searched from the left and never
  /// inside a text just put in, by `with`. Returns the number replaced; an
  /// empty `what` replaces nothing.
  int ReplaceSubString(const ZULUnicodeString &what, const ZULUnicodeString &with);

  ZULUnicodeString &Append(const ZULUnicodeString &other) {
    _Text += other._Text;
    return *this;
  }
  ZULUnicodeString &operator+=(const ZULUnicodeString &other) { return Append(other); }
  friend ZULUnicodeString operator+(ZULUnicodeString a, const ZULUnicodeString &b) {
    return a.Append(b);
  }
  friend bool operator==(const ZULUnicodeString &a, const ZULUnicodeString &b) {
    return a._Text == b._Text;
  }
  friend bool operator==(const ZULUnicodeString &a, const char *b) {
    return a._Text == (b ? b : "");
  }

  /// Collating comparison: negative, 0 or positive as `*this` sorts before,
  /// with or after `other`. The rule, deterministic and locale-free:
  ///  1. The texts are read as sequences of Unicode code points (malformed
  ///     UTF-8 bytes are read as single code points U+DC80 + byte), in which
  ///     each longest run of ASCII digits 0-9 is one number.
  ///  2. Primary comparison, item by item: two numbers by their value, so
  ///     "Rim.2" sorts before "Rim.10" and "007" equals "7" here; two code
  ///     points after folding A-Z and the Latin-1 capitals U+00C0-U+00DE
  ///     (but U+00D7) to their small letters; a number and a code point as
  ///     the number's first digit and that code point, so numbers sort
  ///     between "/" and ":". A text that is a prefix of the other sorts
  ///     first.
  ///  3. When the primary comparison finds the texts equal, the first pair
  ///     of equal numbers written with different lengths decides, the
  ///     shorter first ("Rim.1" before "Rim.01"); then the raw bytes, so
  ///     "Bolt" sorts before "bolt" and only identical texts give 0.
  /// Digits other than ASCII (fullwidth, Arabic-Indic...) are code points.
  int SortCompare(const ZULUnicodeString &other) const;

private:
  std::string _Text;
};
