/*
 * Holds the rows of the list and answers where a component, item or object index is shown. A
 * component leads through the key map to a slot, numbered in fill order, and the slot through the
 * display order to the current row; a sort changes the second step and leaves the key map alone.
 * Nodes and object indexes lie in display order in parallel lists and must change together. Fill
 * with Reserve, AddObjectToSave and then EndFill, which tells the subscribers. Until the first row
 * is added, the model shows one placeholder row.
 */
#include "ZULPLMListFrameViewModel.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIListViewModel.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameSortOrder.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTIE.h"
#include "ZULTIEDictionary.h"

#include <algorithm>
#include <cassert>

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewModel, ZULListViewModel, "ZULNull", ZULPLMListFrameFramework)

namespace {

// Cell-style codes of the list-view toolkit.
constexpr int SeverityCellStyle = 512;
constexpr int TextCellStyle = 256;

ZULPLMListFrameViewNode *NodeOf(const ZULBaseUnknown_var &item) {
  return ZULPLMListFrameViewNode::FromItem(item.get());
}

} // namespace

// The placeholder flag starts at 1; the first row added by AddObjectToSave sets it to 0.
ZULPLMListFrameViewModel::ZULPLMListFrameViewModel(const char *name, ZULPLMIDHashTable *table)
    : _Name(name), _SortOrder(0), _NothingToOperateOn(1), _HashTable(table) {}

// The key map is held by a unique pointer, so the copy gets a map of its own and the two models
// can grow apart. The spare arrays and the sort room are working space and are not taken over.
ZULPLMListFrameViewModel::ZULPLMListFrameViewModel(const ZULPLMListFrameViewModel &other)
    : ZULListViewModel(other), _Nodes(other._Nodes), _IndexList(other._IndexList),
      _Name(other._Name), _SortColumn(other._SortColumn), _SortOrder(other._SortOrder),
      _NothingToOperateOn(other._NothingToOperateOn), _HashTable(other._HashTable),
      _KeyMap(other._KeyMap ? std::make_unique<KeyMap>(*other._KeyMap) : nullptr),
      _Order(other._Order), _FirstRowOfIndex(other._FirstRowOfIndex),
      _FarIndexRows(other._FarIndexRows), _IndexGeneration(other._IndexGeneration),
      _IndexesMixed(other._IndexesMixed), _RowsWithoutIndex(other._RowsWithoutIndex) {}

// Takes over the same members as the copy constructor. The clear count goes one past the larger of
// the two counts, 3 and 5 giving 6, so that it equals neither model's earlier count.
ZULPLMListFrameViewModel &
ZULPLMListFrameViewModel::operator=(const ZULPLMListFrameViewModel &other) {
  if (this == &other)
    return *this;
  ZULListViewModel::operator=(other);
  _Nodes = other._Nodes;
  _IndexList = other._IndexList;
  _Name = other._Name;
  _SortColumn = other._SortColumn;
  _SortOrder = other._SortOrder;
  _NothingToOperateOn = other._NothingToOperateOn;
  _HashTable = other._HashTable;
  _KeyMap = other._KeyMap ? std::make_unique<KeyMap>(*other._KeyMap) : nullptr;
  _Order = other._Order;
  _FirstRowOfIndex = other._FirstRowOfIndex;
  _FarIndexRows = other._FarIndexRows;
  _IndexGeneration = other._IndexGeneration;
  _IndexesMixed = other._IndexesMixed;
  _RowsWithoutIndex = other._RowsWithoutIndex;
  // Slots given out before the copy name other rows now.
  _ClearCount = std::max(_ClearCount, other._ClearCount) + 1;
  return *this;
}

ZULPLMListFrameViewModel::~ZULPLMListFrameViewModel() = default;

ZULBaseUnknown *ZULPLMListFrameViewModel::CreateItself() { return nullptr; }

// Adds one row at the end of the display order. A null object gives E_FAIL; a component that
// already has a row gives S_OK and leaves that row as it was, new texts ignored. Objects with a
// null component share key 0, so just the first of them gets a row. Nodes, indexes and order each
// grow by one entry here, which the sort relies on.
long ZULPLMListFrameViewModel::AddObjectToSave(
    ZULIPLMListFrameObject *object, const ZULUnicodeString &severityLabel,
    const ZULString &severityIcon, const ZULString &modificationIcon,
    const ZULUnicodeString &lockLabel, const ZULString &lockIcon, const ZULString &versionIcon,
    const ZULString &minorVersionIcon, const ZULUnicodeString &collabSpace,
    const ZULUnicodeString &comment, const unsigned char &childRow) {
  if (!object)
    return E_FAIL;
  ZULBaseUnknown *component = object->GetComponent();
  const int index =
      PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, _HashTable);
  const auto key = reinterpret_cast<ZULPointerHashMap::Key>(component);
  // A sort never drops a row, so the new row's slot is also the number of
  // rows added since the last clear.
  const ZULPLMModelSlot slot = NextSlot();
  assert(slot.Value() == _Order.Size() + 1 && "one slot per row");
  if (!_KeyMap)
    _KeyMap = std::make_unique<KeyMap>();
  // One probe both refuses a second row for the component and notes it.
  if (!_KeyMap->InsertIfAbsent(key, slot.Value()))
    return S_OK;

  // The first row records the table's generation. A later row that meets another generation marks
  // the indexes as mixed, because they then come from different states of the table; the mark
  // stays through later adds and sorts.
  if (_HashTable) {
    if (_Nodes.Size() == 0)
      _IndexGeneration = _HashTable->Generation();
    else if (_HashTable->Generation() != _IndexGeneration)
      _IndexesMixed = true;
  }
  auto *node = new ZULPLMListFrameViewNode(object);
  node->SetRow(severityLabel, severityIcon, modificationIcon, lockLabel, lockIcon, versionIcon,
               minorVersionIcon, collabSpace, comment, childRow != 0);
  // The list takes over the reference the new node starts with, so no release is due here.
  _Nodes.Append(ZULBaseUnknown_var::Adopt(node));
  _IndexList.Append(index);
  // Counts the rows that cannot be found by object index; _NoteFirstRow passes over the same ones.
  if (index <= 0)
    ++_RowsWithoutIndex;
  _Order.Append();
  // A new row is shown last.
  _NoteFirstRow(index, ZULPLMDisplayRow(slot.Value()));
  // From here on the real rows replace the placeholder.
  _NothingToOperateOn = 0;
  return S_OK;
}

// A hint ahead of AddObjectToSave for the same object: it asks for the memory that the key map and
// the identifier table will probe, and changes nothing. It does read the object and its list of
// children, so those are not spared.
void ZULPLMListFrameViewModel::PrefetchRowOf(ZULIPLMListFrameObject *object) const {
  if (!object)
    return;
  ZULBaseUnknown *component = object->GetComponent();
  if (_KeyMap)
    _KeyMap->Prefetch(reinterpret_cast<ZULPointerHashMap::Key>(component));
  if (!_HashTable)
    return;
  _HashTable->Prefetch(component);
  if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
    for (ZULIPLMListFrameObject *child : children->Items())
      if (child)
        _HashTable->Prefetch(child->GetComponent());
}

// Empties the model for a new fill. The raised clear count tells slots handed out earlier from
// those of the next fill, which starts again at slot 1. The placeholder flag is left as it is: a
// model that had rows then reports 0 rows, not 1.
void ZULPLMListFrameViewModel::RemoveAllNodes() {
  ++_ClearCount;
  _Nodes.RemoveAll();
  _IndexList.RemoveAll();
  _KeyMap.reset();
  // The flat tables keep their room for the next fill.
  _Order.Clear();
  // Zero means that no row shows the index. The entries are reset and not removed, so the next
  // fill finds the vector at its full size.
  std::fill(_FirstRowOfIndex.begin(), _FirstRowOfIndex.end(), 0);
  _FarIndexRows.Clear();
  _IndexesMixed = false;
  _RowsWithoutIndex = 0;
  // Sent last, so subscribers find the model already empty.
  DispatchCallbacks(RowsChangedEvent, nullptr);
}

// `rows` counts the rows still to come: with 200 present, Reserve(50) makes room for 250. Zero or
// less does nothing.
void ZULPLMListFrameViewModel::Reserve(int rows) {
  if (rows <= 0)
    return;
  const size_t total = static_cast<size_t>(_Order.Size()) + static_cast<size_t>(rows);
  _Nodes.Reserve(static_cast<int>(total));
  _IndexList.Reserve(static_cast<int>(total));
  _Order.Reserve(total);
  if (!_KeyMap)
    _KeyMap = std::make_unique<KeyMap>();
  _KeyMap->Reserve(total);
  // One entry more than the table's size, because indexes start at 1 and entry 0 stays unused.
  if (_HashTable)
    _FirstRowOfIndex.reserve(static_cast<size_t>(_HashTable->Size()) + 1);
}

// Adding a row sends no event, so whoever fills the model calls this once after the last row;
// otherwise subscribers to the row change do not hear of the new rows.
void ZULPLMListFrameViewModel::EndFill() { DispatchCallbacks(RowsChangedEvent, nullptr); }

// Decides between the flat vector, for near indexes, and the hash map, so that one huge index does
// not blow the vector up to its size. Callers rule out zero and negative indexes first.
bool ZULPLMListFrameViewModel::_IsNearIndex(int index) const {
  // The table hands out the positions of the scope's objects, 1 to its
  // size; the slack serves tables that are still growing.
  const size_t bound = 2 * static_cast<size_t>(_HashTable ? _HashTable->Size() : 0) + 1024;
  // A table of 3000 objects puts the bound at 7024; without a table it is 1024.
  return static_cast<size_t>(index) <= bound;
}

// Keeps the first row noted for an index and ignores later ones, so rows must be noted in display
// order for the topmost to win. Both callers do so: a fill appends at the end and a sort walks the
// rows from the top. Indexes of zero or less are not noted.
void ZULPLMListFrameViewModel::_NoteFirstRow(int index, ZULPLMDisplayRow row) {
  if (index <= 0)
    return;
  // An index that went far while the table was smaller stays there.
  if (!_FarIndexRows.Empty() && _FarIndexRows.Contains(static_cast<ZULPointerHashMap::Key>(index)))
    return;
  if (!_IsNearIndex(index)) {
    _FarIndexRows.InsertIfAbsent(static_cast<ZULPointerHashMap::Key>(index), row.Value());
    return;
  }
  const auto at = static_cast<size_t>(index);
  // Index 7 needs 8 entries. The entries added in between are 0, meaning no row yet.
  if (at >= _FirstRowOfIndex.size())
    _FirstRowOfIndex.resize(at + 1, 0);
  if (_FirstRowOfIndex[at] == 0)
    _FirstRowOfIndex[at] = row.Value();
}

// Puts the rows into the order that `positions` gives: entry k holds the old 1-based position of
// the row to show at k + 1. Positions 3, 1, 2 turn rows A, B, C into C, A, B. `rows` is either
// _Nodes itself or a derived model's copy, and is empty afterwards. The first-row tables are then
// rebuilt to match.
void ZULPLMListFrameViewModel::_ReorderRows(ZULListValZULBaseUnknown_var &rows,
                                            const std::vector<int> &positions) {
  const size_t n = positions.size();
  assert(n == static_cast<size_t>(_Nodes.Size()) && static_cast<int>(n) == _Order.Size() &&
         "a sort of the model's rows shows every row once");
  // A sort that leaves every row where it was (a list sorted again in the
  // order it shows, row numbers in fill order) changes nothing of the row
  // index.
  if (&rows == &_Nodes) {
    // The shortcut is for the model's own list alone. A derived model's rows may be other items
    // than _Nodes holds, so they are taken over even when their order stays the same.
    size_t k = 0;
    while (k < n && positions[k] == static_cast<int>(k + 1))
      ++k;
    if (k == n)
      return;
  }
  std::vector<ZULBaseUnknown_var> &items = rows.Items();
  // The new order is written into the room the order before the last sort
  // left: a million rows' worth of fresh arrays per sort would be handed
  // out and faulted in page by page each time.
  std::vector<ZULBaseUnknown_var> &nodes = _SpareNodes;
  // Clearing a vector keeps its capacity, so the reserve below allocates only when the list has
  // grown since.
  nodes.clear();
  nodes.reserve(n);
  std::vector<int> &indexes = _SpareIndexes;
  indexes.clear();
  indexes.reserve(n);
  // Rewrites which row each slot is shown at, fed one old row at a time in the new display order.
  // The key map needs no change, since a component keeps its slot.
  ZULPLMListFrameDisplayOrder::Reordering order(_Order);
  // The rows are gathered in their new order from all over the old one:
  // each old row's entries are asked for some rows ahead, and the slot
  // they name, written at random, half as far ahead, once the entry naming
  // it has arrived.
  constexpr size_t Ahead = 16;
  const std::vector<int> &oldIndexes = _IndexList.Items();
  const auto rowAt = [&positions](size_t k) { return ZULPLMDisplayRow(positions[k]); };
  for (size_t k = 0; k < n; ++k) {
    if (k + Ahead < n) {
      const ZULPLMDisplayRow ahead = rowAt(k + Ahead);
      __builtin_prefetch(&items[ahead.Offset()]);
      if (ahead.Offset() < oldIndexes.size())
        __builtin_prefetch(&oldIndexes[ahead.Offset()]);
      order.Prefetch(ahead);
    }
    // Half of 16: at k = 0 the slot of the ninth row is asked for, whose own entry was requested
    // eight steps earlier once the loop is running.
    if (k + Ahead / 2 < n)
      order.PrefetchWrite(rowAt(k + Ahead / 2));
    const ZULPLMDisplayRow from = rowAt(k);
    assert(from && from.Value() <= static_cast<int>(n) && "a position names one of the rows");
    // Moving leaves a null behind and saves counting references. A position named twice would
    // therefore yield a null node, which the assertion below catches.
    nodes.push_back(std::move(items[from.Offset()]));
    assert(nodes.back() && "every row is placed once");
    indexes.push_back(_IndexList[from.Value()]);
    order.Next(from);
  }
  order.Finish();
  // Has to come before the swap: when `rows` is _Nodes, clearing it afterwards would throw away
  // the newly ordered rows.
  rows.RemoveAll();
  _Nodes.Items().swap(nodes);
  // A derived model's rows were copies: the old ones let go now.
  nodes.clear();
  // The old index array ends up in the spare one and serves the next sort.
  _IndexList.Items().swap(indexes);

  // The first rows are found anew from the top. Indexes 5, 2, 5 in display order give row 1 for
  // index 5 and row 2 for index 2.
  std::fill(_FirstRowOfIndex.begin(), _FirstRowOfIndex.end(), 0);
  _FarIndexRows.Clear();
  const std::vector<int> &indexOfRow = _IndexList.Items();
  // Nearly every index is one the table gave out, already within the
  // table of first rows: those are noted here, the rest as a fill notes
  // them.
  const size_t near = std::min(_FirstRowOfIndex.size(),
                               static_cast<size_t>(_HashTable ? _HashTable->Size() : 0) + 1);
  int *firstRow = _FirstRowOfIndex.data();
  for (size_t k = 0; k < n; ++k) {
    if (k + Ahead < n) {
      // A negative index turns into a huge unsigned value here and fails the test below.
      const auto ahead = static_cast<size_t>(indexOfRow[k + Ahead]);
      if (ahead < near)
        __builtin_prefetch(&firstRow[ahead], 1);
    }
    const int index = indexOfRow[k];
    if (index > 0 && static_cast<size_t>(index) < near) {
      if (firstRow[index] == 0)
        firstRow[index] = static_cast<int>(k + 1);
    } else {
      _NoteFirstRow(index, ZULPLMDisplayRow::AtOffset(k));
      // Noting a row may have resized the vector and moved its storage, so the pointer is fetched
      // again. The bound `near` still holds, because the vector does not shrink.
      firstRow = _FirstRowOfIndex.data();
    }
  }
}

// Two steps: the key map gives the component's slot, the display order the row where that slot now
// stands. An unknown component, or a model without a key map, gives the empty row.
ZULPLMDisplayRow
ZULPLMListFrameViewModel::GetRowOfComponent(const ZULBaseUnknown *component) const {
  if (!_KeyMap)
    return ZULPLMDisplayRow();
  const ZULPointerHashMap::Value *slot =
      _KeyMap->Find(reinterpret_cast<ZULPointerHashMap::Key>(component));
  if (!slot)
    return ZULPLMDisplayRow();
  const ZULPLMDisplayRow row = _Order.RowOfSlot(ZULPLMModelSlot(static_cast<int>(*slot)));
  assert(row && "every key has a slot");
  return row;
}

// Goes from the item to its component and on to the row, then compares the item found there with
// the one given.
ZULPLMDisplayRow ZULPLMListFrameViewModel::GetRowOfItem(const ZULBaseUnknown_var &item) const {
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (!node)
    return ZULPLMDisplayRow();
  const ZULPLMDisplayRow row = GetRowOfComponent(node->GetComponent());
  // Another model's node may show the same component: only this very item
  // is this row.
  return row && _Nodes[row.Value()].get() == item.get() ? row : ZULPLMDisplayRow();
}

// The far map is asked first, because an index filed there stays there even when the table has
// since grown enough to make it near. Where several rows share an index, the answer is the
// topmost.
ZULPLMDisplayRow ZULPLMListFrameViewModel::GetRowOfObjectIndex(int index) const {
  if (index <= 0)
    return ZULPLMDisplayRow();
  if (!_FarIndexRows.Empty())
    if (const ZULPointerHashMap::Value *row =
            _FarIndexRows.Find(static_cast<ZULPointerHashMap::Key>(index)))
      return ZULPLMDisplayRow(static_cast<int>(*row));
  const auto slot = static_cast<size_t>(index);
  return ZULPLMDisplayRow(slot < _FirstRowOfIndex.size() ? _FirstRowOfIndex[slot] : 0);
}

// The row must lie between 1 and the row count. GetObjectOfRow, by contrast, answers null for a
// row outside that range.
int ZULPLMListFrameViewModel::GetObjectIndexOfRow(ZULPLMDisplayRow row) const {
  return _IndexList[row.Value()];
}

ZULIPLMListFrameObject *ZULPLMListFrameViewModel::GetObjectOfRow(ZULPLMDisplayRow row) const {
  if (!row || row.Value() > _Nodes.Size())
    return nullptr;
  const ZULPLMListFrameViewNode *node = NodeOf(_Nodes.Items()[row.Offset()]);
  return node ? node->GetListFrameObject() : nullptr;
}

// Asks for the first two 64-byte stretches of the node without reading it, so a loop can call this
// some rows ahead.
void ZULPLMListFrameViewModel::PrefetchRow(ZULPLMDisplayRow row) const {
  if (!row || row.Value() > _Nodes.Size())
    return;
  const char *node = reinterpret_cast<const char *>(_Nodes.Items()[row.Offset()].get());
  __builtin_prefetch(node);
  __builtin_prefetch(node + 64);
}

// Reads the node to find its texts, so it pays off when PrefetchRow asked for that node some rows
// earlier.
void ZULPLMListFrameViewModel::PrefetchRowTexts(ZULPLMDisplayRow row) const {
  if (!row || row.Value() > _Nodes.Size())
    return;
  if (ZULPLMListFrameViewNode *node = NodeOf(_Nodes.Items()[row.Offset()]))
    node->PrefetchTexts();
}

// Lends out the model's own order and index list, uncopied, when `items` are exactly its rows in
// display order. The pointers follow the model: a later fill, sort or clear changes what they
// show. On false both are left untouched, so the caller tests the result first.
bool ZULPLMListFrameViewModel::GetRowsInFillOrder(const ZULListValZULBaseUnknown_var &items,
                                                  const ZULPLMIDHashTable *table,
                                                  const ZULPLMListFrameDisplayOrder *&order,
                                                  const std::vector<int> *&indexOfRow) const {
  if (!_IndexesHold(table) || items.Size() != _Nodes.Size())
    return false;
  if (&items != &_Nodes) {
    // Compares the items, never reads them: two arrays read in step.
    const std::vector<ZULBaseUnknown_var> &given = items.Items();
    const std::vector<ZULBaseUnknown_var> &own = _Nodes.Items();
    // The sizes were found equal above, so one bound serves both arrays.
    for (size_t k = 0; k < own.size(); ++k)
      if (given[k].get() != own[k].get())
        return false;
  }
  assert(static_cast<size_t>(_Order.Size()) == _Nodes.Items().size() &&
         _IndexList.Items().size() == _Nodes.Items().size() && "one entry per row");
  order = &_Order;
  indexOfRow = &_IndexList.Items();
  return true;
}

// Gives the display rows listed by slot, or null when the rows may not be read in place or the
// order does not have one entry per row.
const std::vector<int> *ZULPLMListFrameViewModel::DisplayRowsInFillOrder() const {
  const ZULListValZULBaseUnknown_var *rows = RowsInPlace();
  return rows && static_cast<size_t>(_Order.Size()) == rows->Items().size() ? &_Order.RowsBySlot()
                                                                            : nullptr;
}

void ZULPLMListFrameViewModel::UpdateModel() { Update(); }

// The node comes with an added reference that the caller has to release; null for an item that is
// not a node.
ZULPLMListFrameViewNode *ZULPLMListFrameViewModel::GetNode(const ZULBaseUnknown_var &item) const {
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (node)
    node->AddRef();
  return node;
}

// Finds the row through the component and then checks the node found there, so that an object is
// not answered with another object's row.
ZULBaseUnknown_var
ZULPLMListFrameViewModel::RetrieveSaveNodeHandler(ZULIPLMListFrameObject *object) const {
  if (!object)
    return ZULBaseUnknown_var();
  ZULBaseUnknown *component = object->GetComponent();
  // The component names the row; the identifier table's index would too,
  // but objects the table does not know all share index 0.
  const ZULPLMDisplayRow row = GetRowOfComponent(component);
  if (!row)
    return ZULBaseUnknown_var();
  ZULBaseUnknown_var item = _Nodes[row.Value()];
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (!node || node->GetComponent() != component)
    return ZULBaseUnknown_var();
  // Without a component nothing identifies the row but its object.
  if (!component && node->GetListFrameObject() != object)
    return ZULBaseUnknown_var();
  return item;
}

// Lends the node list itself. Null, while the placeholder shows or the row shortcut does not hold,
// sends the caller to GetItemCount and GetItems.
const ZULListValZULBaseUnknown_var *ZULPLMListFrameViewModel::RowsInPlace() const {
  if (_NothingToOperateOn || !HasShortcut(ShortcutRows))
    return nullptr;
  return &_Nodes;
}

int ZULPLMListFrameViewModel::GetItemCount(const ZULBaseUnknown_var &) {
  return _NothingToOperateOn ? 1 : _Nodes.Size();
}

// Fills `items` with exactly `count` entries, counting `first` from 0 and putting a null wherever
// there is no row. With 3 rows, first 2 and count 3 give row 3 and two nulls. The placeholder is a
// null item too, which is why GetLabel and GetIcon test the flag before the item.
void ZULPLMListFrameViewModel::GetItems(const ZULBaseUnknown_var &, int first, int count,
                                        ZULListValZULBaseUnknown_var &items) {
  items.RemoveAll();
  if (count <= 0)
    return;
  const int rows = _Nodes.Size();
  // Only what the rows can fill: a huge count is the caller's, not ours.
  items.Reserve(count < rows ? count : rows);
  // Computed in a wide type: first + count may lie beyond int.
  const long long end = static_cast<long long>(first) + count;
  for (long long i = first; i < end; ++i) {
    if (_NothingToOperateOn || i < 0 || i >= rows)
      items.Append(ZULBaseUnknown_var());
    else
      items.Append(_Nodes[static_cast<int>(i) + 1]);
  }
}

// The placeholder has a label in the name column alone, taken from the message catalog that the
// model's name selects. For real rows the single-revision option is looked up just for the version
// cell.
ZULUnicodeString ZULPLMListFrameViewModel::GetLabel(const ZULBaseUnknown_var &item,
                                                    const ZULString &column) {
  if (_NothingToOperateOn) {
    if (column == ZULPLMColumnName)
      return ZULMsgCatalog::BuildMessage(_Name.CastToCharPtr(), ZULPLMNothingToOperateOnKey,
                                         nullptr, 0, ZULUnicodeString());
    return ZULUnicodeString();
  }
  ZULPLMListFrameViewNode *node = NodeOf(item);
  if (!node)
    return ZULUnicodeString();
  const ZULPLMCell cell = ZULPLMCellOf(column);
  const bool singleRevision =
      cell == ZULPLMCellVersion && ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0);
  ZULUnicodeString label;
  const ZULUnicodeString *text = node->CellLabel(cell, singleRevision, label);
  if (!text)
    return ZULUnicodeString();
  // The pointer leads either to a text kept elsewhere or to `label`, when the node had to make the
  // text up there.
  return text == &label ? label : *text;
}

// Gives what GetLabel gives, but into the caller's string, whose buffer is used again from cell to
// cell. The placeholder, and a model for which the label shortcut does not hold, go through the
// base.
void ZULPLMListFrameViewModel::WriteLabel(const ZULBaseUnknown_var &item, const ZULString &column,
                                          ZULUnicodeString &label) {
  if (_NothingToOperateOn || !HasShortcut(ShortcutLabels)) {
    ZULListViewModel::WriteLabel(item, column, label);
    return;
  }
  ZULPLMListFrameViewNode *node = NodeOf(item);
  const ZULPLMCell cell = node ? ZULPLMCellOf(column) : ZULPLMCell();
  const bool singleRevision =
      cell == ZULPLMCellVersion && ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0);
  const ZULUnicodeString *text = node ? node->CellLabel(cell, singleRevision, label) : nullptr;
  if (!text)
    label.Str().clear();
  else if (text != &label)
    label.Str().assign(text->Str());
}

// The placeholder shows a warning icon in the severity column. For a row, the name icon comes from
// the object, which may have none, and the other icons from the node; a node without an object
// shows no icon.
ZULUnicodeString ZULPLMListFrameViewModel::GetIcon(const ZULBaseUnknown_var &item,
                                                   const ZULString &column) {
  const ZULPLMCell cell = ZULPLMCellOf(column);
  if (_NothingToOperateOn)
    return cell == ZULPLMCellSeverity ? ZULUnicodeString(ZULPLMIconWarning) : ZULUnicodeString();
  ZULPLMListFrameViewNode *node = NodeOf(item);
  ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
  if (!object)
    return ZULUnicodeString();

  if (cell == ZULPLMCellName) {
    const ZULUnicodeString *icon = object->GetIconName();
    return icon ? *icon : ZULUnicodeString();
  }
  return ZULUnicodeString(node->CellIcon(cell));
}

// Settles the option, the shortcuts and the columns once, so that reading a cell repeats none of
// these lookups. Later changes go unseen: a reader made while the placeholder shows stays unusable
// after a fill, so make a new one for each pass.
ZULPLMListFrameViewModel::CellReader::CellReader(const ZULPLMListFrameViewModel &model,
                                                 const std::vector<ZULString> &columns)
    : _SingleRevision(ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0) != 0),
      _Usable(!model._NothingToOperateOn && model.HasShortcut(ShortcutLabels) &&
              model.HasShortcut(ShortcutIcons)) {
  _Cells.reserve(columns.size());
  for (const ZULString &column : columns)
    _Cells.push_back(ZULPLMCellOf(column));
}

namespace {

/// One cell of `node` as the cell reader answers it; whether the label is
/// a text the row or its object keeps, rather than one made up in
/// `scratch`.
bool readCell(const ZULPLMListFrameViewNode &node, ZULIPLMListFrameObject *object, int cell,
              bool singleRevision, ZULUnicodeString &scratch, std::string_view &label,
              std::string_view &icon) {
  // The kept text is tried first, as it costs no copy. Otherwise the label may point into
  // `scratch` and holds until that string is changed.
  const bool inPlace = node.CellLabelInPlace(cell, singleRevision, label);
  if (!inPlace) {
    const ZULUnicodeString *text = node.CellLabel(cell, singleRevision, scratch);
    label = text ? std::string_view(text->Str()) : std::string_view();
  }
  if (!object) {
    icon = {};
  } else if (cell == ZULPLMCellName) {
    const ZULUnicodeString *name = object->GetIconName();
    icon = name ? std::string_view(name->Str()) : std::string_view();
  } else {
    icon = node.CellIcon(cell).Str();
  }
  return inPlace;
}

} // namespace

// `column` is the 0-based place in the list given to the constructor and is not checked. False,
// for an unusable reader or an item that is not a node, leaves the outputs untouched.
bool ZULPLMListFrameViewModel::CellReader::Read(const ZULBaseUnknown_var &item, std::size_t column,
                                                ZULUnicodeString &scratch, std::string_view &label,
                                                std::string_view &icon) const {
  const ZULPLMListFrameViewNode *node = _Usable ? NodeOf(item) : nullptr;
  if (!node)
    return false;
  const int cell = _Cells[column];
  readCell(*node, node->GetListFrameObject(), cell, _SingleRevision && cell == ZULPLMCellVersion,
           scratch, label, icon);
  return true;
}

// Reads the cells of one row in a single call. `labels` and `icons` need an entry per column, as
// does `kept` unless it is null. Labels not marked as kept may lie in _Made and are overwritten by
// the next call, so copy them before reading on. The method is const but writes _Made, so threads
// must not share a reader.
bool ZULPLMListFrameViewModel::CellReader::ReadRow(ZULBaseUnknown *item, std::string_view *labels,
                                                   std::string_view *icons, bool *kept) const {
  const ZULPLMListFrameViewNode *node = _Usable ? ZULPLMListFrameViewNode::FromItem(item) : nullptr;
  if (!node)
    return false;
  // One string per column, so that a label made up for one cell survives the reading of the next.
  // The strings are kept between rows together with their buffers.
  if (_Made.size() != _Cells.size())
    _Made.resize(_Cells.size());
  ZULIPLMListFrameObject *object = node->GetListFrameObject();
  for (size_t c = 0; c < _Cells.size(); ++c) {
    const int cell = _Cells[c];
    const bool inPlace = readCell(*node, object, cell, _SingleRevision && cell == ZULPLMCellVersion,
                                  _Made[c], labels[c], icons[c]);
    if (kept)
      kept[c] = inPlace;
  }
  return true;
}

int ZULPLMListFrameViewModel::GetStyle(const ZULBaseUnknown_var &, const ZULString &column) {
  return column == ZULPLMColumnSeverity ? SeverityCellStyle : TextCellStyle;
}

int ZULPLMListFrameViewModel::GetIconMask(const ZULBaseUnknown_var &, int, ZULUnicodeString &,
                                          int &, int &) {
  return 0;
}

// Order -1 repeats the last sort and ignores `column`: after Sort(A, 0), Sort(B, -1) sorts by A
// with order 0, and without an earlier sort it does nothing. The two events enclose the change, so
// subscribers can note the old positions at the first and read the new ones at the second.
void ZULPLMListFrameViewModel::Sort(const ZULString &column, int order) {
  if (_NothingToOperateOn)
    return;
  ZULString sortColumn = column;
  int sortOrder = order;
  if (order == -1) {
    if (_SortColumn.empty())
      return;
    sortColumn = _SortColumn;
    sortOrder = _SortOrder;
  }

  DispatchCallbacks(RowsAboutToBeSortedEvent, nullptr);
  // A derived model's rows are read through its list interface, as a view
  // would read them. This class's own interface answers exactly _Nodes:
  // those are sorted in place, without taking and giving back a reference
  // per row, which would visit every node in display order.
  const bool ownRows = HasShortcut(ShortcutRows);
  ZULListValZULBaseUnknown_var given;
  if (!ownRows)
    GetItems(ZULBaseUnknown_var(), 0, GetItemCount(ZULBaseUnknown_var()), given);
  ZULListValZULBaseUnknown_var &rows = ownRows ? _Nodes : given;
  // Made at the first sort and kept for the later ones.
  if (!_SortRoom)
    _SortRoom.reset(ZULNewSortRoom());
  // Mode 2 compares the labels of the model passed along, here this one, so the list of objects
  // stays empty.
  const std::vector<int> positions =
      ZULSortPositions(2, rows, sortColumn, sortOrder, ZULListPtrZULIPLMListFrameObject(),
                       _HashTable, this, _SortRoom.get());
  _ReorderRows(rows, positions);

  // Remembered once the rows stand in their new order; a repeated sort leaves the remembered
  // values alone.
  if (order != -1) {
    _SortColumn = sortColumn;
    _SortOrder = sortOrder;
  }
  DispatchCallbacks(RowsSortedEvent, nullptr);
  Update();
}

// The model's ZULIListViewModel: each operation goes to the model's virtual
// of the same name, so a derived model's override is the one that answers.
class TIEZULIListViewModelZULPLMListFrameViewModel : public ZULTIE<ZULIListViewModel> {
public:
  using ZULTIE::ZULTIE;

  ZULUnicodeString GetLabel(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetLabel(item, column);
  }
  ZULUnicodeString GetIcon(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetIcon(item, column);
  }
  int GetStyle(const ZULBaseUnknown_var &item, const ZULString &column) override {
    return Model()->GetStyle(item, column);
  }
  int GetItemCount(const ZULBaseUnknown_var &parent) override {
    return Model()->GetItemCount(parent);
  }
  void GetItems(const ZULBaseUnknown_var &parent, int first, int count,
                ZULListValZULBaseUnknown_var &items) override {
    Model()->GetItems(parent, first, count, items);
  }
  void Sort(const ZULString &column, int order) override { Model()->Sort(column, order); }

private:
  // The cast needs no check of its own, because the creating function below refuses any other
  // class.
  ZULPLMListFrameViewModel *Model() const { return static_cast<ZULPLMListFrameViewModel *>(_Impl); }
};

// Answers null for an object that is not a frame model, which is what makes the adapter's static
// cast valid.
ZULBaseUnknown *CreateTIEZULIListViewModelZULPLMListFrameViewModel(ZULBaseUnknown *impl) {
  if (!dynamic_cast<ZULPLMListFrameViewModel *>(impl))
    return nullptr;
  return new TIEZULIListViewModelZULPLMListFrameViewModel(impl);
}

namespace {
// Registers the creating function under the class name and the interface name while static objects
// are initialised.
const ZULTIERegistration ListViewModelTIE(ZULPLMListFrameViewModel::ClassName(),
                                          ZULIListViewModel::IID().Name,
                                          &CreateTIEZULIListViewModelZULPLMListFrameViewModel);
} // namespace
