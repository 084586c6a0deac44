#pragma once
/// \file
/// The platform's hash map from pointer-sized keys to pointer-sized values:
/// open addressing in one array, so that a million insertions make a handful
/// of allocations instead of a million. Keys are compared by value; every
/// key, null and all-ones included, may be stored. There is no erase: maps
/// are filled, read and cleared as a whole.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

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
    if (key == Vacant) {
      if (_HasVacantKey)
        return false;
      _HasVacantKey = true;
      _VacantKeyValue = value;
      ++_Size;
      return true;
    }
    if ((_Size + 1) * 4 > _Slots.size() * 3)
      Rehash(_Slots.empty() ? 16 : _Slots.size() * 2);
    Slot &slot = _Slots[Probe(key)];
    if (slot.K != Vacant)
      return false;
    slot = Slot{key, value};
    ++_Size;
    return true;
  }

  /// Stores `value` under `key`, replacing what was there.
  void Set(Key key, Value value) {
    if (!InsertIfAbsent(key, value))
      *const_cast<Value *>(Find(key)) = value;
  }

  /// The value under `key`, or null when the key is absent.
  const Value *Find(Key key) const {
    if (key == Vacant)
      return _HasVacantKey ? &_VacantKeyValue : nullptr;
    if (_Slots.empty())
      return nullptr;
    const Slot &slot = _Slots[Probe(key)];
    return slot.K != Vacant ? &slot.Val : nullptr;
  }
  bool Contains(Key key) const { return Find(key) != nullptr; }

  /// Asks the memory for the slot where a search for `key` starts, so that
  /// a caller about to look several keys up waits for them together.
  void Prefetch(Key key) const {
    if (!_Slots.empty())
      __builtin_prefetch(&_Slots[Hash(key) & (_Slots.size() - 1)]);
  }

  /// Forgets every key; the room stays, for the next fill.
  void Clear() {
    if (_Size == 0)
      return;
    for (Slot &slot : _Slots)
      slot.K = Vacant;
    _HasVacantKey = false;
    _Size = 0;
  }

private:
  // A slot is two words, four to a cache line: a key of Vacant marks a free
  // slot, and that key itself, when stored, lives beside the slots.
  static constexpr Key Vacant = 0;
  struct Slot {
    Key K = Vacant;
    Value Val = 0;
  };

  static size_t Hash(Key key) {
    // Pointers share their low bits; mix them all in.
    std::uint64_t h = static_cast<std::uint64_t>(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }

  /// The slot holding `key` (not Vacant), or the free slot where it would go.
  size_t Probe(Key key) const {
    const size_t mask = _Slots.size() - 1;
    size_t i = Hash(key) & mask;
    while (_Slots[i].K != Vacant && _Slots[i].K != key)
      i = (i + 1) & mask;
    return i;
  }

  void Rehash(size_t capacity) {
    std::vector<Slot> old;
    old.swap(_Slots);
    _Slots.resize(capacity);
    for (const Slot &slot : old)
      if (slot.K != Vacant)
        _Slots[Probe(slot.K)] = slot;
  }

  std::vector<Slot> _Slots;
  size_t _Size = 0;
  bool _HasVacantKey = false;
  Value _VacantKeyValue = 0;
};
