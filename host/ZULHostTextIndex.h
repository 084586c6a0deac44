#pragma once
/// \file
/// An index from texts to positive numbers for the scope loader (ids to
/// object indexes, texts to their shared copy), as lean as a million
/// entries need: one open-addressing array of (hash, number) pairs, the
/// texts themselves kept by whoever owns them and read back through a
/// function the caller gives. Not thread-safe.

#include "ZULPrefetch.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class ZULHostTextIndex {
public:
  static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

  /// The number entered for `text` (whose Hash is `hash`), or 0. `textOf(n)`
  /// answers the text of number n.
  template <class TextOf> int Find(std::string_view text, std::size_t hash, TextOf textOf) const {
    if (_Slots.empty())
      return 0;
    const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t s = hash & _Mask;; s = (s + 1) & _Mask) {
      const Slot &slot = _Slots[s];
      if (slot.Number == 0)
        return 0;
      if (slot.Tag == tag && textOf(slot.Number) == text)
        return slot.Number;
    }
  }
  /// Asks the memory for the slot where a Find or an Insert of a text of
  /// hash `hash` starts; changes nothing.
  void Prefetch(std::size_t hash) const {
    if (!_Slots.empty())
      ZULPrefetch(&_Slots[hash & _Mask]);
  }
  /// Enters `number` (> 0) for a text of hash `hash` that Find does not
  /// know. A growth of the index hashes every text entered again, read
  /// through `textOf`.
  template <class TextOf> void Insert(std::size_t hash, int number, TextOf textOf) {
    if (2 * (_Size + 1) > _Slots.size())
      _Grow(_Slots.empty() ? 16 : 2 * _Slots.size(), textOf);
    _Place(hash, number);
    ++_Size;
  }
  /// Makes room for `count` entries in all; `textOf` as for Insert.
  template <class TextOf> void Reserve(std::size_t count, TextOf textOf) {
    std::size_t want = 16;
    while (want < 2 * count)
      want *= 2;
    if (want > _Slots.size())
      _Grow(want, textOf);
  }
  std::size_t Size() const { return _Size; }
  void Clear() {
    std::vector<Slot>().swap(_Slots);
    _Size = 0;
    _Mask = 0;
  }

private:
  /// The upper half of the hash tells most texts apart without reading
  /// them; the lower half picks the slot and is not kept: a million
  /// entries take eight bytes a slot, and a growth hashes the texts again.
  struct Slot {
    std::uint32_t Tag = 0;
    int Number = 0; ///< 0: empty
  };
  void _Place(std::size_t hash, int number) {
    std::size_t s = hash & _Mask;
    while (_Slots[s].Number != 0)
      s = (s + 1) & _Mask;
    _Slots[s] = {static_cast<std::uint32_t>(hash >> 32), number};
  }
  template <class TextOf> void _Grow(std::size_t count, TextOf textOf) {
    std::vector<Slot> old;
    old.swap(_Slots);
    _Slots.assign(count, Slot());
    _Mask = count - 1;
    for (const Slot &slot : old)
      if (slot.Number != 0)
        _Place(Hash(textOf(slot.Number)), slot.Number);
  }

  std::vector<Slot> _Slots;
  std::size_t _Size = 0, _Mask = 0;
};
