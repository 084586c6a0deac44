// The frame's selection record and its handlers of the list controller's
// row events: the record set from outside, from the user's clicks, by
// select all and by status, and pushed back into the list or the tiles.

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameRowTable.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameSelectionWalk.h"
#include "ZULPLMListFrameTileIndex.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"
#include "ZULPointerHashMap.h"
#include "ZULPrefetch.h"
#include "ZULSystemServices.h"

#include <algorithm>

namespace {

// The tile view's selection calls, as the frame always makes them.
constexpr int TileSelectionMode = ZULHUXSelectionAllLevels;
constexpr int TileSelect = 1;

// The statuses of SelectAllAccordingStatus.
constexpr int StatusModified = 1;
constexpr int StatusNew = 2;
constexpr int StatusExcluded = 3;
constexpr int StatusFlagged = 4;

ZULPointerHashMap::Key keyOf(const void *p) { return reinterpret_cast<ZULPointerHashMap::Key>(p); }

int indexInTable(ZULBaseUnknown *component, ZULPLMIDHashTable *table) {
  return PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, table);
}

/// The tile behind an item, decided as the sort and the dump decide it: a
/// tile the view holds through its interface object is still a tile.
ZULPLMUIListObject *tileOf(const ZULBaseUnknown_var &item) {
  return ZULPLMUIListObject::FromItem(item.get());
}

/// The row node behind an item, decided as the controller decides what it
/// lets into the selection: an item the list holds is never passed over here.
ZULPLMListFrameViewNode *nodeOf(const ZULBaseUnknown_var &item) {
  return ZULPLMListFrameViewNode::FromItem(item.get());
}

const ZULListValZULBaseUnknown_var NoSelection;

/// How far ahead of the tile it reads a pass over many tiles asks for the
/// next ones: each lies apart from the others, beyond every cache.
constexpr size_t TilesAhead = ZULPLMListFrameTileIndex::TilesAhead;

/// The table index of a tile's object: the one the fill `fill` noted on the
/// tile when it made it (0: the notes do not hold), else the table's answer.
int tableIndexOfTile(const ZULPLMUIListObject *tile, unsigned long fill, ZULPLMIDHashTable *table) {
  int noted = 0;
  return tile->NotedTableIndex(fill, noted) ? noted : indexInTable(tile->GetObject(), table);
}

/// The tiles of `count` objects (a null object or one without a tile has
/// none), in order, as the index finds them one after the other.
/// `objectAt(k)` answers the k-th object and sets its index (0 when not
/// known).
template <class ObjectAt>
ZULListValZULBaseUnknown_var tilesOf(const ZULPLMListFrameTileIndex &index, size_t count,
                                     ObjectAt objectAt) {
  ZULListValZULBaseUnknown_var chosen;
  chosen.Reserve(static_cast<int>(count));
  constexpr size_t SlotAhead = TilesAhead / 4;
  int i = 0;
  for (size_t k = 0; k < count; ++k) {
    if (k + TilesAhead < count)
      if (const ZULIPLMListFrameObject *later = objectAt(k + TilesAhead, i))
        ZULPLMListFrameSelectionWalk::PrefetchObject(later);
    if (k + SlotAhead < count)
      if (ZULIPLMListFrameObject *later = objectAt(k + SlotAhead, i))
        index.Prefetch(later, i);
    ZULIPLMListFrameObject *object = objectAt(k, i);
    if (ZULBaseUnknown_var tile = index.Find(object, i))
      chosen.Items().push_back(std::move(tile));
  }
  return chosen;
}

} // namespace

unsigned long ZULPLMListFrm::_TileNotesFill() const {
  // The notes are of the table as the last fill saw it.
  return _HashTable && _Rows->TableNotesHold(_HashTable, _HashTable->Generation()) ? _Rows->Fill()
                                                                                   : 0;
}

ZULIPLMListFrameObject *ZULPLMListFrm::_ObjectOfSelectionEntry(int entry) const {
  if (!_Liste)
    return nullptr;
  const int index = ZULPLMListFrameSelectionRecord(_RowObjects, _Liste->Size()).ObjectOf(entry);
  return index ? (*_Liste)[index] : nullptr;
}

ZULBaseUnknown_var ZULPLMListFrm::_RetrieveSaveNodeHandler(ZULIPLMListFrameObject *object,
                                                           ZULListValZULBaseUnknown_var &tiles) {
  if (!object)
    return {};
  if (_TreeViewFrame) {
    for (int t = 1; t <= tiles.Size(); ++t) {
      ZULPLMUIListObject *tile = tileOf(tiles[t]);
      if (tile && tile->GetObject() == object->GetComponent())
        return tiles[t];
    }
    return {};
  }
  return _ViewModel ? _ViewModel->RetrieveSaveNodeHandler(object) : ZULBaseUnknown_var();
}

ZULBaseUnknown_var ZULPLMListFrm::_NodeOfEntry(int entry, ZULIPLMListFrameObject *object,
                                               unsigned long clears) const {
  // The node the entry's row added, when the fill noted it: the model's
  // look-up would find that very node, since the model refuses a second
  // node for a component. It is checked to show the object as the look-up
  // checks it, and any doubt goes to the look-up.
  const ZULPLMModelSlot slot = _Rows->SlotOfRow(ZULPLMFillRow(entry), _ViewModel, clears);
  if (ZULBaseUnknown *item = slot ? _ViewModel->ItemOfSlot(slot) : nullptr) {
    const ZULPLMListFrameViewNode *node = ZULPLMListFrameViewNode::FromItem(item);
    ZULBaseUnknown *component = object->GetComponent();
    if (node && node->GetComponent() == component &&
        (component || node->GetListFrameObject() == object))
      return ZULBaseUnknown_var(item);
  }
  return _ViewModel->RetrieveSaveNodeHandler(object);
}

void ZULPLMListFrm::_ApplySelectionToTiles() {
  _TreeViewFrame->ClearSelection();
  ZULListValZULBaseUnknown_var tiles;
  _TreeViewFrame->GetItems(tiles);
  const int n = _Liste->Size();
  const ZULPLMListFrameTileIndex index(tiles, _TileNotesFill(), n, _HashTable);
  const ZULPLMListFrameSelectionRecord record(_RowObjects, n);
  const std::vector<int> &entries = _SelectedRows.Items();
  ZULListValZULBaseUnknown_var chosen = tilesOf(index, entries.size(), [&](size_t k, int &i) {
    i = record.ObjectOf(entries[k]);
    return i ? (*_Liste)[i] : nullptr;
  });
  _PendingTileSelections = chosen.Size();
  const int flag = TileSelect;
  _TreeViewFrame->SetSelection(chosen, TileSelectionMode, flag);
  ZULPLMListFrameTileIndex::GiveBack(chosen, tiles);
}

void ZULPLMListFrm::_ApplySelectionToList() {
  _ViewController->ClearSelection();
  // The nodes are gathered and added in bulk adds, which make the same
  // AddToSelection calls in the same order, the controller's checks of the
  // view made once per add. A big record is taken a stretch at a time: the
  // stretch's nodes are still in the cache when the controller takes them
  // and when the gathered references are given back, instead of each of
  // the three passes waiting on memory for every node of a million.
  const unsigned long clears = _ViewModel->GetClearCount();
  const std::vector<int> &entries = _SelectedRows.Items();
  constexpr size_t Stretch = 2048;
  ZULListValZULBaseUnknown_var nodes;
  nodes.Reserve(static_cast<int>(std::min(entries.size(), Stretch)));
  std::vector<ZULBaseUnknown_var> &gathered = nodes.Items();
  // Each entry's object and node lie beyond every cache in a big list: a
  // later entry's are asked for while this one is read, the object as far
  // as the walk asks for it (its component may lie past its first line).
  constexpr size_t Ahead = 16;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (k + Ahead < entries.size()) {
      const int later = entries[k + Ahead];
      if (ZULIPLMListFrameObject *o = _ObjectOfSelectionEntry(later))
        ZULPLMListFrameSelectionWalk::PrefetchObject(o);
      if (const ZULPLMModelSlot slot = _Rows->SlotOfRow(ZULPLMFillRow(later), _ViewModel, clears))
        ZULPrefetch(_ViewModel->ItemOfSlot(slot));
    }
    if (ZULIPLMListFrameObject *object = _ObjectOfSelectionEntry(entries[k]))
      if (ZULBaseUnknown_var node = _NodeOfEntry(entries[k], object, clears))
        gathered.push_back(std::move(node));
    if (gathered.size() == Stretch || (k + 1 == entries.size() && !gathered.empty())) {
      _ViewController->AddItemsToSelection(nodes, 0);
      nodes.RemoveAll();
    }
  }
}

void ZULPLMListFrm::RestoreSelectedRows() {
  if (!_Liste)
    return;
  if (_TreeViewFrame)
    _ApplySelectionToTiles();
  else if (_ViewModel && _ViewController)
    _ApplySelectionToList();
}

void ZULPLMListFrm::MakeRowSelected(const ZULListPtrZULBaseUnknown &components) {
  if (!_Liste) {
    UpdateCommandAndContextualMenuAvailability(0);
    return;
  }
  const int n = _Liste->Size();
  _SelectedRows.RemoveAll();
  _SelectedRows.Reserve(components.Size());
  // The row of an object index: from the row index of the last fill.
  auto recordRow = [this](int i, int &r) {
    r = i > 0 ? GetRowNumberOfObject(i) : 0;
    if (r > 0)
      _SelectedRows.Append(r);
  };
  for (int c = 1; c <= components.Size(); ++c) {
    ZULBaseUnknown *component = components[c];
    int i = indexInTable(component, _HashTable);
    int r = 0;
    if (i > 0) {
      recordRow(i, r);
      if (r <= 0) {
        // An object without a row stands behind the row of its parent: a
        // representation instance two levels up.
        ZULIPLMListFrameObject *o = i <= n ? (*_Liste)[i] : nullptr;
        ZULIPLMListFrameObject *p = nullptr;
        const int type = o ? o->GetType() : -1;
        if (type == ZULPLMProductInstance || type == ZULPLMRepresentationReference) {
          p = o->GetParentObject();
        } else if (type == ZULPLMRepresentationInstance) {
          ZULIPLMListFrameObject *q = o->GetParentObject();
          p = q ? q->GetParentObject() : nullptr;
        }
        if (p) {
          i = indexInTable(p->GetComponent(), _HashTable);
          recordRow(i, r);
        }
        if (r <= 0 && i > 0)
          _SelectedRows.Append(-i);
      }
    } else if (i == 0) {
      ZULIPLMListFrameObject *reference = nullptr, *instance = nullptr;
      PLMMngtListFrameObjectServices::GetReferenceInstance(component, *_Liste, _HashTable,
                                                           reference, instance, 0);
      if (instance) {
        i = indexInTable(instance->GetComponent(), _HashTable);
        recordRow(i, r);
      }
      if (r <= 0 && reference) {
        i = indexInTable(reference->GetComponent(), _HashTable);
        recordRow(i, r);
      }
    }
  }

  if (_TreeViewFrame) {
    _ApplySelectionToTiles();
  } else if (_ViewModel && _ViewController && _View) {
    _ApplySelectionToList();
    // Scrolls to where the first selected object is shown now, which a sort
    // may have moved from its fill position. An object without a row has
    // nothing to scroll to.
    const int first = _SelectedRows.Size() > 0 ? _SelectedRows[1] : 0;
    if (first > 0) {
      const ZULPLMDisplayRow shown = _ViewModel->GetRowOfObjectIndex(_RowObjects[first]);
      const int target = shown ? shown.Value() : first;
      _View->ShowRow(target);
    }
  }
  if (_ViewModel)
    _ViewModel->UpdateModel();
  UpdateCommandAndContextualMenuAvailability(0);
}

void ZULPLMListFrm::SelectRows(const ZULListPtrZULIPLMListFrameObject &objects) {
  if (_TreeViewFrame) {
    _TreeViewFrame->ClearSelection();
    ZULListValZULBaseUnknown_var tiles;
    _TreeViewFrame->GetItems(tiles);
    const ZULPLMListFrameTileIndex index(tiles, _TileNotesFill(), _Liste ? _Liste->Size() : 0,
                                         _HashTable);
    ZULListValZULBaseUnknown_var chosen =
        tilesOf(index, static_cast<size_t>(objects.Size()), [&](size_t k, int &i) {
          i = 0;
          return objects[static_cast<int>(k) + 1];
        });
    const int flag = TileSelect;
    _TreeViewFrame->SetSelection(chosen, TileSelectionMode, flag);
    ZULPLMListFrameTileIndex::GiveBack(chosen, tiles);
    return;
  }
  if (!_ViewModel || !_ViewController)
    return;
  _ViewController->ClearSelection();
  for (int k = 1; k <= objects.Size(); ++k)
    if (ZULBaseUnknown_var node = _ViewModel->RetrieveSaveNodeHandler(objects[k]))
      _ViewController->AddToSelection(node.get(), 0);
}

void ZULPLMListFrm::SelectAll(ZULCommand *, ZULNotification *, void *) { SelectAllb(); }

void ZULPLMListFrm::SelectAllb() {
  if (_TreeViewFrame) {
    _TreeViewFrame->ClearSelection();
    ZULListValZULBaseUnknown_var tiles;
    _TreeViewFrame->GetItems(tiles);
    const int flag = TileSelect;
    _TreeViewFrame->SetSelection(tiles, TileSelectionMode, flag);
    ZULPLMListFrameTileIndex::GiveBack(tiles);
    return;
  }
  if (!_ViewModel || !_ViewController)
    return;
  // The rows are handed over in place where both sides allow it: a
  // reference taken and given back per row would visit every node twice
  // more. Otherwise the controller gets its own copy.
  const ZULListValZULBaseUnknown_var *rows =
      _ViewController->TakesRowsInPlace() ? _ViewModel->RowsInPlace() : nullptr;
  ZULListValZULBaseUnknown_var items;
  if (!rows) {
    const ZULBaseUnknown_var root;
    const int count = _ViewModel->GetItemCount(root);
    _ViewModel->GetItems(root, 0, count, items);
    rows = &items;
  }
  _ViewController->ClearSelection();
  _ViewController->AddItemsToSelection(*rows, 0);
  _OnRowSelected();
}

void ZULPLMListFrm::SelectAllAccordingStatus(int status) {
  if (!_TreeViewFrame)
    return;
  _TreeViewFrame->ClearSelection();
  ZULListValZULBaseUnknown_var tiles;
  _TreeViewFrame->GetItems(tiles);
  ZULListValZULBaseUnknown_var chosen;
  const int n = _Liste ? _Liste->Size() : 0;
  const unsigned long fill = _TileNotesFill();
  for (const ZULBaseUnknown_var &item : tiles.Items()) {
    ZULPLMUIListObject *tile = tileOf(item);
    if (!tile)
      continue;
    const int i = tableIndexOfTile(tile, fill, _HashTable);
    ZULIPLMListFrameObject *object = i >= 1 && i <= n ? (*_Liste)[i] : nullptr;
    if (GetRowNumberOfObject(i) < 1 || !object)
      continue;
    // The first status that holds decides: an excluded object that is also
    // new counts as excluded.
    int category = 0;
    if (object->GetExclusionStatus(0, 0))
      category = StatusExcluded;
    else if (object->IsFlagged(0, 0))
      category = StatusFlagged;
    else if (object->IsNew(0))
      category = StatusNew;
    else if (object->GetModificationStatus(0))
      category = StatusModified;
    if (category != 0 && category == status)
      chosen.Append(item);
  }
  const int flag = TileSelect;
  _TreeViewFrame->SetSelection(chosen, TileSelectionMode, flag);
}

void ZULPLMListFrm::UpdateSelectRowsList() {
  // Row numbers give way to the widget's selection; an object without a row
  // stays selected until a row is selected.
  bool kept = false;
  {
    std::vector<int> stay;
    for (int e : _SelectedRows.Items())
      if (e < 0 && GetRowNumberOfObject(-e) == 0)
        stay.push_back(e);
    kept = !stay.empty();
    _SelectedRows.RemoveAll();
    for (int e : stay)
      _SelectedRows.Append(e);
  }
  --_PendingTileSelections;

  bool appended = false;
  auto append = [&](int r) {
    if (r <= 0)
      return;
    if (!appended && kept)
      _SelectedRows.RemoveAll();
    appended = true;
    _SelectedRows.Append(r);
  };

  if (_TreeViewFrame) {
    ZULListValZULBaseUnknown_var tiles;
    _TreeViewFrame->GetSelection(tiles, TileSelectionMode);
    const unsigned long fill = _TileNotesFill();
    std::vector<ZULBaseUnknown_var> &selected = tiles.Items();
    _SelectedRows.Reserve(static_cast<int>(selected.size()));
    // The tiles are read and given back from the last one, which the view
    // took a reference on last: the last ones are still at hand. A tile
    // whose note tells nothing is kept for the pass in order, which asks
    // the table about it.
    constexpr int Unnoted = -1;
    std::vector<int> rows(selected.size(), 0);
    for (size_t k = selected.size(); k-- > 0;) {
      if (k >= TilesAhead)
        if (const ZULBaseUnknown *earlier = selected[k - TilesAhead].get())
          ZULPLMUIListObject::PrefetchHead(earlier);
      if (!selected[k])
        continue;
      int noted = 0;
      const ZULPLMUIListObject *tile = ZULPLMUIListObject::AsTile(selected[k].get());
      if (tile && tile->NotedTableIndex(fill, noted) && noted >= 0) {
        rows[k] = GetRowNumberOfObject(noted);
        selected[k] = ZULBaseUnknown_var();
      } else {
        rows[k] = Unnoted;
      }
    }
    for (size_t k = 0; k < selected.size(); ++k) {
      if (rows[k] != Unnoted) {
        append(rows[k]);
        continue;
      }
      if (ZULPLMUIListObject *tile = tileOf(selected[k]))
        append(GetRowNumberOfObject(tableIndexOfTile(tile, fill, _HashTable)));
      selected[k] = ZULBaseUnknown_var();
    }
    return;
  }
  if (!_View || !_ViewController)
    return;
  const bool ascending = ZULGetEnv("PLM_LogInfo") != nullptr;
  // Read in place; nothing below changes the selection.
  const ZULListValZULBaseUnknown_var &selection = _ViewController->Selection();
  // Without a table the objects' indexes are their places in the list, read
  // once for the whole selection.
  ZULPointerHashMap placeOfComponent;
  if (!_HashTable && _Liste) {
    placeOfComponent.Reserve(static_cast<size_t>(_Liste->Size()));
    for (int i = 1; i <= _Liste->Size(); ++i)
      if (ZULIPLMListFrameObject *o = (*_Liste)[i])
        placeOfComponent.InsertIfAbsent(keyOf(o->GetComponent()), i);
  }
  _SelectedRows.Reserve(selection.Size());
  // The model noted each row's table index when the row was added; a row
  // is recognised by its item alone, without reading the node or probing
  // the table. The selection mostly runs down the rows (select all does), so
  // the row after the last one found is tried first.
  ZULPLMListFrameViewModel *const model = _HashTable ? _ViewModel : nullptr;
  ZULPLMDisplayRow lastRow;
  for (const ZULBaseUnknown_var &item : selection.Items()) {
    if (model) {
      ZULPLMDisplayRow row = lastRow.Next();
      int known = model->GetKnownObjectIndex(row, item.get(), _HashTable);
      if (known < 0) {
        row = model->GetRowOfItem(item);
        known = row ? model->GetKnownObjectIndex(row, item.get(), _HashTable) : -1;
      }
      if (known >= 0) {
        lastRow = row;
        append(GetRowNumberOfObject(known));
        continue;
      }
    }
    ZULPLMListFrameViewNode *node = nodeOf(item);
    if (!node)
      continue;
    int i = 0;
    ZULBaseUnknown *component = node->GetComponent();
    if (_HashTable) {
      i = indexInTable(component, _HashTable);
    } else if (const ZULPointerHashMap::Value *place =
                   component ? placeOfComponent.Find(keyOf(component->GetImpl(0))) : nullptr) {
      // The list is searched for the implementation behind the component,
      // as the object services look an object up in a list.
      i = static_cast<int>(*place);
    }
    append(GetRowNumberOfObject(i));
  }
  // The ascending record is the one that row-by-row insertion makes: the
  // appended rows are all the record holds, and a row appears once.
  if (ascending && appended) {
    std::vector<int> rows = _SelectedRows.Items();
    std::sort(rows.begin(), rows.end());
    _SelectedRows.RemoveAll();
    for (int r : rows)
      _SelectedRows.Append(r);
  }
}

void ZULPLMListFrm::OnRowSelected(const char *, void *, ZULNotification *, void *, int) {
  _OnRowSelected();
}

void ZULPLMListFrm::_OnRowSelected() {
  // Read in place: the components are all taken before any hook runs, so a
  // hook that changes the selection cannot pull the list from under us.
  const ZULListValZULBaseUnknown_var &selection =
      _ViewController ? _ViewController->Selection() : NoSelection;
  ZULListPtrZULBaseUnknown components;
  components.Reserve(selection.Size());
  // A big selection's nodes lie beyond every cache: a later one is asked
  // for while this one is read.
  const std::vector<ZULBaseUnknown_var> &items = selection.Items();
  constexpr size_t Ahead = 16;
  for (size_t k = 0; k < items.size(); ++k) {
    if (k + Ahead < items.size())
      ZULPrefetch(items[k + Ahead].get());
    const ZULBaseUnknown_var &item = items[k];
    ZULPLMListFrameViewNode *node = nodeOf(item);
    if (ZULBaseUnknown *component = node ? node->GetComponent() : nullptr)
      components.Append(component);
  }
  if (components.Size() > 0)
    DisplayPreview(components[1]);
  HighlightSelection(components);
  UpdateSelectRowsList();
  UpdateCommandAndContextualMenuAvailability(1);
}

void ZULPLMListFrm::OnRowActivated(const char *, void *, ZULNotification *, void *, int) {
  if (!_View)
    return;
  const ZULString column = _View->GetColumnUnderMouse();
  if (column == ZULPLMColumnSeverity || column == ZULPLMColumnName) {
    const int toggle = 0;
    ZoomSelectedObjects(toggle);
  } else if (column == ZULPLMColumnModification) {
    OnExclude2();
  } else if (column == ZULPLMColumnMaturity) {
    OnMaturity(nullptr, nullptr, nullptr);
  } else if (column == ZULPLMColumnVersion) {
    // Nonzero is yes, as the menu reads the same predicate.
    if (isNewMajorVersionAvailable())
      OnVersionIntentB(0);
  }
}

void ZULPLMListFrm::OnRowRightClicked(const char *, void *, ZULNotification *, void *, int) {
  if (_View)
    _ColumnBeforeRightClick = _View->GetColumnUnderMouse();
  const int allCommands = 0;
  CreateMultiListContextualMenu(allCommands);
  UpdateCommandAndContextualMenuAvailability(2);
}

ZULString ZULPLMListFrm::GetColumnActivatedBeforeRightClick() { return _ColumnBeforeRightClick; }
