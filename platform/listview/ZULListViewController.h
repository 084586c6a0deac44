#pragma once
/// \file
/// Controller of a list view: row, cell and header gestures.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBasicViewController.h"
#include "ZULPointerHashMap.h"
#include "ZULString.h"

class ZULListView;

class ZULListViewController : public ZULBasicViewController {
  ZUL_DECLARE_CLASS
public:
  explicit ZULListViewController(ZULListView *view);
  ~ZULListViewController() override;

  void OnSelect(const ZULBaseUnknown_var &item) override;
  virtual void OnColHeaderContext(const ZULString &column);
  virtual void OnCellContext(const ZULBaseUnknown_var &item, const ZULString &column);
  /// A context request on a row: the row becomes the selection unless it is
  /// already part of it.
  virtual void OnRowHeaderContext(const ZULBaseUnknown_var &item);
  virtual void OnHideColumn(const ZULString &column);
  virtual void OnShowColumn(const ZULString &column);
  virtual void OnShowAllColumns();
  virtual void CleanViewMoreCmd();
  /// 0-based row of `item` in the view, or -1. Constant time on average
  /// for the items of the view's rows while they stay as they are: the rows
  /// are read into an index once, and again when an answer from it no
  /// longer holds or an item is not in it.
  virtual int GetItemRowIndex(const ZULBaseUnknown_var &item);
  virtual void OnColumnMore(const ZULString &column);
  virtual void AddMoreMenu();

private:
  /// Item -> 0-based row, as the view showed them when it was read.
  ZULPointerHashMap _RowOfItem;
  int _IndexedRefresh = -1;
  int _IndexedRows = -1;
  const void *_IndexedModel = nullptr;
  void _IndexRows(ZULListView *view);
};
