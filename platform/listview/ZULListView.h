#pragma once
/// \file
/// A headless list view: rows drawn from a ZULIListViewModel, columns from a
/// ZULColumnModel, gestures passed to its controller.
///
/// Geometry, in view units: a header row of height RowHeight at the top, then
/// one row of RowHeight per item; columns side by side from x = 0 with the
/// widths of the column model. Tests and front ends drive the view with the
/// gesture operations below, which go through the same position analysis as
/// a real mouse would.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULColumnModel.h"
#include "ZULComponentLists.h"
#include "ZULIListViewModel.h"
#include "ZULViewBase.h"

class ZULDlgContextualMenu;
class ZULListViewController;
class ZULListViewModel;

class ZULListView : public ZULViewBase {
  ZUL_DECLARE_CLASS
public:
  static constexpr float RowHeight = 20.0f;

  ZULListView(ZULCommand *parent, const ZULString &name, int style);
  ~ZULListView() override;

  /// The view keeps a reference on `columns` (null: no columns).
  void SetColumnModel(ZULColumnModel *columns);
  ZULColumnModel *GetColumnModel() const { return _Columns; }
  /// Current width of column `id`, 0 when there is no such column.
  int GetColumnWidth(const ZULString &id) const;

  /// Scrolls so that 0-based `row` is in sight.
  void ShowCell(int mode, int row);
  int GetLastShownRow() const { return _LastShownRow; }

  void GetMousePosition(float &x, float &y) const;
  /// What lies at (x, y). Returns 0 inside the view (header, rows or the
  /// empty area below them), -1 outside it. Outputs: the row's item (null
  /// on the header and below the rows), the column identifier under x,
  /// `area` 0 over rows and 1 over the header, `zone` 0 over the first half
  /// of a cell and 1 over the second, `outside` 0 over a row and 1 over the
  /// empty area below the rows.
  int AnalysePosition(float x, float y, ZULBaseUnknown_var &item, ZULString &column, int &area,
                      int &zone, int &outside) const;

  virtual int GetColor(const ZULBaseUnknown_var &item, const ZULString &column, float rgba[4]);
  /// Text of the tooltip shown at the mouse position; the base shows none.
  virtual ZULUnicodeString GetTooltipText();
  virtual ZULString GetTooltipIconName();

  // Reading what the view shows.
  int GetRowCount() const;
  /// Item at 0-based `row`, or null.
  ZULBaseUnknown_var GetRowItem(int row) const;
  ZULUnicodeString GetCellLabel(int row, const ZULString &column) const;
  ZULUnicodeString GetCellIcon(int row, const ZULString &column) const;
  /// The label and icon of the cell of `item` (as GetRowItem answers it) in
  /// `column`: a reader of whole rows asks for the item once per row.
  ZULUnicodeString GetItemLabel(const ZULBaseUnknown_var &item, const ZULString &column) const;
  ZULUnicodeString GetItemIcon(const ZULBaseUnknown_var &item, const ZULString &column) const;
  /// Makes `label` the label of the cell of `item` in `column`, as
  /// GetItemLabel answers it, reusing the room `label` already has when the
  /// model can write its labels in place: reading every cell of a big list
  /// into one text then makes no text per cell.
  void ReadItemLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                     ZULUnicodeString &label) const;

  // Gestures.
  void MoveMouse(float x, float y);
  /// Moves the mouse to the middle of a cell; false when there is no such
  /// column. Rows beyond the model land in the empty area.
  bool MoveMouseOverCell(int row, const ZULString &column);
  /// A click on 0-based `row`: it becomes the selection. With `extend` (a
  /// control-click) the row is added to the selection, or taken out of it
  /// when it was in it. Either way the controller's OnSelect runs, as for a
  /// real click. A row past the last one is the empty area below the rows:
  /// a click there empties the selection (with `extend` it changes
  /// nothing), and OnSelect runs with a null item.
  void SelectRow(int row, bool extend = false);
  /// A shift-click: the rows from `anchorRow` to `row` (0-based, both
  /// included, in either order; clipped to the rows there are) become the
  /// selection, or with `extend` (control and shift) are added to it, in
  /// row order. One selection gesture, as SelectRow: the controller's
  /// OnSelect runs once, on the item of `row`. With no row of the range
  /// inside the list, nothing happens.
  void SelectRowRange(int anchorRow, int row, bool extend = false);
  /// Every row becomes the selection in one gesture, as a range from the
  /// first row to the last; nothing happens on an empty list.
  void SelectAllRows();
  /// Whether the item of 0-based `row` is selected in the view's controller.
  bool IsRowSelected(int row) const;
  /// Whether `item` (as GetRowItem answers it) is selected.
  bool IsItemSelected(const ZULBaseUnknown_var &item) const;
  void ActivateRow(int row);
  /// Opens a fresh, empty contextual menu (the one before it is gone), then
  /// hands the gesture to the controller, whose listeners fill the menu.
  void RightClickRow(int row);
  /// The contextual menu of the last right click (an empty one before the
  /// first); the view owns it.
  ZULDlgContextualMenu *GetMenu();
  /// A click on a column header sorts by it: ascending first, then each
  /// further click on the same column flips the order.
  void ClickColumnHeader(const ZULString &column);
  /// Column and order of the last header click (empty before any).
  const ZULString &GetSortedColumn() const { return _SortedColumn; }
  int GetSortedOrder() const { return _SortedOrder; }
  /// The user drags a column border.
  void ResizeColumn(const ZULString &column, int width);

protected:
  void OnModelChanged() override;

private:
  /// The model's list interface, or null. Queried once per SetModel: the
  /// cells of a large list are read millions of times, and a query makes a
  /// new interface object each time.
  ZULIListViewModel *ListModel() const { return _ListModel.get(); }
  ZULListViewController *ListController() const;
  ZULIListViewModel_var _ListModel;
  /// The implementation behind _ListModel when it is a list model, which
  /// can write a label in place; kept alive by _ListModel.
  ZULListViewModel *_LabelWriter = nullptr;
  /// The list GetRowItem reads one item into, kept so that reading a cell
  /// allocates nothing once the first row was read.
  mutable ZULListValZULBaseUnknown_var _RowItems;
  ZULColumnModel *_Columns = nullptr;
  /// Held with its creation reference.
  ZULDlgContextualMenu *_Menu = nullptr;
  int _LastShownRow = -1;
  float _MouseX = -1, _MouseY = -1;
  ZULString _SortedColumn;
  int _SortedOrder = 0;
};
