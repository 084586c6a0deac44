#pragma once
/// \file
/// Base of list models: rows of items, each answering a label, an icon and a
/// style per column identifier. The base answers an empty list.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULComponentLists.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"
#include "ZULViewModel.h"

class ZULListViewModel : public ZULViewModel {
  ZUL_DECLARE_CLASS
public:
  ZULListViewModel() = default;

  virtual int GetItemCount(const ZULBaseUnknown_var &parent);
  virtual void GetItems(const ZULBaseUnknown_var &parent, int first, int count,
                        ZULListValZULBaseUnknown_var &items);
  virtual ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column);
  /// Makes `label` what GetLabel(item, column) answers. A reader of many
  /// cells passes the same text each time and so reuses its room; a model
  /// that can write its labels in place says so here (the base copies what
  /// GetLabel answers).
  virtual void WriteLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                          ZULUnicodeString &label);
  /// The top-level items in row order, read in place without a reference
  /// taken per item, when the model keeps exactly what GetItems answers as
  /// one list; null otherwise (the base). Valid until the model changes.
  virtual const ZULListValZULBaseUnknown_var *ItemsInPlace() const { return nullptr; }
  virtual ZULUnicodeString GetIcon(const ZULBaseUnknown_var &item, const ZULString &column);
  virtual int GetStyle(const ZULBaseUnknown_var &item, const ZULString &column);
  virtual void Sort(const ZULString &column, int order);
  virtual void RemoveItem(const ZULBaseUnknown_var &item);
};
