// Building the list widgets and filling them: which objects get rows, in
// which order, under which labels.

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameRowTable.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameTileIndex.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZUL2DViewer.h"
#include "ZULColumnModel.h"
#include "ZULDisplayControls.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULIViewModel.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameFilterDlg.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"
#include "ZULPrefetch.h"
#include "ZULSystemServices.h"

#include <cassert>
#include <cstdio>
#include <string>

namespace {

// Style values of the list widgets.
constexpr int TableFrameStyle = 0x40001;
constexpr int TableViewerStyle = 0x80000;
constexpr int TableViewStyle = 49154;

// Levels from which a behaviour switches.
constexpr int LevelReportingUnmodified = 13230;
constexpr int LevelWithoutTilePadding = 14330;

// Answers of IsDisplayed.
constexpr int DisplayedAsRow = 2;
constexpr int DisplayedUnderConditions = 1;
constexpr int DisplayedUnderConditionsToo = -2;

// Tile mode given to the tile view at the first fill.
constexpr int FirstFillTileMode = 3;

/// Row number of a padded tile row: blanks keep short numbers aligned in the
/// tiles of older levels.
ZULUnicodeString paddedNumber(int number) {
  if (number < 10)
    return ZULUnicodeString("  " + std::to_string(number) + " ");
  if (number < 100)
    return ZULUnicodeString(std::to_string(number) + " ");
  return ZULUnicodeString::BuildFromNum(number);
}

int rowState(const ZULRawCollint &low, const ZULRawCollint &high, int index) {
  return low[index] + 2 * high[index];
}

} // namespace

// The record holds fill rows so that the selection survives a fill: once
// the rows are made again, each one follows the object it designated.
void ZULPLMListFrm::_RemapSelectedRows(const std::vector<int> &objects) {
  ZULPLMListFrameSelectionRecord(_RowObjects, _Liste ? _Liste->Size() : 0)
      .Remap(_SelectedRows, objects, [this](int i) { return GetRowNumberOfObject(i); });
}

void ZULPLMListFrm::CreateListFrame(ZULDialog *parent, ZULDialog *&frame, int width, int height,
                                    const char *name) {
  auto *tableFrame = new ZULDlgFrame(parent, ZULString("PropagateTableFrame"), TableFrameStyle);
  auto *viewer = new ZUL2DViewer(tableFrame, ZULString("PropagateTableViewer"), TableViewerStyle,
                                 width, height, 0);
  viewer->SetGridConstraints(0, 0, 1, 1, ZULDlgGridAttachAll);
  tableFrame->SetGridRowResizable(0, 1);
  tableFrame->SetGridColumnResizable(0, 1);
  viewer->SetBackgroundColor(1.0f, 1.0f, 1.0f, 1);

  // Building the list a second time replaces the model and the controller.
  // The first view is left without either, and the frame stops listening to
  // the first controller, so that a gesture on the first view reaches
  // neither the frame nor a released controller; then the references on
  // the first ones are given back. The first view is reached through its
  // controller, which forgets it when the view is gone.
  if (_ViewController) {
    RemoveCallbacksOn(_ViewController, nullptr);
    if (ZULViewBase *firstView = _ViewController->GetView()) {
      firstView->SetModel(ZULIViewModel_var());
      firstView->SetController(ZULIViewController_var());
    }
  }
  ZULRelease(_ViewModel);
  ZULRelease(_ViewController);
  _View = new ZULPLMListFrameView(viewer->GetVizViewer(), ZULString("PropagateTableView"),
                                  TableViewStyle, name);
  _ViewModel = new ZULPLMListFrameViewModel(name, _HashTable);
  _ViewController = new ZULPLMListFrameViewController(_View);
  _View->ZULViewBase::Update();
  ZULPLMListFrameViewController::SubscribeToRowSelected(
      _ViewController, this, static_cast<ZULSubscriberMethod>(&ZULPLMListFrm::OnRowSelected),
      nullptr);
  ZULPLMListFrameViewController::SubscribeToRowActivated(
      _ViewController, this, static_cast<ZULSubscriberMethod>(&ZULPLMListFrm::OnRowActivated),
      nullptr);
  ZULPLMListFrameViewController::SubscribeToRowRightClicked(
      _ViewController, this, static_cast<ZULSubscriberMethod>(&ZULPLMListFrm::OnRowRightClicked),
      nullptr);
  frame = tableFrame;
}

void ZULPLMListFrm::DefineMultiListProperties() {
  // A stored column list may name a column twice or name no column at all:
  // each column is shown once, at its first place, and only a real column.
  // The titles go by position, so a skipped position skips its title too.
  bool given[ZULPLMColumnCount] = {};
  auto shown = [&given](int x) {
    if (x < 0 || x >= ZULPLMColumnCount || given[x])
      return false;
    given[x] = true;
    return true;
  };
  if (_TreeViewFrame) {
    ZULListValZULString ids, extraIds;
    ZULListValZULUnicodeString titles;
    for (int p = 1; p <= _VisibleColumns.Size() && p <= ZULPLMColumnCount; ++p) {
      if (!shown(_VisibleColumns[p]))
        continue;
      ids.Append(ZULPLMColumnId(_VisibleColumns[p]));
      titles.Append(_ColumnTitles[p - 1]);
    }
    for (int p = 1; p <= _ExtraColumns.Size(); ++p)
      extraIds.Append(ZULPLMColumnId(_ExtraColumns[p]));
    _TreeViewFrame->SetColumns(ids, titles, extraIds);
    return;
  }
  if (!_View)
    return;
  auto *columns = new ZULColumnModel;
  const ZULBaseUnknown_var held = ZULBaseUnknown_var::Adopt(columns);
  for (int p = 1; p <= _VisibleColumns.Size() && p <= ZULPLMColumnCount; ++p) {
    int x = _VisibleColumns[p];
    if (shown(x))
      columns->AddColumn(ZULPLMColumnId(x), _ColumnTitles[p - 1], _ColumnWidths[x]);
  }
  _View->SetColumnModel(columns);
}

void ZULPLMListFrm::MarkChildrenAggregatedRepsAnd3DParts() {
  if (!_Liste)
    return;
  const int n = _Liste->Size();
  for (int i = 1; i <= n; ++i) {
    ZULIPLMListFrameObject *object = (*_Liste)[i];
    if (!object || !object->HasAggregatedChildren())
      continue;
    _AggregationMarks.Set(i, 2);
    const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
    for (int c = 1; children && c <= children->Size(); ++c) {
      ZULIPLMListFrameObject *child = (*children)[c];
      if (!child)
        continue;
      int j = PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(child->GetComponent(),
                                                                             _HashTable);
      if (j > 0 && _AggregationMarks[j] < 1)
        _AggregationMarks.Set(j, 1);
      children = object->GetChildren();
    }
  }
}

void ZULPLMListFrm::_TraceSaveScope() {
  // The names come from the save scope: written raw, one holding a line
  // break or a terminal escape would forge lines of the trace or drive the
  // terminal it is read on.
  std::string text;
  auto shown = [&text](const ZULUnicodeString &name) {
    text = ZULShownControls(name.ConvertToChar());
    return text.c_str();
  };
  std::printf("Dump du Save Scope\n");
  std::printf("##################\n");
  static const char *const typeLines[] = {
      "  %d - objet type = Reference\n",     "  %d - objet type = Instance\n",
      "  %d - objet type = Rep Reference\n", "  %d - objet type = Rep Instance\n",
      "  %d - objet type = Connection\n",    "  %d - objet type = Port\n"};
  for (int i = 1; i <= _Liste->Size(); ++i) {
    ZULIPLMListFrameObject *object = (*_Liste)[i];
    if (!object)
      continue;
    if (const ZULUnicodeString *name = object->GetName())
      std::printf("%d - object name = %s\n", i, shown(*name));
    if (ZULBaseUnknown *component = object->GetComponent())
      std::printf("%d - object IsA = %s\n", i, component->IsA());
    int type = object->GetType();
    if (type >= 0 && type <= 5)
      std::printf(typeLines[type], i);
    if (object->IsSavedAsNew())
      std::printf("     object saved as new\n");
    else if (object->IsSavedAsNewBranch())
      std::printf("     object saved as new branch\n");
    const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
    if (children && children->Size() > 0) {
      std::printf("  %d - liste Children\n", i);
      for (int c = 1; c <= children->Size(); ++c) {
        ZULIPLMListFrameObject *child = (*children)[c];
        const ZULUnicodeString *name = child ? child->GetName() : nullptr;
        if (name)
          std::printf("    %d - Child %d: %s\n", i, c, shown(*name));
      }
    } else {
      std::printf("  %d - No child\n", i);
    }
    const ZULListPtrZULIPLMListFrameObject *instances = object->GetInstances();
    if (instances && instances->Size() > 0) {
      std::printf("  %d - liste Instances\n", i);
      for (int c = 1; c <= instances->Size(); ++c) {
        ZULIPLMListFrameObject *instance = (*instances)[c];
        const ZULUnicodeString *name = instance ? instance->GetName() : nullptr;
        if (name)
          std::printf("    %d - Instance %d: %s\n", i, c, shown(*name));
      }
    }
  }
}

long ZULPLMListFrm::FillMultiListCells(const int &mode) {
  if (!_Liste)
    return E_FAIL;
  const bool trace = ZULGetEnv("PLM_TraceSaveScope") != nullptr;
  if (trace)
    std::printf("Entree dans Fill MultiListCells avec iMode = %d\n", mode);

  int filterA = 0, filterB = 0;
  GetFilterMasks(filterA, filterB);
  if (_FilterDlg)
    _FilterDlg->RestoreFilterState();

  ZULListValZULBaseUnknown_var tiles;
  if (_ViewModel)
    _ViewModel->RemoveAllNodes();
  else if (_TreeViewFrame)
    _TreeViewFrame->SetItems(tiles);
  const std::vector<int> selected = ZULPLMListFrameSelectionRecord(_RowObjects, _Liste->Size())
                                        .RowObjectsBeforeRefill(_SelectedRows);
  _RowObjects.RemoveAll();

  const int n = _Liste->Size();
  assert(_ZoomStates.Size() >= n && _AggregationMarks.Size() >= n && _RowStateLow.Size() >= n &&
         _RowStateHigh.Size() >= n && "Initialize sizes the per-object tables before a fill");
  const unsigned long tableGeneration = _HashTable ? _HashTable->Generation() : 0;
  _Rows->Begin(n, _HashTable, tableGeneration, _ViewModel,
               _ViewModel ? _ViewModel->GetClearCount() : 0);
  // Rows and the row table beside them grow together.
  const auto appendRow = [this](int index) {
    _RowObjects.Append(index);
    _Rows->AddRow(index, ZULPLMFillRow(_RowObjects.Size()));
  };
  // The table index of a row's object, for the hooks later asked about the
  // selected rows. The model has just looked the same component up to add
  // the row, so the table's slot is at hand.
  // When the row's AddRow added one node for the same component, the model
  // looked it up in the same table to add it: its answer is taken. A table
  // changed in between changes its generation, and the notes are dropped.
  const auto noteTableIndex = [this](int index, ZULIPLMListFrameObject *object) {
    if (!_HashTable)
      return;
    ZULBaseUnknown *component = object->GetComponent();
    const ZULPLMModelSlot slot = _Rows->SlotOfRow(ZULPLMFillRow(_RowObjects.Size()), _ViewModel,
                                                  _ViewModel ? _ViewModel->GetClearCount() : 0);
    const ZULPLMListFrameViewNode *node =
        slot ? ZULPLMListFrameViewNode::FromItem(_ViewModel->ItemOfSlot(slot)) : nullptr;
    const int known = node && node->GetComponent() == component
                          ? _ViewModel->GetIndexOfSlot(slot, _HashTable)
                          : -1;
    _Rows->NoteTableIndex(
        index, known >= 0 ? known
                          : PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(
                                component, _HashTable));
  };
  // The host's AddRow adds the row's node, or not, or several: only a row
  // that added exactly one node knows its node's slot.
  // Likewise only a row that appended exactly one tile, of the row's own
  // object, knows its tile: that tile is answered, to be noted.
  ZULPLMListFrameViewModel *const model = _ViewModel;
  const auto addRow = [&](const ZULUnicodeString &label, ZULIPLMListFrameObject *object, int state,
                          unsigned char child) -> ZULPLMUIListObject * {
    const ZULPLMModelSlot next = model ? model->NextSlot() : ZULPLMModelSlot();
    const int tilesBefore = tiles.Size();
    AddRow(label, object, state, tiles, child);
    // A host that swapped the model from inside AddRow leaves no slots.
    if (model && model == _ViewModel && model->NextSlot() == next.Next())
      _Rows->NoteSlot(ZULPLMFillRow(_RowObjects.Size()), next);
    if (!_TreeViewFrame || tiles.Size() != tilesBefore + 1)
      return nullptr;
    ZULPLMUIListObject *tile = ZULPLMUIListObject::AsTile(tiles.Items().back().get());
    return tile && tile->GetObject() == object->GetComponent() ? tile : nullptr;
  };
  const unsigned long fill = _Rows->Fill();
  int rows = 0, counted = 0, rowNumber = 0;
  bool modified = false;
  const bool rtxIn = ZULGetEnv("KWB_RTX_IN") != nullptr;
  const bool bookkeepingOnly = (mode == 2);

  if (_ZoomEnabled != 0 && mode != 0) {
    PrepareObjectList();
    MarkChildrenAggregatedRepsAnd3DParts();
    if (rtxIn && !ZULGetEnv("PLM_NoSortInPropagate"))
      SortObjectList();
  }

  for (int i = 1; i <= n; ++i)
    if (ZULIPLMListFrameObject *object = (*_Liste)[i])
      object->BeginFill();

  if (trace)
    _TraceSaveScope();

  const bool padTiles = _Level < LevelWithoutTilePadding && _TreeViewFrame && !_ImmersiveComponent;
  const bool allObjectsVisible = ZULGetEnv("WED_AllObjectVisu") != nullptr;
  _RowObjects.Reserve(n);
  _Rows->Reserve(n);
  if (_ViewModel && !bookkeepingOnly)
    _ViewModel->Reserve(n);
  else if (_TreeViewFrame && !bookkeepingOnly)
    tiles.Reserve(n);

  // Each row probes the identifier table and the model's key map at places
  // no cache holds: the probes of a few objects ahead are started early.
  // Tiles have no model to probe, but each row still reads its object and
  // probes the table for the row's note.
  constexpr int LookAhead = 8;
  const bool prefetchRows = _ViewModel && !bookkeepingOnly;
  const bool prefetchTiles = !_ViewModel && _TreeViewFrame && !bookkeepingOnly;
  for (int i = 1; i <= n; ++i) {
    if (prefetchRows && i + 2 * LookAhead <= n)
      __builtin_prefetch((*_Liste)[i + 2 * LookAhead]);
    else if (prefetchTiles && i + 2 * LookAhead <= n)
      ZULPrefetch((*_Liste)[i + 2 * LookAhead]);
    if (prefetchRows && i + LookAhead <= n)
      _ViewModel->PrefetchRowOf((*_Liste)[i + LookAhead]);
    else if ((bookkeepingOnly || prefetchTiles) && _HashTable && i + LookAhead <= n)
      if (ZULIPLMListFrameObject *later = (*_Liste)[i + LookAhead])
        _HashTable->Prefetch(later->GetComponent());
    ZULIPLMListFrameObject *object = (*_Liste)[i];
    if (!object)
      continue;
    const int type = object->GetType();
    short displayMode = _ZoomEnabled != 0 ? 1 : 0;
    if (_AggregationMarks[i] == 0 && type == ZULPLMRepresentationReference)
      displayMode = static_cast<short>(displayMode + 2);
    const int displayed = object->IsDisplayed(filterA, filterB, displayMode);

    if (displayed == DisplayedAsRow) {
      ++rows;
      ++rowNumber;
      appendRow(i);
      const ZULUnicodeString label =
          padTiles ? paddedNumber(rowNumber) : ZULUnicodeString::BuildFromNum(rowNumber);
      ZULPLMUIListObject *tile = nullptr;
      if (!bookkeepingOnly) {
        const int state = rowState(_RowStateLow, _RowStateHigh, i);
        const unsigned char topLevel = 0;
        tile = addRow(label, object, state, topLevel);
      }
      noteTableIndex(i, object);
      if (tile)
        tile->NoteTableIndex(fill, _Rows->TableIndexOf(i));
      const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
      int k = 0;
      for (int c = 1; children && c <= children->Size(); ++c) {
        ZULIPLMListFrameObject *child = (*children)[c];
        if (!child)
          continue;
        const int childDisplayed = child->IsDisplayed(filterA, filterB, _ZoomEnabled);
        const int j = PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(
            child->GetComponent(), _HashTable);
        if (j <= 0)
          continue;
        if (childDisplayed >= 0)
          ++k;
        if (child->GetModificationStatus(0) != 0)
          modified = true;
        if (childDisplayed == DisplayedUnderConditions && _ZoomStates[i] != 0) {
          appendRow(j);
          // The table gave j for this child; the note is of the object at j.
          if (j <= n && (*_Liste)[j] == child)
            _Rows->NoteTableIndex(j, j);
          if (!bookkeepingOnly) {
            const ZULUnicodeString childLabel =
                label + ZULUnicodeString("_") + ZULUnicodeString::BuildFromNum(k);
            const int state = rowState(_RowStateLow, _RowStateHigh, j);
            const unsigned char childRow = 1;
            if (ZULPLMUIListObject *childTile = addRow(childLabel, child, state, childRow))
              childTile->NoteTableIndex(fill, j);
          }
          ++rows;
        }
      }
    } else if (displayed == DisplayedUnderConditions || displayed == DisplayedUnderConditionsToo) {
      if (_AggregationMarks[i] == 0 &&
          (type == ZULPLMRepresentationReference || allObjectsVisible)) {
        ++rows;
        ++rowNumber;
        appendRow(i);
        ZULPLMUIListObject *tile = nullptr;
        if (!bookkeepingOnly) {
          const int state = rowState(_RowStateLow, _RowStateHigh, i);
          const unsigned char topLevel = 0;
          tile = addRow(ZULUnicodeString::BuildFromNum(rowNumber), object, state, topLevel);
        }
        noteTableIndex(i, object);
        if (tile)
          tile->NoteTableIndex(fill, _Rows->TableIndexOf(i));
      }
    }

    if (!bookkeepingOnly) {
      if (displayed >= 0)
        ++counted;
      if (object->GetModificationStatus(0) != 0 || object->IsNew(0) || object->IsDeleted(0))
        modified = true;
    }
  }

  // A host that added to the table or cleared it while rows were added
  // (from AddRow) leaves notes that may be stale: none is trusted.
  if (_HashTable && _HashTable->Generation() != tableGeneration)
    _Rows->DropTableNotes();
  _RemapSelectedRows(selected);

  long result = 0;
  if (tiles.Size() == 0 && _TreeViewFrame) {
    tiles.Append(ZULBaseUnknown_var::Adopt(new ZULPLMUIListObject(nullptr)));
    result = 1;
  } else {
    result = (!modified && _Level >= LevelReportingUnmodified) ? 1 : 0;
  }

  if (_TreeViewFrame) {
    int order = 0;
    ZULString column = _GetReversedColumn(order);
    if (column.empty()) {
      _TreeViewFrame->SetItems(tiles);
    } else {
      ZULListValZULBaseUnknown_var sorted;
      ZULIPLMListFrameObjectServices::SortList(1, tiles, column, order, *_Liste, _HashTable, sorted,
                                               nullptr);
      _TreeViewFrame->SetItems(sorted);
      ZULPLMListFrameTileIndex::GiveBack(sorted);
    }
    // The view holds the tiles now; the fill's own references go back here,
    // each tile asked for ahead, not in the list's end waiting on each.
    ZULPLMListFrameTileIndex::GiveBack(tiles);
    if (mode != 0) {
      const int tileMode = FirstFillTileMode;
      _TreeViewFrame->SetTileMode(tileMode);
    }
  } else if (_ViewModel) {
    _ViewModel->EndFill();
    _ViewModel->Sort(ZULString(), -1);
  }

  if (!bookkeepingOnly) {
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    ComputeStatistics(s1, s2, s3, s4, s5);
    DisplayStatistics(rows, counted, s1, s2, s3, s4, s5);
    if (_View) {
      _View->SetModel(ZULIViewModel_var(_ViewModel));
      _View->ZULViewBase::Update();
    }
    DisplayPreview(nullptr);
  }
  return result;
}

int ZULPLMListFrm::GetRowNumberOfObject(int index) const {
  return _Rows->FirstRowOf(index).Value();
}

long ZULPLMListFrm::GetColumnValue(ZULIPLMListFrameObject *object, ZULString column,
                                   ZULUnicodeString &text) {
  if (!object || !_ViewModel)
    return E_FAIL;
  if (column == ZULPLMColumnModification) {
    text = ZULUnicodeString(object->GetExclusionStatus(0, 0) != 0 ? "TRUE" : "FALSE");
    return S_OK;
  }
  ZULBaseUnknown_var node = _ViewModel->RetrieveSaveNodeHandler(object);
  if (!node)
    return E_FAIL;
  if (column == ZULPLMColumnSeverity)
    text = _ViewModel->GetIcon(node, column);
  else
    text = _ViewModel->GetLabel(node, column);
  return S_OK;
}
