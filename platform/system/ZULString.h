#pragma once
/// \file
/// Byte strings of the platform: identifiers, icon names, keys. Compared
/// exactly and case-sensitively; an empty string and a never-set string are
/// the same thing.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include <string>
#include <string_view>

class ZULString {
public:
  ZULString() = default;
  ZULString(const char *text) : _Text(text ? text : "") {}
  ZULString(std::string text) : _Text(std::move(text)) {}
  ZULString(std::string_view text) : _Text(text) {}

  /// Never null; valid while the string is unchanged.
  const char *CastToCharPtr() const { return _Text.c_str(); }
  const char *c_str() const { return _Text.c_str(); }
  int GetLengthInChar() const { return static_cast<int>(_Text.size()); }
  int IsNull() const { return _Text.empty(); }
  bool empty() const { return _Text.empty(); }
  const std::string &Str() const { return _Text; }
  std::string &Str() { return _Text; }

  ZULString &Append(const ZULString &other) {
    _Text += other._Text;
    return *this;
  }
  ZULString &operator+=(const ZULString &other) { return Append(other); }
  friend ZULString operator+(ZULString a, const ZULString &b) { return a.Append(b); }

  friend bool operator==(const ZULString &a, const ZULString &b) { return a._Text == b._Text; }
  friend bool operator==(const ZULString &a, const char *b) { return a._Text == (b ? b : ""); }
  friend bool operator<(const ZULString &a, const ZULString &b) { return a._Text < b._Text; }

private:
  std::string _Text;
};
