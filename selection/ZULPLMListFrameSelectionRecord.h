#pragma once
/// \file
/// What the entries of the frame's selection record designate, and how the
/// record follows a refill: the one place that reads the record's encoding
/// (a fill row greater than 0, minus an object index for an object without
/// a row, 0 for nothing). It reads the frame's `_RowObjects` and reads and
/// rewrites its `_SelectedRows`, whose format it keeps; a derived save
/// command that reads the record reads it through this class too.
///
/// What may be relied on: each operation is one pass over the record; an
/// entry that is not valid (a fill row past the rows, an index past the
/// objects, 0) designates no object.

#include "ZULIPLMListFrameObject.h"
#include "ZULLists.h"

#include <vector>

class ZULPLMListFrameSelectionRecord {
public:
  /// A record over the rows `rowObjects` (fill row -> object index) of a
  /// list of `objects` objects.
  ZULPLMListFrameSelectionRecord(const ZULRawCollint &rowObjects, int objects)
      : _RowObjects(rowObjects), _Objects(objects) {}

  /// The object index entry `entry` designates, 0 for none.
  int ObjectOf(int entry) const {
    int index = 0;
    if (entry > 0 && entry <= _RowObjects.Size())
      index = _RowObjects[entry];
    else if (entry < 0 && entry >= -_Objects)
      index = -entry;
    return index >= 1 && index <= _Objects ? index : 0;
  }
  /// The object entry `entry` designates in `objects`, the list whose
  /// indexes the record holds; null for none or a null object.
  ZULIPLMListFrameObject *ObjectIn(const ZULListPtrZULIPLMListFrameObject &objects,
                                   int entry) const {
    const int index = ObjectOf(entry);
    return index && index <= objects.Size() ? objects[index] : nullptr;
  }
  /// Whether `entry` is a fill row that designates an object; an entry that
  /// designates an object without being one stands for an object without a
  /// row.
  bool HasRow(int entry) const { return ObjectOfRow(entry) != 0; }
  /// The object index of a fill-row entry, 0 for any other entry or none.
  int ObjectOfRow(int entry) const { return entry > 0 ? ObjectOf(entry) : 0; }

  /// Taken before a fill replaces the rows: for each entry, the object its
  /// fill row designates, 0 for an entry that keeps its value (an object
  /// without a row), -1 for a fill row that designates nothing.
  std::vector<int> RowObjectsBeforeRefill(const ZULRawCollint &entries) const {
    std::vector<int> objects;
    objects.reserve(static_cast<size_t>(entries.Size()));
    for (int e : entries.Items()) {
      if (e <= 0) {
        objects.push_back(0);
        continue;
      }
      const int i = e <= _RowObjects.Size() ? _RowObjects[e] : -1;
      objects.push_back(i >= 1 && i <= _Objects ? i : -1);
    }
    return objects;
  }

  /// After the fill: each fill row of `record` moves to the new first row of the object
  /// it designated (`before`, as RowObjectsBeforeRefill gave it), or becomes
  /// that object's entry without a row; a row that designated nothing is
  /// dropped rather than left to designate whatever row now has its number.
  /// `firstRowOf` answers an object's new first fill row, 0 for none.
  template <class FirstRowOf>
  void Remap(ZULRawCollint &record, const std::vector<int> &before, FirstRowOf firstRowOf) const {
    // Rewritten in place: a refill copies no million entries.
    std::vector<int> &entries = record.Items();
    size_t kept = 0;
    for (size_t k = 0; k < entries.size() && k < before.size(); ++k) {
      const int i = before[k];
      if (i == 0) {
        entries[kept++] = entries[k];
      } else if (i > 0) {
        const int r = firstRowOf(i);
        entries[kept++] = r > 0 ? r : -i;
      }
    }
    entries.resize(kept);
  }

private:
  const ZULRawCollint &_RowObjects;
  const int _Objects;
};
