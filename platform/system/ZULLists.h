#pragma once
/// \file
/// The platform's 1-based lists. Position 1 is the first element; an index
/// outside 1..Size() is a caller error that reads as "nothing" (a null
/// pointer, a 0, an empty value) and writes nothing.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <vector>

/// A list of raw pointers; it never owns what it points to.
template <class T> class ZULListPtr {
public:
  int Size() const { return static_cast<int>(_Items.size()); }
  /// The element at 1-based `i`, or null outside the list.
  T *operator[](int i) const { return InRange(i) ? _Items[static_cast<size_t>(i - 1)] : nullptr; }
  void Append(T *item) { _Items.push_back(item); }
  void RemoveAll() { _Items.clear(); }
  void Reserve(int n) { _Items.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
  /// First position of `item`, or 0. A scan: callers on whole-list paths keep
  /// their own index.
  int Locate(const T *item) const {
    for (size_t k = 0; k < _Items.size(); ++k)
      if (_Items[k] == item)
        return static_cast<int>(k + 1);
    return 0;
  }
  const std::vector<T *> &Items() const { return _Items; }

private:
  bool InRange(int i) const { return i >= 1 && i <= Size(); }
  std::vector<T *> _Items;
};

/// A list of values.
template <class T> class ZULListVal {
public:
  int Size() const { return static_cast<int>(_Items.size()); }
  /// The element at 1-based `i`; outside the list, a default value.
  T operator[](int i) const { return InRange(i) ? _Items[static_cast<size_t>(i - 1)] : T(); }
  void Append(const T &item) { _Items.push_back(item); }
  void RemoveAll() { _Items.clear(); }
  void Reserve(int n) { _Items.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
  const std::vector<T> &Items() const { return _Items; }
  std::vector<T> &Items() { return _Items; }

private:
  bool InRange(int i) const { return i >= 1 && i <= Size(); }
  std::vector<T> _Items;
};

class ZULListValZULString : public ZULListVal<ZULString> {};
class ZULListValZULUnicodeString : public ZULListVal<ZULUnicodeString> {};

/// 1-based list of ints.
class ZULRawCollint {
public:
  int Size() const { return static_cast<int>(_Items.size()); }
  /// Value at 1-based `i`, 0 outside the list.
  int operator[](int i) const { return InRange(i) ? _Items[static_cast<size_t>(i - 1)] : 0; }
  /// Writes the value at 1-based `i`; nothing outside the list.
  void Set(int i, int value) {
    if (InRange(i))
      _Items[static_cast<size_t>(i - 1)] = value;
  }
  void Append(int value) { _Items.push_back(value); }
  void RemoveAll() { _Items.clear(); }
  void Reserve(int n) { _Items.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
  /// First position of `value` at or after `from`, or 0. A scan.
  int Locate(int value, int from = 1) const {
    for (size_t k = from > 1 ? static_cast<size_t>(from - 1) : 0; k < _Items.size(); ++k)
      if (_Items[k] == value)
        return static_cast<int>(k + 1);
    return 0;
  }
  const std::vector<int> &Items() const { return _Items; }
  std::vector<int> &Items() { return _Items; }

private:
  bool InRange(int i) const { return i >= 1 && i <= Size(); }
  std::vector<int> _Items;
};
