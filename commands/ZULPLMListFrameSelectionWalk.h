#pragma once
/// \file
/// The one walk over the objects of the selection record's row entries
/// that the rules are iterated by. Each selected object lies in memory no
/// cache holds: the walk asks for a later entry's object, and for its slot
/// in the identifier table when the caller will look it up, while the
/// current one is answered. A rule never prefetches.

#include "ZULIPLMListFrameObject.h"
#include "ZULLists.h"
#include "ZULPLMIDHashTable.h"

#include <cstddef>
#include <vector>

class ZULPLMListFrameSelectionWalk {
public:
  /// Visits, in record order, each entry of `selected` that is a row of
  /// `rowObjects` (a 1-based row number) whose object index names an
  /// object of `objects`: visit(object, objectIndex). Other entries (minus
  /// an object index, rows out of range, null objects) are passed over.
  /// With `table`, each object's table slot is asked for ahead too;
  /// `ahead(objectIndex)` is told of each visit's object index as early as
  /// its object is asked for, so that the caller may ask for what it keeps
  /// per object index.
  template <class Visit, class Ahead>
  static void ForEachRowObject(const std::vector<int> &selected, const ZULRawCollint &rowObjects,
                               const ZULListPtrZULIPLMListFrameObject &objects,
                               const ZULPLMIDHashTable *table, Visit &&visit, Ahead &&ahead) {
    const int rows = rowObjects.Size();
    const int count = objects.Size();
    const auto indexOf = [&](size_t entry) {
      const int s = selected[entry];
      if (s < 1 || s > rows)
        return 0;
      const int k = rowObjects[s];
      return k < 1 || k > count ? 0 : k;
    };
    const auto objectOf = [&](size_t entry) -> ZULIPLMListFrameObject * {
      const int k = indexOf(entry);
      return k ? objects[k] : nullptr;
    };
    // After a sort the record runs down the display, not the fill: the row
    // map and the list are then read out of order too, and their entries
    // are asked for ahead of the objects they lead to.
    const std::vector<int> &rowIndexes = rowObjects.Items();
    const std::vector<ZULIPLMListFrameObject *> &list = objects.Items();
    for (size_t entry = 0; entry < selected.size(); ++entry) {
      if (entry + RowAhead < selected.size()) {
        const int s = selected[entry + RowAhead];
        if (s >= 1 && s <= rows)
          __builtin_prefetch(&rowIndexes[static_cast<size_t>(s - 1)]);
      }
      if (entry + ListAhead < selected.size())
        if (const int k = indexOf(entry + ListAhead))
          __builtin_prefetch(&list[static_cast<size_t>(k - 1)]);
      if (entry + ObjectAhead < selected.size())
        if (const int k = indexOf(entry + ObjectAhead))
          if (ZULIPLMListFrameObject *later = list[static_cast<size_t>(k - 1)]) {
            PrefetchObject(later);
            ahead(k);
          }
      if (table && entry + SlotAhead < selected.size())
        if (ZULIPLMListFrameObject *later = objectOf(entry + SlotAhead))
          table->Prefetch(later->GetComponent());
      const int k = indexOf(entry);
      if (ZULIPLMListFrameObject *object = k ? objects[k] : nullptr)
        visit(object, k);
    }
  }

  template <class Visit>
  static void ForEachRowObject(const std::vector<int> &selected, const ZULRawCollint &rowObjects,
                               const ZULListPtrZULIPLMListFrameObject &objects,
                               const ZULPLMIDHashTable *table, Visit &&visit) {
    ForEachRowObject(selected, rowObjects, objects, table, visit, [](int) {});
  }

  /// Visits, in record order, each entry of `selected` that designates an
  /// object of `objects` through `record` (a fill row, or minus the index of
  /// an object without a row): visit(object). Entries that designate
  /// nothing and null objects are passed over.
  template <class Record, class Visit>
  static void ForEachObject(const std::vector<int> &selected, const Record &record,
                            const ZULListPtrZULIPLMListFrameObject &objects, Visit &&visit) {
    for (size_t entry = 0; entry < selected.size(); ++entry) {
      if (entry + ObjectAhead < selected.size())
        if (ZULIPLMListFrameObject *later = record.ObjectIn(objects, selected[entry + ObjectAhead]))
          PrefetchObject(later);
      if (ZULIPLMListFrameObject *object = record.ObjectIn(objects, selected[entry]))
        visit(object);
    }
  }

  /// Asks the memory for the first ObjectBytes of `object`: a save-scope
  /// object keeps its answers beside its texts and identifier, often past
  /// the line its table of virtual operations lies in.
  static void PrefetchObject(const ZULIPLMListFrameObject *object) {
    const char *at = reinterpret_cast<const char *>(object);
    for (size_t line = 0; line < ObjectBytes; line += 64)
      __builtin_prefetch(at + line);
  }

private:
  // An object is asked for far enough ahead to arrive before its turn; its
  // table slot only once the object itself is likely there, and the row
  // map's and the list's entries that lead to it before that.
  static constexpr size_t RowAhead = 48, ListAhead = 32, ObjectAhead = 16, SlotAhead = 8;
  static constexpr size_t ObjectBytes = 256;
};
