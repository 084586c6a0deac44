#pragma once
/// \file
/// What a list view asks of its model. A model class supplies it through a
/// TIE registered in the object modeler's dictionary.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"
#include "ZULComponentLists.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

class ZULIListViewModel : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIListViewModel)
public:
  virtual ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column) = 0;
  virtual ZULUnicodeString GetIcon(const ZULBaseUnknown_var &item, const ZULString &column) = 0;
  virtual int GetStyle(const ZULBaseUnknown_var &item, const ZULString &column) = 0;
  virtual int GetItemCount(const ZULBaseUnknown_var &parent) = 0;
  virtual void GetItems(const ZULBaseUnknown_var &parent, int first, int count,
                        ZULListValZULBaseUnknown_var &items) = 0;
  /// order: 0 ascending, 1 descending.
  virtual void Sort(const ZULString &column, int order) = 0;
};
using ZULIListViewModel_var = ZULSmartPtr<ZULIListViewModel>;
