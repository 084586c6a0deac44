#include "ZULHUXTreeViewFrame.h"

#include "ZULIHUXBaseUI.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULHUXTreeViewFrame, ZULEventSubscriber, "ZULNull", "Immersive")

ZULHUXTreeViewFrame::ZULHUXTreeViewFrame() = default;

ZULHUXTreeViewFrame::~ZULHUXTreeViewFrame() = default;

void ZULHUXTreeViewFrame::SetItems(const ZULListValZULBaseUnknown_var &items) {
  ++_SetItemsCount;
  _Items = items.Items();
  _Shown.clear();
  for (const ZULBaseUnknown_var &item : _Items)
    if (item)
      _Shown.insert(item.get());
  // A selected tile that is no longer shown cannot stay selected.
  std::unordered_set<ZULBaseUnknown *> gone;
  for (const ZULBaseUnknown_var &item : _Selection)
    if (!_Shown.count(item.get()))
      gone.insert(item.get());
  if (!gone.empty())
    _Deselect(gone);
}

void ZULHUXTreeViewFrame::SetColumns(const ZULListValZULString &ids,
                                     const ZULListValZULUnicodeString &titles,
                                     const ZULListValZULString &extraIds) {
  ++_SetColumnsCount;
  _ColumnIds = ids;
  _ColumnTitles = titles;
  _ExtraColumnIds = extraIds;
}

void ZULHUXTreeViewFrame::GetColumns(ZULListValZULString &ids, ZULListValZULUnicodeString &titles,
                                     ZULListValZULString &extraIds) const {
  ids = _ColumnIds;
  titles = _ColumnTitles;
  extraIds = _ExtraColumnIds;
}

void ZULHUXTreeViewFrame::SetTileMode(const int &mode) {
  ++_SetTileModeCount;
  _TileMode = mode;
}

void ZULHUXTreeViewFrame::GetItems(ZULListValZULBaseUnknown_var &out) const {
  out.RemoveAll();
  out.Items() = _Items;
}

void ZULHUXTreeViewFrame::ClearSelection() {
  ++_ClearSelectionCount;
  _Selection.clear();
  _Selected.clear();
}

void ZULHUXTreeViewFrame::SetSelection(const ZULListValZULBaseUnknown_var &items, int mode,
                                       const int &flag) {
  ++_SetSelectionCount;
  _LastSelectionMode = mode;
  _LastSelectionFlag = flag;
  // The view has one level of tiles: every mode reaches all of them.
  if (flag) {
    for (const ZULBaseUnknown_var &item : items.Items())
      _Select(item.get());
    return;
  }
  std::unordered_set<ZULBaseUnknown *> unwanted;
  for (const ZULBaseUnknown_var &item : items.Items())
    if (item)
      unwanted.insert(item.get());
  _Deselect(unwanted);
}

void ZULHUXTreeViewFrame::GetSelection(ZULListValZULBaseUnknown_var &out, int) const {
  out.RemoveAll();
  out.Items() = _Selection;
}

long ZULHUXTreeViewFrame::SelectItem(int i, bool extend) {
  ZULBaseUnknown_var item = GetItem(i);
  if (!item)
    return E_FAIL;
  if (!extend) {
    _Selection.clear();
    _Selected.clear();
    _Select(item.get());
  } else if (_Selected.count(item.get())) {
    _Deselect({item.get()});
  } else {
    _Select(item.get());
  }
  DispatchCallbacks(ZULHUXTreeViewFrameSelectionChangedEvent, nullptr);
  return S_OK;
}

long ZULHUXTreeViewFrame::SelectItemRange(int anchor, int i, bool extend) {
  const int first = std::max(std::min(anchor, i), 1);
  const int last = std::min(std::max(anchor, i), GetItemCount());
  if (first > last)
    return E_FAIL;
  if (!extend) {
    _Selection.clear();
    _Selected.clear();
  }
  for (int k = first; k <= last; ++k)
    _Select(_Items[static_cast<size_t>(k - 1)].get());
  DispatchCallbacks(ZULHUXTreeViewFrameSelectionChangedEvent, nullptr);
  return S_OK;
}

ZULBaseUnknown_var ZULHUXTreeViewFrame::GetItem(int i) const {
  if (i < 1 || i > GetItemCount())
    return ZULBaseUnknown_var();
  return _Items[static_cast<size_t>(i - 1)];
}

ZULUnicodeString ZULHUXTreeViewFrame::GetTileLabel(int i, const ZULString &column) const {
  ZULUnicodeString text;
  ZULIHUXBaseUI_var ui(GetItem(i));
  if (ui)
    ui->GetLabel(column, text);
  return text;
}

ZULUnicodeString ZULHUXTreeViewFrame::GetTileIcon(int i, const ZULString &column) const {
  ZULUnicodeString icon;
  ZULIHUXBaseUI_var ui(GetItem(i));
  if (ui)
    ui->GetIcon(column, icon);
  return icon;
}

unsigned long ZULHUXTreeViewFrame::GetTileStyle(int i, const ZULString &column) const {
  unsigned long style = 0;
  ZULIHUXBaseUI_var ui(GetItem(i));
  if (ui)
    ui->GetStyle(column, style);
  return style;
}

ZULUnicodeString ZULHUXTreeViewFrame::GetTileTooltip(int i) const {
  ZULUnicodeString text;
  ZULIHUXBaseUI_var ui(GetItem(i));
  if (ui)
    ui->GetTooltip(text);
  return text;
}

bool ZULHUXTreeViewFrame::IsItemSelected(int i) const {
  ZULBaseUnknown_var item = GetItem(i);
  return item && _Selected.count(item.get()) != 0;
}

void ZULHUXTreeViewFrame::_Select(ZULBaseUnknown *item) {
  if (!item || !_Shown.count(item) || !_Selected.insert(item).second)
    return;
  _Selection.emplace_back(item);
}

void ZULHUXTreeViewFrame::_Deselect(const std::unordered_set<ZULBaseUnknown *> &items) {
  // One pass over the selection, whatever the number of tiles let go.
  _Selection.erase(
      std::remove_if(_Selection.begin(), _Selection.end(),
                     [&](const ZULBaseUnknown_var &s) { return items.count(s.get()) != 0; }),
      _Selection.end());
  for (ZULBaseUnknown *item : items)
    _Selected.erase(item);
}
