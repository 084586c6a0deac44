#pragma once
/// \file
/// A set of non-null item pointers, as a controller keeps its selection:
/// open addressing over the pointers alone, a null slot being a free one, so
/// that a million selected rows take 16 MB of slots instead of 48 and each
/// insertion or membership test touches one cache line. There is no erase:
/// the set is filled, read and cleared as a whole.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class ZULItemSet {
public:
  size_t Size() const { return _Size; }

  /// Makes room for `count` items without growing again.
  void Reserve(size_t count) {
    size_t wanted = 16;
    while (wanted * 3 < count * 4 + 4)
      wanted *= 2;
    if (wanted > _Slots.size())
      Rehash(wanted);
  }

  /// Adds `item`; true when it was not there yet. Null is never stored and
  /// answers false.
  bool Insert(const void *item) {
    if (!item)
      return false;
    if ((_Size + 1) * 4 > _Slots.size() * 3)
      Rehash(_Slots.empty() ? 16 : _Slots.size() * 2);
    const void *&slot = _Slots[Probe(item)];
    if (slot)
      return false;
    slot = item;
    ++_Size;
    return true;
  }

  bool Contains(const void *item) const {
    return item && !_Slots.empty() && _Slots[Probe(item)] != nullptr;
  }

  /// Asks the processor for the slot where `item` would be looked up first,
  /// so that a loop over many items can overlap their cache misses.
  void Prefetch(const void *item) const {
    if (!_Slots.empty())
      __builtin_prefetch(&_Slots[Home(Key(item)) & (_Slots.size() - 1)], 1);
  }

  /// Forgets every item; the room stays, for the next fill.
  void Clear() {
    if (_Size == 0)
      return;
    std::fill(_Slots.begin(), _Slots.end(), nullptr);
    _Size = 0;
  }

private:
  /// Items made one after the other sit close in memory, and are then most
  /// often read in that order (a row at a time): such items get nearby slots
  /// so that a run of them shares cache lines and the processor sees the
  /// walk coming. Only the address's block (8 KB) is scrambled, which places
  /// the block's run of slots anywhere in the table.
  static size_t Home(std::uint64_t q) {
    return static_cast<size_t>(Mix(q >> BlockBits) + (q & ((std::uint64_t{1} << BlockBits) - 1)));
  }
  static constexpr int BlockBits = 9;
  static constexpr int NearProbes = 3;

  static std::uint64_t Key(const void *item) {
    // Allocations are 16-byte aligned: the low bits tell nothing.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item)) >> 4;
  }

  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

  /// The slot holding `item`, or the free slot where it would go. Runs of
  /// neighbouring items fill runs of slots: a probe that meets taken slots
  /// next to its first one leaves the run by a step of the item's own (odd, so that every slot is
  /// reached) instead of walking along it, which keeps even items packed as
  /// tightly as the allocator allows to a few probes each.
  size_t Probe(const void *item) const {
    const size_t mask = _Slots.size() - 1;
    const std::uint64_t q = Key(item);
    size_t i = Home(q) & mask;
    if (!_Slots[i] || _Slots[i] == item)
      return i;
    // The next few slots are most likely in the same cache line.
    for (int near = 0; near < NearProbes; ++near) {
      i = (i + 1) & mask;
      if (!_Slots[i] || _Slots[i] == item)
        return i;
    }
    const size_t step = static_cast<size_t>(Mix(q ^ 0x9e3779b97f4a7c15ULL) | 1);
    do
      i = (i + step) & mask;
    while (_Slots[i] && _Slots[i] != item);
    return i;
  }

  void Rehash(size_t capacity) {
    std::vector<const void *> old(capacity, nullptr);
    old.swap(_Slots);
    for (const void *item : old)
      if (item)
        _Slots[Probe(item)] = item;
  }

  std::vector<const void *> _Slots;
  size_t _Size = 0;
};
