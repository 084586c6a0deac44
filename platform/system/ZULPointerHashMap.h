#pragma once
/// \file
/// The platform's one hash table: pointer-sized keys to pointer-sized
/// values, open addressing in one array, so that a million insertions make
/// a handful of allocations instead of a million. Keys are compared by
/// value; every key, null and all-ones included, may be stored. Insertion,
/// lookup and erasure are constant time on average. Not thread-safe: a
/// table belongs to the thread that uses it (the UI thread).

#include "ZULPrefetch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ZULPointerHashMap {
public:
  using Key = std::uintptr_t;
  using Value = std::intptr_t;

  /// Number of keys held.
  size_t Size() const { return _Size; }
  bool Empty() const { return _Size == 0; }

  /// Makes room for `count` keys without growing again.
  void Reserve(size_t count) {
    size_t wanted = 16;
    while (wanted * 3 < count * 4 + 4)
      wanted *= 2;
    if (wanted > _Slots.size())
      Rehash(wanted);
  }

  /// Stores `value` under `key` unless the key is already there; true when
  /// it was stored. The first value stored for a key stays.
  bool InsertIfAbsent(Key key, Value value) {
    if (IsReserved(key)) {
      Aside &a = _Aside[key == Vacant ? 0 : 1];
      if (a.Held)
        return false;
      a = Aside{true, value};
      ++_Size;
      return true;
    }
    if ((_Used + 1) * 4 > _Slots.size() * 3)
      Grow();
    size_t at = 0;
    if (Locate(key, at))
      return false;
    Slot &slot = _Slots[at];
    if (slot.K == Vacant)
      ++_Used; // a reused tombstone was counted already
    slot = Slot{key, value};
    ++_Size;
    return true;
  }

  /// Stores `value` under `key`, replacing what was there.
  void Set(Key key, Value value) {
    if (!InsertIfAbsent(key, value))
      *Find(key) = value;
  }

  /// The value under `key`, or null when the key is absent. Valid until the
  /// next insertion, erasure or clear.
  const Value *Find(Key key) const {
    if (IsReserved(key)) {
      const Aside &a = _Aside[key == Vacant ? 0 : 1];
      return a.Held ? &a.Val : nullptr;
    }
    if (_Slots.empty())
      return nullptr;
    size_t at = 0;
    return Locate(key, at) ? &_Slots[at].Val : nullptr;
  }
  Value *Find(Key key) {
    return const_cast<Value *>(static_cast<const ZULPointerHashMap *>(this)->Find(key));
  }
  bool Contains(Key key) const { return Find(key) != nullptr; }

  /// Forgets `key`; true when it was held. The slot stays taken for the
  /// searches that pass it until the table is next rebuilt or cleared.
  bool Erase(Key key) {
    if (IsReserved(key)) {
      Aside &a = _Aside[key == Vacant ? 0 : 1];
      if (!a.Held)
        return false;
      a = Aside{};
      --_Size;
      return true;
    }
    size_t at = 0;
    if (_Slots.empty() || !Locate(key, at))
      return false;
    _Slots[at].K = Erased;
    --_Size;
    return true;
  }

  /// Slots there is room for, held keys or not.
  size_t Capacity() const { return _Slots.size(); }

  /// Asks the memory for the slot where a search for `key` starts, so that
  /// a caller about to look several keys up waits for them together.
  void Prefetch(Key key) const {
    if (!_Slots.empty())
      ZULPrefetch(&_Slots[Home(key) & (_Slots.size() - 1)]);
  }

  /// Forgets every key, at a cost in proportion to what the table held:
  /// the room stays for the next fill when the keys (and erasures) took a
  /// fair share of it, and is given back when they took little, so that a
  /// table once grown for a million keys does not make every later clear of
  /// a handful walk a million slots.
  void Clear() {
    if (_Used == 0 && _Size == 0)
      return;
    if (_Used * SparseShare < _Slots.size()) {
      std::vector<Slot>().swap(_Slots);
    } else {
      for (Slot &slot : _Slots)
        slot.K = Vacant;
    }
    _Aside[0] = _Aside[1] = Aside{};
    _Size = 0;
    _Used = 0;
  }

private:
  // A slot is two words, four to a cache line. Two key values mark a free
  // slot and an erased one; those two keys, when stored, live beside the
  // slots.
  static constexpr Key Vacant = 0;
  static constexpr Key Erased = ~Key{0};
  struct Slot {
    Key K = Vacant;
    Value Val = 0;
  };
  struct Aside {
    bool Held = false;
    Value Val = 0;
  };
  static bool IsReserved(Key key) { return key == Vacant || key == Erased; }

  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

  /// Items made one after the other sit close in memory and are then most
  /// often read in that order (a row at a time): such keys get nearby slots
  /// so that a run of them shares cache lines and the processor sees the
  /// walk coming. Only the key's 8 KB block is scrambled, which places the
  /// block's run of slots anywhere in the table. Allocations are 16-byte
  /// aligned, so the low four bits tell nothing for a pointer; for a small
  /// integer key they pick one of sixteen runs, which keeps consecutive
  /// integers on distinct slots too.
  static size_t Home(Key key) {
    const std::uint64_t k = static_cast<std::uint64_t>(key);
    return static_cast<size_t>(Mix(k >> 13) + ((k >> 4) & 511) + ((k & 15) << 9));
  }
  static constexpr int NearProbes = 3;
  /// A clear keeps the room when at least one slot in this many was taken.
  static constexpr size_t SparseShare = 8;

  /// Whether `key` (not reserved) is held: then `at` is its slot. Otherwise
  /// `at` is where it would be stored, the first erased slot on its way if
  /// there is one. A probe that meets taken slots next to its first one
  /// leaves the run by a step of the key's own (odd, so that every slot is
  /// reached) instead of walking along it, which keeps even tightly packed
  /// keys to a few probes each.
  bool Locate(Key key, size_t &at) const {
    const size_t mask = _Slots.size() - 1;
    size_t i = Home(key) & mask;
    size_t grave = SIZE_MAX;
    size_t step = 0;
    for (int probe = 0;; ++probe) {
      const Key k = _Slots[i].K;
      if (k == key) {
        at = i;
        return true;
      }
      if (k == Vacant) {
        at = grave != SIZE_MAX ? grave : i;
        return false;
      }
      if (k == Erased && grave == SIZE_MAX)
        grave = i;
      if (probe < NearProbes) {
        i = (i + 1) & mask;
      } else {
        if (step == 0)
          step =
              static_cast<size_t>(Mix(static_cast<std::uint64_t>(key) ^ 0x9e3779b97f4a7c15ULL) | 1);
        i = (i + step) & mask;
      }
    }
  }

  /// Room for one more key: the table doubles, unless erased slots make up
  /// much of what is taken, when rebuilding at the same size clears them.
  void Grow() {
    if (_Slots.empty())
      Rehash(16);
    else if (_Size * 2 < _Used)
      Rehash(_Slots.size());
    else
      Rehash(_Slots.size() * 2);
  }

  void Rehash(size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(_Slots);
    _Used = 0;
    for (const Slot &slot : old)
      if (!IsReserved(slot.K)) {
        size_t at = 0;
        Locate(slot.K, at);
        _Slots[at] = slot;
        ++_Used;
      }
  }

  std::vector<Slot> _Slots;
  /// Keys held, the two reserved ones included.
  size_t _Size = 0;
  /// Slots taken, by a key or by an erasure.
  size_t _Used = 0;
  Aside _Aside[2];
};
