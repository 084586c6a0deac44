#pragma once
/// \file
/// 1-based lists of components: ZULListValZULBaseUnknown_var holds a
/// reference per element; ZULListPtrZULBaseUnknown holds none.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"
#include "ZULLists.h"

/// Three-way comparison of two list elements for QuickSort.
using ZULCompareFunction = int (*)(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b);

class ZULListValZULBaseUnknown_var : public ZULListVal<ZULBaseUnknown_var> {
public:
  /// Sorts by `compare` (negative: a before b). Stable: elements that compare
  /// equal keep their order. A comparison that is not a strict weak ordering
  /// (one treating null as equal to everything, say) gives some permutation
  /// of the elements, never a read outside the list.
  void QuickSort(ZULCompareFunction compare);
};

class ZULListPtrZULBaseUnknown : public ZULListPtr<ZULBaseUnknown> {};
