/*
 * Turns rows, columns and gestures into calls on a list model, a column model and a controller,
 * without drawing anything. Reads go from a 0-based row through GetRowItem to the list interface
 * that OnModelChanged caches. Selection gestures set the extending flag and, for a range, the item
 * list on the controller, call OnSelect, then reset what they set. The controller answers the
 * reverse question, from item to row, with an index whose answers it compares with the view's
 * current rows.
 */
#include "ZULListView.h"

#include "ZULDlgContextualMenu.h"
#include "ZULListViewController.h"
#include "ZULListViewModel.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULListView, ZULViewBase, "ZULNull", "ListView")
ZUL_IMPLEMENT_CLASS(ZULListViewController, ZULBasicViewController, "ZULNull", "ListView")

ZULListView::ZULListView(ZULCommand *parent, const ZULString &name, int style)
    : ZULViewBase(parent, name, style) {}

// The base destructor calls SetModel afterwards, but by then the virtual call reaches the base's
// OnModelChanged, so the override here does not run on destroyed members.
ZULListView::~ZULListView() {
  ZULRelease(_Menu);
  ZULRelease(_Columns);
}

ZULDlgContextualMenu *ZULListView::GetMenu() {
  if (!_Menu)
    _Menu = new ZULDlgContextualMenu(nullptr, ZULString("ContextualMenu"));
  return _Menu;
}

void ZULListView::SetColumnModel(ZULColumnModel *columns) {
  // The new model is referenced before the old one is released, so passing the model already held
  // cannot drop its last reference in between.
  if (columns)
    columns->AddRef();
  ZULRelease(_Columns);
  _Columns = columns;
  Update();
}

int ZULListView::GetColumnWidth(const ZULString &id) const {
  if (!_Columns)
    return 0;
  int at = _Columns->FindColumn(id);
  return at < 0 ? 0 : _Columns->GetColumn(at).Width;
}

void ZULListView::ShowCell(int, int row) { _LastShownRow = row; }

void ZULListView::GetMousePosition(float &x, float &y) const {
  x = _MouseX;
  y = _MouseY;
}

void ZULListView::OnModelChanged() {
  ZULIViewModel_var model = GetModel();
  _ListModel = model ? ZULIListViewModel_var(model->GetImpl()) : ZULIListViewModel_var();
  // The list interface answers for its implementation: when that is a
  // list model, labels can be written in place through it.
  _LabelWriter = _ListModel ? dynamic_cast<ZULListViewModel *>(model->GetImpl()) : nullptr;
  _RowItems.RemoveAll();
}

ZULListViewController *ZULListView::ListController() const {
  ZULIViewController_var c = GetController();
  return c ? dynamic_cast<ZULListViewController *>(c->GetImpl()) : nullptr;
}

int ZULListView::AnalysePosition(float x, float y, ZULBaseUnknown_var &item, ZULString &column,
                                 int &area, int &zone, int &outside) const {
  item = ZULBaseUnknown_var();
  column = ZULString();
  area = zone = outside = 0;
  if (x < 0 || y < 0 || !_Columns)
    return -1;
  float left = 0;
  int position = -1;
  // Here left is the x where column p starts, and a border belongs to the column on its right.
  // With widths 100 and 60, x = 130 passes the first column and 130 < 160 picks the second; 30 <
  // 30 is false, so zone is 1.
  for (int p = 0; p < _Columns->GetColumnCount(); ++p) {
    float width = static_cast<float>(_Columns->GetColumn(p).Width);
    if (x < left + width) {
      position = p;
      zone = (x - left) < width / 2 ? 0 : 1;
      break;
    }
    left += width;
  }
  if (position < 0)
    return -1;
  column = _Columns->GetColumn(position).Id;
  if (y < RowHeight) {
    area = 1;
    return 0;
  }
  // The header takes the first RowHeight units and y is at least that here, so the row is not
  // negative: y = 45 gives 25 / 20, cut to row 1.
  int row = static_cast<int>((y - RowHeight) / RowHeight);
  if (row >= GetRowCount()) {
    outside = 1;
    return 0;
  }
  item = GetRowItem(row);
  return 0;
}

int ZULListView::GetColor(const ZULBaseUnknown_var &, const ZULString &, float rgba[4]) {
  if (rgba)
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  return 0;
}
ZULUnicodeString ZULListView::GetTooltipText() { return {}; }
ZULString ZULListView::GetTooltipIconName() { return {}; }

int ZULListView::GetRowCount() const {
  ZULIListViewModel *model = ListModel();
  return model ? model->GetItemCount(ZULBaseUnknown_var()) : 0;
}

ZULBaseUnknown_var ZULListView::GetRowItem(int row) const {
  ZULIListViewModel *model = ListModel();
  if (!model || row < 0)
    return {};
  // Rows count from 0 but list elements from 1, so the single item read is element 1. The list is
  // empty on entry because each read clears it again below, and an item left there would stay
  // referenced by the view.
  model->GetItems(ZULBaseUnknown_var(), row, 1, _RowItems);
  // The list keeps its room for the next row, not this row's item.
  ZULBaseUnknown_var item = _RowItems.Size() > 0 ? _RowItems[1] : ZULBaseUnknown_var();
  _RowItems.RemoveAll();
  return item;
}

ZULUnicodeString ZULListView::GetCellLabel(int row, const ZULString &column) const {
  return GetItemLabel(GetRowItem(row), column);
}

ZULUnicodeString ZULListView::GetCellIcon(int row, const ZULString &column) const {
  return GetItemIcon(GetRowItem(row), column);
}

ZULUnicodeString ZULListView::GetItemLabel(const ZULBaseUnknown_var &item,
                                           const ZULString &column) const {
  ZULIListViewModel *model = ListModel();
  return model ? model->GetLabel(item, column) : ZULUnicodeString();
}

void ZULListView::ReadItemLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                                ZULUnicodeString &label) const {
  if (_LabelWriter)
    _LabelWriter->WriteLabel(item, column, label);
  else if (ZULIListViewModel *model = ListModel())
    label = model->GetLabel(item, column);
  else
    label.Str().clear();
}

ZULUnicodeString ZULListView::GetItemIcon(const ZULBaseUnknown_var &item,
                                          const ZULString &column) const {
  ZULIListViewModel *model = ListModel();
  return model ? model->GetIcon(item, column) : ZULUnicodeString();
}

void ZULListView::MoveMouse(float x, float y) {
  _MouseX = x;
  _MouseY = y;
}

bool ZULListView::MoveMouseOverCell(int row, const ZULString &column) {
  if (!_Columns)
    return false;
  float left = 0;
  for (int p = 0; p < _Columns->GetColumnCount(); ++p) {
    const ZULColumnModel::Column &c = _Columns->GetColumn(p);
    if (c.Id == column) {
      // A quarter of the width falls in zone 0, and the extra 1.5 rows skip the header and reach
      // mid-height: row 2 gives y = 70, which AnalysePosition turns back into 50 / 20, row 2.
      MoveMouse(left + static_cast<float>(c.Width) / 4,
                RowHeight * (static_cast<float>(row) + 1.5f));
      return true;
    }
    left += static_cast<float>(c.Width);
  }
  return false;
}

void ZULListView::SelectRow(int row, bool extend) {
  ZULListViewController *c = ListController();
  if (!c)
    return;
  // The flag is on only around OnSelect; left on, the next plain click would toggle a row instead
  // of replacing the selection.
  c->SetExtending(extend);
  c->OnSelect(GetRowItem(row));
  c->SetExtending(false);
}

void ZULListView::SelectRowRange(int anchorRow, int row, bool extend) {
  ZULListViewController *c = ListController();
  ZULIListViewModel *model = ListModel();
  if (!c || !model)
    return;
  const int count = GetRowCount();
  // Orders the two ends and clips them to the list. With 5 rows, anchor 2 and row 9 give first = 2
  // and last = 4; anchor 7 and row 8 give first = 7 and last = 4, and nothing happens.
  const int first = std::max(std::min(anchorRow, row), 0);
  const int last = std::min(std::max(anchorRow, row), count - 1);
  if (first > last)
    return;
  // A range of every row is handed over as the model keeps it: a reference
  // taken and given back per row would visit every item twice more.
  const ZULListValZULBaseUnknown_var *inPlace =
      _LabelWriter && first == 0 && last == count - 1 ? _LabelWriter->ItemsInPlace() : nullptr;
  ZULListValZULBaseUnknown_var items;
  if (!inPlace || inPlace->Size() != count) {
    model->GetItems(ZULBaseUnknown_var(), first, last - first + 1, items);
    inPlace = &items;
  }
  // The clicked row is clipped like the range, then made 1-based within it: first = 2 and end = 4
  // give element 3. The counted copy keeps that item alive through OnSelect.
  const int end = std::min(std::max(row, first), last);
  const ZULBaseUnknown_var clicked = (*inPlace)[end - first + 1];
  c->SetExtending(extend);
  c->SetRange(inPlace);
  c->OnSelect(clicked);
  // The base OnSelect already takes the range away; this covers an override that does not call it,
  // so the controller keeps no pointer to the local list.
  c->SetRange(nullptr);
  c->SetExtending(false);
}

// On an empty list the range 0 to -1 clips to first = 0 and last = -1, so SelectRowRange returns
// before it touches the selection.
void ZULListView::SelectAllRows() { SelectRowRange(0, GetRowCount() - 1); }

bool ZULListView::IsRowSelected(int row) const { return IsItemSelected(GetRowItem(row)); }

bool ZULListView::IsItemSelected(const ZULBaseUnknown_var &item) const {
  ZULListViewController *c = ListController();
  return c && item && c->IsInSelection(item) != 0;
}

void ZULListView::ActivateRow(int row) {
  if (ZULListViewController *c = ListController())
    c->OnActivate(GetRowItem(row));
}

void ZULListView::RightClickRow(int row) {
  // Each right click opens a menu of its own: the items that listeners add
  // never pile up from one click to the next.
  ZULRelease(_Menu);
  // GetMenu builds a menu only while _Menu is null, so this relies on ZULRelease nulling it. It
  // comes before the controller call so that listeners find the new menu.
  GetMenu();
  if (ZULListViewController *c = ListController())
    c->OnRowHeaderContext(GetRowItem(row));
}

void ZULListView::ClickColumnHeader(const ZULString &column) {
  // Held for the sort: the updates it sends may give the view another model.
  ZULIListViewModel_var model = _ListModel;
  if (!model)
    return;
  // The same column flips between 0 and 1, and another column restarts at 0. Both fields are set
  // before Sort, so code that Sort triggers already reads the new order.
  _SortedOrder = (column == _SortedColumn) ? 1 - _SortedOrder : 0;
  _SortedColumn = column;
  model->Sort(column, _SortedOrder);
  Update();
}

void ZULListView::ResizeColumn(const ZULString &column, int width) {
  if (_Columns)
    _Columns->SetColumnWidth(column, width);
}

ZULListViewController::ZULListViewController(ZULListView *view) : ZULBasicViewController(view) {}
ZULListViewController::~ZULListViewController() = default;

void ZULListViewController::OnSelect(const ZULBaseUnknown_var &item) {
  ZULBasicViewController::OnSelect(item);
}
void ZULListViewController::OnColHeaderContext(const ZULString &) {}
void ZULListViewController::OnCellContext(const ZULBaseUnknown_var &, const ZULString &) {}
void ZULListViewController::OnRowHeaderContext(const ZULBaseUnknown_var &) {
  // The selection stays as it is: the menu is built from the selection that
  // its listeners recorded, so a highlight moved here without their
  // selection event would show one set of rows and act on another.
}
void ZULListViewController::OnHideColumn(const ZULString &) {}
void ZULListViewController::OnShowColumn(const ZULString &) {}
void ZULListViewController::OnShowAllColumns() {}
void ZULListViewController::CleanViewMoreCmd() {}

// An item shown at rows 2 and 5 is indexed at 2, because InsertIfAbsent keeps the first. The keys
// are bare addresses that hold no reference, so a hit counts only once GetItemRowIndex has
// compared the row's current item.
void ZULListViewController::_IndexRows(ZULListView *view) {
  _RowOfItem.Clear();
  const int rows = view->GetRowCount();
  _RowOfItem.Reserve(static_cast<size_t>(rows > 0 ? rows : 0));
  for (int r = 0; r < rows; ++r)
    if (ZULBaseUnknown_var item = view->GetRowItem(r))
      _RowOfItem.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(item.get()), r);
  ZULIViewModel_var model = view->GetModel();
  _IndexedRefresh = view->GetRefreshCount();
  _IndexedRows = rows;
  _IndexedModel = model ? model->GetImpl() : nullptr;
}

int ZULListViewController::GetItemRowIndex(const ZULBaseUnknown_var &item) {
  auto *view = dynamic_cast<ZULListView *>(GetView());
  if (!view || !item)
    return -1;
  ZULIViewModel_var model = view->GetModel();
  bool fresh = false;
  // The model is compared as well as the refresh count, because SetModel does not itself raise
  // that count and the new model may have equally many rows.
  if (_IndexedRefresh != view->GetRefreshCount() || _IndexedRows != view->GetRowCount() ||
      _IndexedModel != (model ? model->GetImpl() : nullptr)) {
    _IndexRows(view);
    fresh = true;
  }
  const auto key = reinterpret_cast<ZULPointerHashMap::Key>(item.get());
  const ZULPointerHashMap::Value *row = _RowOfItem.Find(key);
  // A row found is checked against the view: a model may refill or reorder
  // its rows without telling its views. Then the rows are read again, once;
  // so is an item not found, which may be a row added since.
  if (!fresh && (!row || view->GetRowItem(static_cast<int>(*row)) != item)) {
    _IndexRows(view);
    row = _RowOfItem.Find(key);
  }
  if (!row || view->GetRowItem(static_cast<int>(*row)) != item)
    return -1;
  return static_cast<int>(*row);
}

void ZULListViewController::OnColumnMore(const ZULString &) {}
void ZULListViewController::AddMoreMenu() {}
