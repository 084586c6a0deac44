#pragma once
/// \file
/// Controller of a list view: row, cell and header gestures.

#include "ZULBasicViewController.h"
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
  /// 0-based row of `item` in the view, or -1.
  virtual int GetItemRowIndex(const ZULBaseUnknown_var &item);
  virtual void OnColumnMore(const ZULString &column);
  virtual void AddMoreMenu();
};
