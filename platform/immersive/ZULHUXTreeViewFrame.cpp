#include "ZULHUXTreeViewFrame.h"

#include "ZULIHUXBaseUI.h"
#include "ZULPrefetch.h"

#include <algorithm>
#include <cstdint>

ZUL_IMPLEMENT_CLASS(ZULHUXTreeViewFrame, ZULEventSubscriber, "ZULNull", "Immersive")

ZULHUXTreeViewFrame::ZULHUXTreeViewFrame() = default;

ZULHUXTreeViewFrame::~ZULHUXTreeViewFrame() = default;

namespace {

/// How far ahead of the tile it takes a reference on a pass over many tiles
/// asks for the next ones.
constexpr size_t TilesAhead = 32;

ZULPointerHashMap::Key keyOf(const ZULBaseUnknown *item) {
  return reinterpret_cast<ZULPointerHashMap::Key>(item);
}

/// Whether no tile of `items` is there twice, told from the addresses alone
/// when they fall into few runs that each climb or each fall by short steps
/// and that cover disjoint spans: the tiles of a fill come one after the
/// other from blocks of memory, which lie anywhere. False when that cannot
/// be told so (the tiles may still be distinct).
bool distinctByAddress(const std::vector<ZULBaseUnknown_var> &items) {
  struct Run {
    std::uintptr_t Low, High;
  };
  std::vector<Run> runs;
  const size_t most = std::max<size_t>(64, items.size() / 64);
  std::uintptr_t last = 0;
  int direction = 0;
  for (const ZULBaseUnknown_var &item : items) {
    const auto at = reinterpret_cast<std::uintptr_t>(item.get());
    if (at == 0)
      continue;
    const int step = runs.empty() ? 0 : at > last ? 1 : at < last ? -1 : 2;
    if (step == 2)
      return false;
    // A long step leaves the block: the next one may lie across others.
    constexpr std::uintptr_t LongStep = 4096;
    const bool near = step != 0 && (at > last ? at - last : last - at) <= LongStep;
    if (near && (direction == 0 || direction == step)) {
      direction = step;
      Run &run = runs.back();
      run.Low = std::min(run.Low, at);
      run.High = std::max(run.High, at);
    } else {
      if (runs.size() == most)
        return false;
      runs.push_back(Run{at, at});
      direction = 0;
    }
    last = at;
  }
  std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.Low < b.Low; });
  for (size_t r = 1; r < runs.size(); ++r)
    if (runs[r].Low <= runs[r - 1].High)
      return false;
  return true;
}

/// Gives back the references of many tiles, the last first, asking for each
/// tile some steps ahead: the tiles taken last are the likeliest to be in a
/// cache still.
void giveBack(std::vector<ZULBaseUnknown_var> &items) {
  for (size_t k = items.size(); k-- > 0;) {
    if (k >= TilesAhead)
      if (const ZULBaseUnknown *later = items[k - TilesAhead].get())
        ZULPrefetch(later);
    items[k] = ZULBaseUnknown_var();
  }
  items.clear();
}

} // namespace

void ZULHUXTreeViewFrame::SetItems(const ZULListValZULBaseUnknown_var &items) {
  ++_SetItemsCount;
  // The old tiles stay alive until the selection has been carried over: a
  // selected tile that is shown again stays selected, in its turn, and one
  // that is no longer shown cannot stay selected.
  std::vector<ZULBaseUnknown_var> old;
  old.swap(_Items);
  std::vector<ZULBaseUnknown *> selected;
  selected.reserve(_Selection.size());
  for (int place : _Selection)
    selected.push_back(old[static_cast<size_t>(place)].get());
  _ForgetSelection();

  const std::vector<ZULBaseUnknown_var> &given = items.Items();
  _Items.reserve(given.size());
  for (size_t k = 0; k < given.size(); ++k) {
    if (k + TilesAhead < given.size())
      if (const ZULBaseUnknown *later = given[k + TilesAhead].get())
        ZULPrefetch(later);
    _Items.push_back(given[k]);
  }
  // Most lists show each tile once, which their addresses prove without an
  // index; the index of places is then made only when a look-up needs it.
  _PlacesMade = false;
  _ShownTwice = false;
  if (!distinctByAddress(_Items))
    _MakePlaces();
  _Marked.assign(_Items.size(), 0);
  for (const ZULBaseUnknown *item : selected)
    _SelectPlace(_PlaceOf(item));
  giveBack(old);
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
  std::vector<ZULBaseUnknown_var> &items = out.Items();
  items.reserve(_Items.size());
  // Each reference taken writes to its tile, and a million tiles lie apart
  // beyond every cache: the tiles some places on are asked for meanwhile.
  for (size_t k = 0; k < _Items.size(); ++k) {
    if (k + TilesAhead < _Items.size())
      if (const ZULBaseUnknown *later = _Items[k + TilesAhead].get())
        ZULPrefetch(later);
    items.push_back(_Items[k]);
  }
}

void ZULHUXTreeViewFrame::ClearSelection() {
  ++_ClearSelectionCount;
  _ForgetSelection();
}

void ZULHUXTreeViewFrame::SetSelection(const ZULListValZULBaseUnknown_var &items, int mode,
                                       const int &flag) {
  ++_SetSelectionCount;
  _LastSelectionMode = mode;
  _LastSelectionFlag = flag;
  // The view has one level of tiles: every mode reaches all of them. A
  // caller mostly hands back the tiles as the view shows them (select all,
  // a selection pushed back in fill order): a tile found at its own place
  // needs no look-up.
  const std::vector<ZULBaseUnknown_var> &given = items.Items();
  const auto placeOf = [&](size_t k) {
    const ZULBaseUnknown *item = given[k].get();
    return k < _Items.size() && _Items[k].get() == item ? _FirstPlaceAt(k) : _PlaceOf(item);
  };
  if (flag) {
    size_t k = 0;
    // The run of tiles at their own places, when no tile is shown twice,
    // is marked without asking each tile's first place.
    if (!_ShownTwice) {
      _Selection.reserve(std::min(_Items.size(), _Selection.size() + given.size()));
      for (const size_t n = std::min(given.size(), _Items.size()); k < n; ++k) {
        const ZULBaseUnknown *item = given[k].get();
        if (_Items[k].get() != item)
          break;
        if (item && !_Marked[k]) {
          _Marked[k] = 1;
          _Selection.push_back(static_cast<int>(k));
        }
      }
    }
    for (; k < given.size(); ++k)
      _SelectPlace(placeOf(k));
    return;
  }
  std::vector<int> unwanted;
  for (size_t k = 0; k < given.size(); ++k) {
    const int place = placeOf(k);
    if (place >= 0 && _Marked[static_cast<size_t>(place)])
      unwanted.push_back(place);
  }
  _DeselectPlaces(unwanted);
}

void ZULHUXTreeViewFrame::GetSelection(ZULListValZULBaseUnknown_var &out, int) const {
  out.RemoveAll();
  std::vector<ZULBaseUnknown_var> &selected = out.Items();
  selected.reserve(_Selection.size());
  for (size_t k = 0; k < _Selection.size(); ++k) {
    if (k + TilesAhead < _Selection.size())
      ZULPrefetch(_Items[static_cast<size_t>(_Selection[k + TilesAhead])].get());
    selected.push_back(_Items[static_cast<size_t>(_Selection[k])]);
  }
}

long ZULHUXTreeViewFrame::SelectItem(int i, bool extend) {
  if (!GetItem(i))
    return E_FAIL;
  const int place = _FirstPlaceAt(static_cast<size_t>(i - 1));
  if (!extend) {
    _ForgetSelection();
    _SelectPlace(place);
  } else if (_Marked[static_cast<size_t>(place)]) {
    _DeselectPlaces({place});
  } else {
    _SelectPlace(place);
  }
  DispatchCallbacks(ZULHUXTreeViewFrameSelectionChangedEvent, nullptr);
  return S_OK;
}

long ZULHUXTreeViewFrame::SelectItemRange(int anchor, int i, bool extend) {
  const int first = std::max(std::min(anchor, i), 1);
  const int last = std::min(std::max(anchor, i), GetItemCount());
  if (first > last)
    return E_FAIL;
  if (!extend)
    _ForgetSelection();
  for (int k = first; k <= last; ++k)
    _SelectPlace(_FirstPlaceAt(static_cast<size_t>(k - 1)));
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
  if (!GetItem(i))
    return false;
  const int place = _FirstPlaceAt(static_cast<size_t>(i - 1));
  return place >= 0 && _Marked[static_cast<size_t>(place)] != 0;
}

int ZULHUXTreeViewFrame::_PlaceOf(const ZULBaseUnknown *item) const {
  // An empty view answers without an index: a million look-ups there would
  // each wait on memory for nothing.
  if (!item || _Items.empty())
    return -1;
  if (!_PlacesMade)
    _MakePlaces();
  const ZULPointerHashMap::Value *place = _Places.Find(keyOf(item));
  return place ? static_cast<int>(*place) : -1;
}

void ZULHUXTreeViewFrame::_MakePlaces() const {
  _Places.Clear();
  _Places.Reserve(_Items.size());
  _ShownTwice = false;
  // The slots of a million tiles lie all over the index: each is asked for
  // a few tiles before it is written.
  constexpr size_t SlotAhead = 8;
  for (size_t k = 0; k < _Items.size(); ++k) {
    if (k + SlotAhead < _Items.size())
      _Places.Prefetch(keyOf(_Items[k + SlotAhead].get()));
    if (const ZULBaseUnknown *item = _Items[k].get())
      if (!_Places.InsertIfAbsent(keyOf(item), static_cast<ZULPointerHashMap::Value>(k)))
        _ShownTwice = true;
  }
  _PlacesMade = true;
}

int ZULHUXTreeViewFrame::_FirstPlaceAt(size_t k) const {
  const ZULBaseUnknown *item = _Items[k].get();
  if (!item)
    return -1;
  return _ShownTwice ? _PlaceOf(item) : static_cast<int>(k);
}

void ZULHUXTreeViewFrame::_SelectPlace(int place) {
  if (place < 0 || _Marked[static_cast<size_t>(place)])
    return;
  _Marked[static_cast<size_t>(place)] = 1;
  _Selection.push_back(place);
}

void ZULHUXTreeViewFrame::_DeselectPlaces(const std::vector<int> &places) {
  if (places.empty())
    return;
  for (int place : places)
    _Marked[static_cast<size_t>(place)] = 0;
  _Selection.erase(std::remove_if(_Selection.begin(), _Selection.end(),
                                  [&](int place) { return !_Marked[static_cast<size_t>(place)]; }),
                   _Selection.end());
}

void ZULHUXTreeViewFrame::_ForgetSelection() {
  // A big selection is forgotten at once rather than place by place.
  if (_Selection.size() * 8 >= _Marked.size())
    std::fill(_Marked.begin(), _Marked.end(), 0);
  else
    for (int place : _Selection)
      _Marked[static_cast<size_t>(place)] = 0;
  _Selection.clear();
}
