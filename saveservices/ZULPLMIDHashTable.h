#pragma once
/// \file
/// The identifier table of a save scope: finds the 1-based index of an
/// object in the save command's list from its PLM component. Opaque to the
/// list frame, which only hands it to PLMMngtListFrameObjectServices.

#include "ZULPointerHashMap.h"

class ZULBaseUnknown;

class ZULPLMIDHashTable {
public:
  /// Maps `component` to `index` (1-based). A component already present
  /// keeps its first index. Null components and indexes below 1 are ignored.
  void Insert(const ZULBaseUnknown *component, int index);
  /// The index of `component`, or 0.
  int Find(const ZULBaseUnknown *component) const;
  /// Asks the memory for what Find(component) will read; no effect on the
  /// table. Lets a caller about to look many components up overlap them.
  void Prefetch(const ZULBaseUnknown *component) const {
    _Index.Prefetch(reinterpret_cast<ZULPointerHashMap::Key>(component));
  }
  int Size() const { return static_cast<int>(_Index.Size()); }
  /// Makes room for `count` components in all, so that entering them one by
  /// one never regrows the table.
  void Reserve(int count) {
    if (count > 0)
      _Index.Reserve(static_cast<size_t>(count));
  }
  void Clear() {
    _Index.Clear();
    ++_Generation;
  }
  /// Changes whenever an answer of Find may change (a component added, the
  /// table cleared): an answer noted at one generation still holds while
  /// the generation is the same.
  unsigned long Generation() const { return _Generation; }

private:
  ZULPointerHashMap _Index;
  unsigned long _Generation = 0;
};
