#pragma once
/// \file
/// Services over the save scope's rows and tiles: the two-level sort that
/// keeps child rows under their parents, the status of an object from the
/// root of its occurrence path, and the position of an object in a list.
///
/// The sort context (_Mode, _Model, _ColumnName) is process-wide: one sort at
/// a time, on the user-interface thread; a comparison must not start another.

#include "ZULComponentLists.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMListFrameExport.h"
#include "ZULString.h"

class ZULPLMIDHashTable;
class ZULPLMListFrameViewModel;

class ZULPLMLISTFRAME_API ZULIPLMListFrameObjectServices {
public:
  ZULIPLMListFrameObjectServices &operator=(const ZULIPLMListFrameObjectServices &) {
    return *this;
  }

  /// Kind of the items being sorted: 1 tiles, 2 list-view row nodes.
  static int _Mode;
  /// Model whose labels a mode-2 sort compares; kept after the sort.
  static ZULPLMListFrameViewModel *_Model;
  /// Column whose labels are compared.
  static ZULString _ColumnName;

  /// Sorts `items` by `column` (order 0 ascending, any other descending) and
  /// appends them to `sorted`, each top-level row followed by its child rows
  /// in its children's order (a tile under every parent that names it, a
  /// list row under the first one). Items that cannot be placed so (a child
  /// of no top-level row, a row outside the table, the placeholder tile)
  /// follow, once each, in label order: only null items are left out.
  static void SortList(int mode, const ZULListValZULBaseUnknown_var &items, ZULString column,
                       int order, ZULListPtrZULIPLMListFrameObject objects,
                       ZULPLMIDHashTable *table, ZULListValZULBaseUnknown_var &sorted,
                       ZULPLMListFrameViewModel *model);

  /// The sort's order of two items under the sort context: the collating
  /// order of their labels for _ColumnName, read from each tile in mode 1
  /// and from _Model in mode 2; every item has an empty label in any other
  /// mode or without a model. 0 when either item is null (so null is equal
  /// to everything: no order) or both labels are empty. The plain function
  /// the platform list's QuickSort takes. SortList sorts by the same order
  /// but reads each label once.
  static int CompareAscending(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b);
  /// CompareAscending negated.
  static int CompareDescending(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b);

  /// 1-based position of the first entry of `list` whose component is the
  /// implementation of `object`; 0 when none or when `object` is null.
  static int RetrieveIndexObjectInListe(ZULBaseUnknown *object,
                                        ZULListPtrZULIPLMListFrameObject list);

  /// Walks up the occurrence path of `root` and writes the status found
  /// (0 to 4) to `status`. E_FAIL when `root` is not an occurrence.
  static long GetStatusFromRoot(ZULBaseUnknown *root, ZULListPtrZULIPLMListFrameObject objects,
                                ZULPLMIDHashTable *table, int aspect, int &status);
};
