// Zooming into the aggregated children of the selected objects and back
// out, and the selection rebuilt on the rows of the new fill.

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameRowTable.h"
#include "ZULPLMListFrameSelectionRecord.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"

#include <vector>

namespace {

// Zoom states of an object.
constexpr int NotZoomed = 0;
constexpr int Zoomed = 1;
constexpr int ZoomRequested = 2;

// Answers of IsObjectZoomed besides the zoom state itself.
constexpr int NotZoomable = -1;
// Has the same value as ZoomRequested, but the two never mix: this one is only returned by
// IsObjectZoomed, which turns any nonzero stored state into Zoomed before answering.
constexpr int NothingToZoomInto = 2;

// Bits of IsSubstitutingObject.
constexpr int SomeChildHidden = 1;
// The two bits combine, so an object with one hidden and one substituted child answers 3.
constexpr int SomeChildSubstituted = 2;

} // namespace

// Zooms into the selected objects. The refill gives objects new rows, so the selection is first
// turned into object indexes, and the ZoomRequested state carries it across the fill.
void ZULPLMListFrm::OnZoom(ZULCommand *, ZULNotification *, void *) {
  const int n = _Liste ? _Liste->Size() : 0;
  const ZULPLMListFrameSelectionRecord record(_RowObjects, n);
  // Object indexes start at 1, hence the extra slot. One flag per object also makes an object
  // selected through two rows count once.
  std::vector<char> collected(static_cast<size_t>(n) + 1, 0);
  for (int e : _SelectedRows.Items())
    if (const int i = record.ObjectOfRow(e))
      collected[static_cast<size_t>(i)] = 1;
  for (int i = 1; i <= n; ++i) {
    if (!collected[static_cast<size_t>(i)])
      continue;
    ZULIPLMListFrameObject *object = (*_Liste)[i];
    // A selected object without aggregated children goes back to NotZoomed, so the loop after the
    // fill does not select it again.
    _ZoomStates.Set(i, object && object->HasAggregatedChildren() ? ZoomRequested : NotZoomed);
  }

  ClearList();
  const int refill = 0;
  FillMultiListCells(refill);

  // The zoomed objects are the new selection, each at its new row.
  _SelectedRows.RemoveAll();
  // Turning the state to Zoomed at the first matching row also keeps an object that shows on
  // several rows from being selected twice.
  for (int r = 1; r <= _RowObjects.Size(); ++r) {
    const int i = _RowObjects[r];
    if (i >= 1 && i <= n && _ZoomStates[i] == ZoomRequested) {
      _ZoomStates.Set(i, Zoomed);
      _SelectedRows.Append(r);
    }
  }

  RestoreSelectedRows();
  if (_ViewModel)
    _ViewModel->UpdateModel();
  UpdateCommandAndContextualMenuAvailability(0);
}

// Zooms out the selected objects. A selected object that is not zoomed itself passes the request
// to the nearest row above it that aggregates children. Objects are remembered by index because
// their rows change with the fill.
void ZULPLMListFrm::OnZoomOut(ZULCommand *, ZULNotification *, void *) {
  const int n = _Liste ? _Liste->Size() : 0;
  const int rows = _RowObjects.Size();
  // The nearest row above each row whose object has aggregated children,
  // made in one pass over the rows, and only when a selected row needs it.
  std::vector<int> aggregatingAbove;
  auto nearestAggregatingAbove = [&](int row) {
    // Once built the vector has at least one slot, so an empty vector means the pass has not run
    // yet.
    if (aggregatingAbove.empty()) {
      aggregatingAbove.assign(static_cast<size_t>(rows) + 1, 0);
      int last = 0;
      for (int r = 1; r <= rows; ++r) {
        // Stored before the row itself is tested, so a row never counts as its own aggregator.
        // With rows part, child, child, part the values for rows 1 to 4 are 0, 1, 1, 1.
        aggregatingAbove[static_cast<size_t>(r)] = last;
        const int i = _RowObjects[r];
        ZULIPLMListFrameObject *o = i >= 1 && i <= n ? (*_Liste)[i] : nullptr;
        if (o && o->HasAggregatedChildren())
          last = r;
      }
    }
    return aggregatingAbove[static_cast<size_t>(row)];
  };

  const ZULPLMListFrameSelectionRecord record(_RowObjects, n);
  std::vector<int> remembered;
  remembered.reserve(static_cast<size_t>(_SelectedRows.Size()));
  for (int e : _SelectedRows.Items()) {
    const int i = record.ObjectOfRow(e);
    if (!i)
      continue;
    remembered.push_back(i);
    if (_ZoomStates[i] == Zoomed) {
      _ZoomStates.Set(i, NotZoomed);
    } else if (const int above = nearestAggregatingAbove(e)) {
      // A selected child row zooms out the object that aggregates it.
      _ZoomStates.Set(_RowObjects[above], NotZoomed);
    }
  }

  ClearList();
  const int refill = 0;
  FillMultiListCells(refill);

  _SelectedRows.RemoveAll();
  // An object that no longer has a row, such as a child folded away by the zoom out, yields 0 and
  // drops out of the selection.
  for (int i : remembered)
    if (const int r = GetRowNumberOfObject(i))
      _SelectedRows.Append(r);

  RestoreSelectedRows();
  if (_ViewModel)
    _ViewModel->UpdateModel();
  UpdateCommandAndContextualMenuAvailability(0);
}

// Mode 1 zooms in, mode 2 zooms out and mode 0 toggles. The first selected entry must be a valid
// row in each mode, but the action then applies to the whole selection.
void ZULPLMListFrm::ZoomSelectedObjects(int mode) {
  if (_SelectedRows.Size() == 0)
    return;
  const int first = _SelectedRows[1];
  if (first < 1 || first > _RowObjects.Size() || !_Liste)
    return;
  const int i = _RowObjects[first];
  if (i > _Liste->Size())
    return;
  ZULIPLMListFrameObject *object = i >= 1 ? (*_Liste)[i] : nullptr;
  switch (mode) {
  case 1:
    OnZoom(nullptr, nullptr, nullptr);
    return;
  case 2:
    OnZoomOut(nullptr, nullptr, nullptr);
    return;
  case 0: {
    // The toggle looks at the first object alone. A zoomed one zooms out, and an aggregating one
    // zooms in only on the answer NotZoomed, so -1 and 2 do nothing. An object without aggregated
    // children zooms out, which reaches the aggregating row above it.
    const int zoomed = IsObjectZoomed(object);
    if (zoomed == Zoomed)
      OnZoomOut(nullptr, nullptr, nullptr);
    else if (object && object->HasAggregatedChildren()) {
      if (zoomed == NotZoomed)
        OnZoom(nullptr, nullptr, nullptr);
    } else {
      OnZoomOut(nullptr, nullptr, nullptr);
    }
    return;
  }
  default:
    return;
  }
}

// The indexes noted in the rows count only for the same hash table at the same generation.
bool ZULPLMListFrm::_TableNotesHold() const {
  return _HashTable && _Rows->TableNotesHold(_HashTable, _HashTable->Generation());
}

int ZULPLMListFrm::_TableIndexOf(ZULIPLMListFrameObject *object) const {
  if (!object)
    return 0;
  // The hint is used only if the list still holds this very object at the hinted index. The range
  // is tested before the list is read, and any failed test gives 0, which leads to the hash table
  // lookup.
  const int noted = object == _HintObject && _TableNotesHold() && _Liste && _HintIndex >= 1 &&
                            _HintIndex <= _Liste->Size() && (*_Liste)[_HintIndex] == object
                        ? _Rows->TableIndexOf(_HintIndex)
                        : 0;
  if (noted > 0)
    return noted;
  return PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(object->GetComponent(),
                                                                        _HashTable);
}

int ZULPLMListFrm::IsObjectZoomed(ZULIPLMListFrameObject *object) {
  if (!_ZoomEnabled || !object || !_Liste)
    return NotZoomable;
  // The table index doubles as the index into the zoom states, so an index outside them means the
  // object cannot be zoomed.
  const int i = _TableIndexOf(object);
  if (i < 1 || i > _ZoomStates.Size())
    return NotZoomable;
  const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
  if (!children || children->Size() == 0)
    return NothingToZoomInto;
  int filterA = 0, filterB = 0;
  GetFilterMasks(filterA, filterB);
  bool shown = false;
  for (int c = 1; c <= children->Size() && !shown; ++c) {
    ZULIPLMListFrameObject *child = (*children)[c];
    // IsDisplayed can also answer 0 or -1, and neither counts as shown. One shown child is enough
    // to end the loop.
    shown = child && child->IsDisplayed(filterA, filterB, _ZoomEnabled) >= 1;
  }
  if (!shown)
    return NothingToZoomInto;
  return _ZoomStates[i] != NotZoomed ? Zoomed : NotZoomed;
}

// Answers -1 for a null object, otherwise a mask from 0 to 3 built from the children and the
// substitutes.
int ZULPLMListFrm::IsSubstitutingObject(ZULIPLMListFrameObject *object) {
  if (!object)
    return -1;
  int filterA = 0, filterB = 0;
  GetFilterMasks(filterA, filterB);
  int mask = 0;
  if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
    for (int c = 1; c <= children->Size(); ++c) {
      ZULIPLMListFrameObject *child = (*children)[c];
      if (!child)
        continue;
      const int displayed = child->IsDisplayed(filterA, filterB, _ZoomEnabled);
      if (displayed == -1)
        mask |= SomeChildSubstituted;
      else if (displayed == 0)
        mask |= SomeChildHidden;
    }
  // Substitutes set the bit even when the object has no children.
  const ZULListPtrZULIPLMListFrameObject *substitutes = object->GetSubstitutes();
  if (substitutes && substitutes->Size() > 0)
    mask |= SomeChildSubstituted;
  return mask;
}
