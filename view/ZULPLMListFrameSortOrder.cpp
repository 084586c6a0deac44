#include "ZULPLMListFrameSortOrder.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULPLMUIListObject.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int TileMode = 1;
constexpr int NodeMode = 2;

ZULPLMListFrameViewNode *NodeOf(ZULBaseUnknown *item) {
  return ZULPLMListFrameViewNode::FromItem(item);
}
ZULPLMUIListObject *TileOf(ZULBaseUnknown *item) { return ZULPLMUIListObject::FromItem(item); }

} // namespace

ZULUnicodeString ZULSortLabelOf(const ZULBaseUnknown_var &item) {
  ZULUnicodeString text;
  if (!item)
    return text;
  if (ZULIPLMListFrameObjectServices::_Mode == TileMode) {
    if (ZULPLMUIListObject *tile = TileOf(item.get()))
      tile->GetLabel(ZULIPLMListFrameObjectServices::_ColumnName, text);
  } else if (ZULIPLMListFrameObjectServices::_Mode == NodeMode) {
    if (ZULPLMListFrameViewModel *model = ZULIPLMListFrameObjectServices::_Model)
      text = model->GetLabel(item, ZULIPLMListFrameObjectServices::_ColumnName);
  }
  return text;
}

int ZULCompareSortLabels(const ZULUnicodeString &a, const ZULUnicodeString &b) {
  if (a.empty() && b.empty())
    return 0;
  return a.SortCompare(b);
}

namespace {

int CompareLabels(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty())
    return 0;
  return ZULUnicodeString::SortCompare(a, b);
}
ZULUnicodeString LabelOf(const ZULBaseUnknown_var &item) { return ZULSortLabelOf(item); }

// One non-null input item, as the placement sees it.
struct SortRow {
  ZULBaseUnknown *Item = nullptr;
  // Node or tile behind the item (null when the item is neither).
  ZULPLMListFrameViewNode *Node = nullptr;
  ZULPLMUIListObject *Tile = nullptr;
  // 1-based position in the input items, nulls included.
  int InputPosition = 0;
  // Signed index: below 0 a top-level row, above 0 a child row, 0 a row
  // that cannot be placed.
  int Index = 0;
  // A top-level row with an object is placed, its object's children being
  // the indexes [ChildBegin, ChildEnd) of the sort's child list.
  static constexpr uint32_t NotPlaced = UINT32_MAX;
  uint32_t ChildBegin = NotPlaced;
  uint32_t ChildEnd = 0;

  bool Placeable() const { return ChildBegin != NotPlaced; }
  // The PLM component the row stands for.
  ZULBaseUnknown *Component() const {
    return Node ? Node->GetComponent() : Tile ? Tile->GetObject() : nullptr;
  }
};

// Which grouping pass admits a top-level row. The lock column puts the
// user's own locks at one end and unlocked rows at the other; the version
// columns put rows that show a version icon before (ascending) or after
// (descending) those that do not.
class Grouping {
public:
  Grouping(ZULPLMCell column, int order) : _Descending(order != 0) {
    if (column == ZULPLMCellLock) {
      _Passes = 3;
      _Icon = Icon::Lock;
    } else if (column == ZULPLMCellVersion) {
      _Passes = 2;
      _Icon = Icon::Version;
    } else if (column == ZULPLMCellMinorVersion) {
      _Passes = 2;
      _Icon = Icon::MinorVersion;
    }
  }

  int Passes() const { return _Passes; }

  /// The pass (1-based) that places `row`.
  int PassOf(const SortRow &row) const {
    if (_Passes == 1)
      return 1;
    bool empty = false, lockedByMe = false, unlocked = false;
    if (row.Node) {
      // Nodes keep icon ids: comparing them reads no name.
      const Node::IconId icon = _Icon == Icon::Lock      ? row.Node->GetLockIconId()
                                : _Icon == Icon::Version ? row.Node->GetVersionIconId()
                                                         : row.Node->GetMinorVersionIconId();
      empty = icon == 0;
      lockedByMe = icon == _LockedByMe;
      unlocked = icon == _NoLock;
    } else {
      const ZULString icon = TileIcon(row);
      empty = icon.empty();
      lockedByMe = icon == ZULPLMIconLockedByMe;
      unlocked = icon == ZULPLMIconNoLock;
    }
    if (_Icon == Icon::Lock) {
      if (!lockedByMe && !unlocked)
        return 2;
      return lockedByMe != _Descending ? 1 : 3;
    }
    return empty == _Descending ? 1 : 2;
  }

private:
  using Node = ZULPLMListFrameViewNode;
  enum class Icon { None, Lock, Version, MinorVersion };

  // A tile answers the icons through its icon of the same column.
  ZULString TileIcon(const SortRow &row) const {
    if (!row.Tile)
      return ZULString();
    const ZULString &column = _Icon == Icon::Lock      ? ZULPLMColumnLock
                              : _Icon == Icon::Version ? ZULPLMColumnVersion
                                                       : ZULPLMColumnMinorVersion;
    ZULUnicodeString icon;
    row.Tile->GetIcon(column, icon);
    return icon.ToString();
  }

  const Node::IconId _LockedByMe = Node::IconIdOf(ZULPLMIconLockedByMe);
  const Node::IconId _NoLock = Node::IconIdOf(ZULPLMIconNoLock);
  int _Passes = 1;
  Icon _Icon = Icon::None;
  bool _Descending;
};

// Component -> 1-based input position of the first row showing it; answers
// the row indexes when there is no identifier table.
using FirstPositionMap = std::unordered_map<const ZULBaseUnknown *, int>;

int IndexOf(ZULBaseUnknown *component, ZULPLMIDHashTable *table,
            const FirstPositionMap &firstPosition) {
  if (table)
    return PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, table);
  auto found = firstPosition.find(component);
  return found == firstPosition.end() ? 0 : found->second;
}

// A top-level row's place in the sort: its label's beginning packed the
// way the collating comparison reads it, so that most comparisons are two
// integer comparisons. Only labels that begin in ASCII get a packed form:
// each byte is written folded (A-Z to a-z), each run of digits as one
// number that sorts where its first digit would, by the count of its
// significant digits and then those digits; two such forms that differ
// order their labels exactly as CompareLabels does. Two equal forms of
// whole labels without capitals and without leading zeros are the same
// label; any other tie is left to CompareLabels.
struct SortKey {
  static constexpr size_t PackedBytes = 16;
  // Numbers are written after a mark that lies between the forms of "/"
  // and ":", where the digit characters would be.
  static constexpr uint64_t NumberMark = '0' + 1u;
  // A number with more significant digits than this is not packed: its
  // length would no longer fit a byte.
  static constexpr size_t LongestPackedNumber = 250;

  static SortKey Of(std::string_view text, uint32_t row) {
    SortKey key;
    key.Row = row;
    uint64_t words[2] = {0, 0};
    size_t written = 0;
    const auto put = [&](uint64_t byte) {
      if (written < PackedBytes)
        words[written / 8] |= byte << (56 - 8 * (written % 8));
      ++written;
    };
    const auto digit = [&](size_t k) { return text[k] >= '0' && text[k] <= '9'; };
    bool exact = true; // the form reads back as this very label
    size_t k = 0;
    for (; k < text.size() && written < PackedBytes; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if (c >= 0x80)
        return key;
      if (digit(k)) {
        size_t end = k, from = k;
        while (end < text.size() && digit(end))
          ++end;
        while (from < end && text[from] == '0')
          ++from;
        if (end - from > LongestPackedNumber)
          return key;
        exact = exact && from == k;
        put(NumberMark);
        // One more than the count, as below: 0 is the end of the label.
        put(end - from + 1u);
        for (size_t d = from; d < end; ++d)
          put(static_cast<unsigned char>(text[d]));
        k = end - 1;
        continue;
      }
      exact = exact && !(c >= 'A' && c <= 'Z');
      // One more than the folded byte: 0 stands for the end of the label,
      // which sorts before any byte, a zero byte included.
      put((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) + 1u);
    }
    key.High = words[0];
    key.Low = words[1];
    key.Packed = true;
    key.Whole = k == text.size() && written <= PackedBytes && exact;
    return key;
  }

  /// Ascending order of the labels, `labels` indexed by row.
  bool Before(const SortKey &other, const std::vector<std::string_view> &labels) const {
    if (Packed && other.Packed) {
      if (High != other.High)
        return High < other.High;
      if (Low != other.Low)
        return Low < other.Low;
      if (Whole && other.Whole)
        return false;
    }
    return CompareLabels(labels[Row], labels[other.Row]) < 0;
  }

  uint64_t High = 0;
  uint64_t Low = 0;
  uint32_t Row = 0;
  bool Packed = false;
  bool Whole = false;
};

// Ids of the distinct labels of the top-level rows, given as the rows are
// visited, for columns whose labels repeat a lot, as lock owners, versions,
// maturities and types do: the distinct labels are then sorted once and the
// rows counted into them. Gives up, and frees what it kept, past `limit`
// distinct labels, where that would not pay.
class DistinctLabels {
public:
  DistinctLabels(size_t rows, size_t limit) : _Limit(limit), _IdOfRow(rows, 0) {
    _Ids.reserve(std::min<size_t>(limit, 4096));
  }

  bool GaveUp() const { return _GaveUp; }

  void Note(uint32_t row, std::string_view label) {
    if (_GaveUp)
      return;
    auto [it, added] = _Ids.try_emplace(label, static_cast<uint32_t>(_Distinct.size()));
    if (added) {
      if (_Distinct.size() == _Limit) {
        _GaveUp = true;
        _Ids = {};
        _Distinct = {};
        _IdOfRow = {};
        return;
      }
      _Distinct.push_back(label);
    }
    _IdOfRow[row] = it->second;
  }

  /// `top` (rows, in input order, each noted) in the stable order of their
  /// labels.
  void Sort(std::vector<uint32_t> &top, int order) const {
    assert(!_GaveUp && "every top-level row has an id");
    // Distinct texts never compare equal: SortCompare settles a folded tie
    // on the bytes.
    std::vector<uint32_t> byLabel(_Distinct.size());
    for (uint32_t d = 0; d < byLabel.size(); ++d)
      byLabel[d] = d;
    std::sort(byLabel.begin(), byLabel.end(), [this](uint32_t a, uint32_t b) {
      return CompareLabels(_Distinct[a], _Distinct[b]) < 0;
    });
    std::vector<uint32_t> rank(_Distinct.size());
    for (uint32_t k = 0; k < byLabel.size(); ++k)
      rank[byLabel[k]] = order == 0 ? k : static_cast<uint32_t>(byLabel.size() - 1 - k);
    std::vector<uint32_t> start(_Distinct.size() + 1, 0);
    for (uint32_t r : top)
      ++start[rank[_IdOfRow[r]] + 1];
    for (size_t k = 1; k < start.size(); ++k)
      start[k] += start[k - 1];
    std::vector<uint32_t> sorted(top.size());
    for (uint32_t r : top)
      sorted[start[rank[_IdOfRow[r]]]++] = r;
    top = std::move(sorted);
  }

private:
  size_t _Limit;
  bool _GaveUp = false;
  std::unordered_map<std::string_view, uint32_t> _Ids;
  std::vector<std::string_view> _Distinct;
  std::vector<uint32_t> _IdOfRow;
};

// Packed keys in the order of (form, row), forms descending when
// `descending`, rows always ascending: a radix sort on the forms' bytes,
// most significant first, that skips the bytes a range of keys agrees on
// (labels share long beginnings) and leaves small ranges to a comparison
// sort. The order is total, so that the result is the one any sort on
// (form, row) gives. Leaves the forms of a descending sort inverted.
class PackedRadixSort {
public:
  static void Run(std::vector<SortKey> &keys, bool descending) {
    // Inverted forms sort ascending in the descending order; runs of equal
    // forms stay runs.
    if (descending)
      for (SortKey &key : keys) {
        key.High = ~key.High;
        key.Low = ~key.Low;
      }
    Sort(keys.data(), keys.size(), 0);
  }

private:
  static constexpr size_t SmallRange = 48;
  static constexpr unsigned Bytes = 16;

  static bool Before(const SortKey &a, const SortKey &b) {
    if (a.High != b.High)
      return a.High < b.High;
    if (a.Low != b.Low)
      return a.Low < b.Low;
    return a.Row < b.Row;
  }

  static unsigned ByteOf(const SortKey &key, unsigned byte) {
    const uint64_t word = byte < 8 ? key.High : key.Low;
    return static_cast<unsigned>(word >> (56 - 8 * (byte % 8))) & 0xFFu;
  }

  // The first byte, from `byte` on, on which the `n` keys at `from` differ,
  // or Bytes when their forms are all equal.
  static unsigned FirstDifferentByte(const SortKey *from, size_t n, unsigned byte) {
    uint64_t high = 0, low = 0;
    for (size_t k = 1; k < n; ++k) {
      high |= from[k].High ^ from[0].High;
      low |= from[k].Low ^ from[0].Low;
    }
    unsigned first = Bytes;
    if (high)
      first = static_cast<unsigned>(__builtin_clzll(high)) / 8;
    else if (low)
      first = 8 + static_cast<unsigned>(__builtin_clzll(low)) / 8;
    return std::max(first, byte);
  }

  // Sorts the `n` keys at `from` in place: each byte's buckets are filled
  // by swapping every key into the next free place of its own bucket, so
  // that no second buffer of the keys' size is needed.
  static void Sort(SortKey *from, size_t n, unsigned byte) {
    if (n <= SmallRange) {
      std::sort(from, from + n, Before);
      return;
    }
    byte = FirstDifferentByte(from, n, byte);
    if (byte == Bytes) {
      // Equal forms: the rows alone decide.
      std::sort(from, from + n, [](const SortKey &a, const SortKey &b) { return a.Row < b.Row; });
      return;
    }
    size_t start[257] = {};
    for (size_t k = 0; k < n; ++k)
      ++start[ByteOf(from[k], byte) + 1];
    for (unsigned d = 1; d <= 256; ++d)
      start[d] += start[d - 1];
    size_t next[256];
    std::copy(start, start + 256, next);
    for (unsigned d = 0; d < 256; ++d) {
      while (next[d] < start[d + 1]) {
        SortKey &key = from[next[d]];
        const unsigned home = ByteOf(key, byte);
        if (home == d)
          ++next[d];
        else
          std::swap(key, from[next[home]++]);
      }
    }
    for (unsigned d = 0; d < 256; ++d) {
      const size_t count = start[d + 1] - start[d];
      if (count > 1)
        Sort(from + start[d], count, byte + 1);
    }
  }
};

// `keys` (one per top-level row) in the order of their labels, equal labels
// in row order; `top` receives the rows in that order.
void SortByKeys(std::vector<SortKey> &keys, const std::vector<std::string_view> &labels,
                int order, std::vector<uint32_t> &top) {
  const bool allPacked =
      std::all_of(keys.begin(), keys.end(), [](const SortKey &k) { return k.Packed; });
  if (allPacked) {
    // Packed forms that differ order their labels: sort on the forms and
    // the row alone, then settle each run of equal forms on the labels.
    PackedRadixSort::Run(keys, order != 0);
    for (size_t begin = 0; begin < keys.size();) {
      size_t end = begin + 1;
      bool whole = keys[begin].Whole;
      while (end < keys.size() && keys[end].High == keys[begin].High &&
             keys[end].Low == keys[begin].Low) {
        whole = whole && keys[end].Whole;
        ++end;
      }
      // A run is in row order: a stable sort on the labels keeps it for
      // equal labels.
      if (end - begin > 1 && !whole)
        std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(begin),
                         keys.begin() + static_cast<std::ptrdiff_t>(end),
                         [&labels, order](const SortKey &a, const SortKey &b) {
                           return order == 0 ? CompareLabels(labels[a.Row], labels[b.Row]) < 0
                                             : CompareLabels(labels[b.Row], labels[a.Row]) < 0;
                         });
      begin = end;
    }
  } else if (order == 0) {
    // Equal labels keep their input order through the row, so that an
    // unstable sort gives the stable order.
    std::sort(keys.begin(), keys.end(), [&labels](const SortKey &a, const SortKey &b) {
      return a.Before(b, labels) || (!b.Before(a, labels) && a.Row < b.Row);
    });
  } else {
    std::sort(keys.begin(), keys.end(), [&labels](const SortKey &a, const SortKey &b) {
      return b.Before(a, labels) || (!a.Before(b, labels) && a.Row < b.Row);
    });
  }
  top.resize(keys.size());
  for (size_t k = 0; k < keys.size(); ++k)
    top[k] = keys[k].Row;
}

// Signed index of a child row -> the row placed for it. Indexes are the
// identifier table's (1 to the scope's size) or input positions, so a
// plain array serves unless an index is far beyond the number of rows.
class ChildRows {
public:
  static constexpr uint32_t None = UINT32_MAX;

  /// No child rows: every index finds None.
  ChildRows() = default;
  explicit ChildRows(const std::vector<SortRow> &rows) {
    int highest = 0;
    for (const SortRow &row : rows)
      highest = std::max(highest, row.Index);
    if (static_cast<size_t>(highest) <= 2 * rows.size() + 64)
      _Dense.assign(static_cast<size_t>(highest) + 1, None);
    else
      _Sparse.reserve(rows.size());
    _UseDense = !_Dense.empty();
  }

  /// The entry of `index` (> 0), None until set.
  uint32_t &Slot(int index) {
    assert(index > 0 && "only child rows have a slot");
    if (_UseDense) {
      assert(static_cast<size_t>(index) < _Dense.size() && "the dense table covers every index");
      return _Dense[static_cast<size_t>(index)];
    }
    return _Sparse.emplace(index, None).first->second;
  }

  /// The row placed for `index` (> 0), or None.
  uint32_t Find(int index) const {
    if (_UseDense)
      return static_cast<size_t>(index) < _Dense.size() ? _Dense[static_cast<size_t>(index)] : None;
    auto found = _Sparse.find(index);
    return found == _Sparse.end() ? None : found->second;
  }

private:
  bool _UseDense = false;
  std::vector<uint32_t> _Dense;
  std::unordered_map<int, uint32_t> _Sparse;
};

} // namespace

namespace {

// Nodes freed by one fill are handed out again by the next in no useful
// order, so the visit asks for each row's item this many rows ahead, and,
// once the item is there, for its object and the table slots of the
// object's children.
constexpr size_t Ahead = 16;

// Null items are set aside: they compare equal to everything, which no
// sort can honour, and no null item is ever placed.
std::vector<SortRow> NonNullRows(const std::vector<ZULBaseUnknown_var> &input) {
  std::vector<SortRow> rows;
  rows.reserve(input.size());
  for (size_t k = 0; k < input.size(); ++k) {
    if (!input[k])
      continue;
    SortRow row;
    row.Item = input[k].get();
    row.InputPosition = static_cast<int>(k + 1);
    rows.push_back(row);
  }
  return rows;
}

// One run of the sort, its steps in the order they run: visit every row
// once (its index, its label if it is a top-level row, its children's
// indexes), order the top-level rows, pick the child row each index
// places, place the two levels, then what they could not place. Every
// result goes by row, whatever the visit order, so that ties keep the input
// order.
class SortRun {
public:
  SortRun(int mode, const ZULListValZULBaseUnknown_var &items, const ZULString &column, int order,
          const ZULListPtrZULIPLMListFrameObject &objects, ZULPLMIDHashTable *table,
          ZULPLMListFrameViewModel *model)
      : _Mode(mode), _Order(order), _Input(items.Items()), _Objects(objects), _Table(table),
        _Model(model),
        // Rows of the module's own model are read straight from their nodes
        // and from the indexes the model found when it was filled; a derived
        // model answers through its GetLabel.
        _OwnModel(mode == NodeMode && model &&
                  model->HasShortcut(ZULPLMListFrameViewModel::ShortcutRows) &&
                  model->HasShortcut(ZULPLMListFrameViewModel::ShortcutLabels)),
        _Rows(NonNullRows(_Input)), _Labels(_Rows.size()),
        _Cell(ZULPLMCellOf(ZULIPLMListFrameObjectServices::_ColumnName)),
        _SingleRevision(_Cell == ZULPLMCellVersion &&
                        ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0)),
        _ByName(_OwnModel && _Cell == ZULPLMCellName), _Grouping(ZULPLMCellOf(column), order),
        _Distinct(_Rows.size(), std::max<size_t>(64, _Rows.size() / 16)),
        _HasObject(_Rows.size(), 0) {
    // The model's own rows are visited in the order they were made, their
    // order in memory: after a first sort their display order jumps about
    // the nodes.
    if (_OwnModel && model->GetRowsInFillOrder(items, table, _RowOfFill, _IndexOfRow))
      assert(_Rows.size() == _Input.size() && "a model's rows are never null");
    if (_Grouping.Passes() > 1)
      _Pass.resize(_Rows.size());
  }

  std::vector<int> Positions() {
    if (!_Table)
      MapFirstPositions();
    VisitRows();
    SortTopLevel();
    // Without a child row, no index has a row to place: the two passes
    // over the rows that would find none are spared.
    ChildRows firstChild = _ChildRowsSeen ? ChildRows(_Rows) : ChildRows();
    if (_ChildRowsSeen)
      ChooseFirstChildren(firstChild);
    GroupByPass();
    std::vector<int> positions;
    positions.reserve(_Rows.size());
    std::vector<uint8_t> placed = PlaceTwoLevels(firstChild, positions);
    AppendUnplaced(placed, positions);
    return positions;
  }

private:
  void Identify(SortRow &row) const {
    // The model's own rows are nodes it made itself: nothing to ask.
    if (_RowOfFill) {
      assert(NodeOf(row.Item) == row.Item && "a model's own row is a node");
      row.Node = static_cast<ZULPLMListFrameViewNode *>(row.Item);
    } else if (_Mode == NodeMode)
      row.Node = NodeOf(row.Item);
    else if (_Mode == TileMode)
      row.Tile = TileOf(row.Item);
  }

  // Without a table, a row's index is the first input position showing its
  // component.
  void MapFirstPositions() {
    _FirstPosition.reserve(_Rows.size());
    for (SortRow &row : _Rows) {
      Identify(row);
      if (row.Node || row.Tile)
        _FirstPosition.emplace(row.Component(), row.InputPosition);
    }
  }

  // The label of row `r`, read once. Nearly every label is a text the row
  // or its object keeps whole, viewed in place; a copy is kept only for the
  // labels made up on the way, in a store that never moves them. A label
  // not read yet is the view without data.
  std::string_view LabelOfRow(uint32_t r) {
    assert(r < _Rows.size() && "a label is read for one of the rows");
    if (!_Labels[r].data()) {
      std::string_view label;
      if (_OwnModel && _Rows[r].Node) {
        if (!_Rows[r].Node->CellLabelInPlace(_Cell, _SingleRevision, label)) {
          const ZULUnicodeString *made = _Rows[r].Node->CellLabel(_Cell, _SingleRevision, _Scratch);
          label = !made ? std::string_view() : made == &_Scratch ? KeepMadeUpLabel()
                                                                 : std::string_view(made->Str());
        }
      } else {
        _Owned.push_back(LabelOf(_Input[static_cast<size_t>(_Rows[r].InputPosition - 1)]));
        label = _Owned.back().Str();
      }
      _Labels[r] = label.data() ? label : std::string_view("");
    }
    return _Labels[r];
  }

  // Labels made up on the way repeat as much as the column's texts do (a
  // comment's first line): equal ones share one copy, which spares a
  // million texts made and freed, until so many differ that looking for an
  // equal one no longer pays.
  std::string_view KeepMadeUpLabel() {
    const bool sharing = _Shared.size() < MaxSharedLabels;
    if (sharing) {
      auto found = _Shared.find(std::string_view(_Scratch.Str()));
      if (found != _Shared.end())
        return *found;
    }
    _Owned.push_back(std::move(_Scratch));
    _Scratch = ZULUnicodeString();
    const std::string_view kept = _Owned.back().Str();
    if (sharing)
      _Shared.insert(kept);
    return kept;
  }

  // A visit out of row order reaches each row's entries at random: they
  // are asked for twice as far ahead as the item they name.
  void PrefetchRow(uint32_t r) const {
    __builtin_prefetch(&_Rows[r], 1);
    __builtin_prefetch(&_Labels[r], 1);
    if (_IndexOfRow)
      __builtin_prefetch(&(*_IndexOfRow)[r]);
  }
  void PrefetchItem(uint32_t r) const {
    const char *item = reinterpret_cast<const char *>(_Rows[r].Item);
    __builtin_prefetch(item);
    __builtin_prefetch(item + 64);
  }
  // Identifies the row on the way: its visit then finds the node known.
  void PrefetchObject(uint32_t r) {
    SortRow &row = _Rows[r];
    if (!row.Node)
      Identify(row);
    ZULPLMListFrameViewNode *node = row.Node;
    ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
    if (!object)
      return;
    __builtin_prefetch(object);
    if (_Table && _ChildRowsSeen && node->IsNamePrefixEmpty())
      if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
        for (ZULIPLMListFrameObject *child : children->Items())
          if (child)
            _Table->Prefetch(child->GetComponent());
  }
  // A name is its object's own text, kept apart from the object: asked for
  // once the object has arrived.
  void PrefetchName(uint32_t r) const {
    ZULPLMListFrameViewNode *node = _Rows[r].Node ? _Rows[r].Node : NodeOf(_Rows[r].Item);
    ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
    if (object && node->IsNamePrefixEmpty())
      if (const ZULUnicodeString *name = object->GetName())
        __builtin_prefetch(name->Str().data());
  }

  template <class Visit> void ForEachRow(Visit &&visit) {
    if (!_RowOfFill) {
      for (uint32_t r = 0; r < _Rows.size(); ++r) {
        if (r + Ahead < _Rows.size())
          PrefetchItem(static_cast<uint32_t>(r + Ahead));
        visit(r);
      }
      return;
    }
    const std::vector<int> &fillOrder = *_RowOfFill;
    const auto rowAt = [&fillOrder](size_t f) { return static_cast<uint32_t>(fillOrder[f] - 1); };
    for (size_t f = 0; f < fillOrder.size(); ++f) {
      if (f + 2 * Ahead < fillOrder.size())
        PrefetchRow(rowAt(f + 2 * Ahead));
      if (f + Ahead < fillOrder.size())
        PrefetchItem(rowAt(f + Ahead));
      if (f + Ahead / 2 < fillOrder.size())
        PrefetchObject(rowAt(f + Ahead / 2));
      if (_ByName && f + Ahead / 4 < fillOrder.size())
        PrefetchName(rowAt(f + Ahead / 4));
      visit(rowAt(f));
    }
  }

  // The table indexes of the children of a top-level row's object, kept in
  // the sort's child list.
  void LookUpChildren(SortRow &row, ZULIPLMListFrameObject *object) {
    row.ChildBegin = static_cast<uint32_t>(_ChildIndexes.size());
    if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren()) {
      for (ZULIPLMListFrameObject *child : children->Items()) {
        if (!child)
          continue;
        const int k = IndexOf(child->GetComponent(), _Table, _FirstPosition);
        if (k > 0)
          _ChildIndexes.push_back(k);
      }
    }
    row.ChildEnd = static_cast<uint32_t>(_ChildIndexes.size());
  }

  // The row's signed index; its object when it is a top-level row with one.
  ZULIPLMListFrameObject *IndexRow(uint32_t r) {
    SortRow &row = _Rows[r];
    if (row.Node) {
      int k = -1;
      if (_IndexOfRow)
        k = (*_IndexOfRow)[r];
      else if (_OwnModel && _Table)
        k = _Model->GetKnownObjectIndex(row.InputPosition, row.Item, _Table);
      if (k < 0)
        k = IndexOf(row.Component(), _Table, _FirstPosition);
      row.Index = row.Node->IsNamePrefixEmpty() ? -k : k;
      return row.Index < 0 ? row.Node->GetListFrameObject() : nullptr;
    }
    if (row.Tile) {
      const int k =
          PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(row.Component(), _Table);
      ZULIPLMListFrameObject *object = k > 0 ? _Objects[k] : nullptr;
      row.Index = object && object->GetType() == ZULPLMProductReference ? -k : k;
      return row.Index < 0 ? object : nullptr;
    }
    return nullptr;
  }

  // Only the order of the top-level rows shows in the result: a child row
  // is placed where its parent names it. The labels of those rows are read
  // as the rows are visited, counted while they are few, keyed once they
  // turn out too many to count: the rows visited until then are keyed
  // after the visit, which any order of the keys allows.
  void NoteTopLevelLabel(uint32_t r) {
    const std::string_view label = LabelOfRow(r);
    if (!_Distinct.GaveUp()) {
      _Distinct.Note(r, label);
      _NotKeyed.push_back(r);
      if (_Distinct.GaveUp())
        _Keys.reserve(_Rows.size());
    } else {
      _Keys.push_back(SortKey::Of(label, r));
    }
    if (!_Pass.empty())
      _Pass[r] = static_cast<uint8_t>(_Grouping.PassOf(_Rows[r]));
  }

  // The children of each top-level row are looked up in visit order, which
  // follows the scope's own order far better than the sorted one; those of
  // rows visited before the first child row only once there is one:
  // without a child row no lookup can place anything.
  void VisitRows() {
    // Only the visits before the first child row are deferred: they are
    // the first ones of the visit order, walked again once a child row
    // shows. A list of them would cost a million entries for nothing in a
    // list without child rows.
    size_t visits = 0, deferred = 0;
    ForEachRow([&](uint32_t r) {
      ++visits;
      SortRow &row = _Rows[r];
      if (_Table && !row.Node && !row.Tile)
        Identify(row);
      ZULIPLMListFrameObject *object = IndexRow(r);
      if (row.Index < 0)
        NoteTopLevelLabel(r);
      if (row.Index > 0 && !_ChildRowsSeen) {
        _ChildRowsSeen = true;
        deferred = visits - 1;
      }
      if (!object)
        return;
      row.ChildBegin = row.ChildEnd = 0;
      _HasObject[r] = 1;
      if (_ChildRowsSeen)
        LookUpChildren(row, object);
    });
    if (!_ChildRowsSeen)
      return;
    for (size_t v = 0; v < deferred; ++v) {
      const uint32_t r =
          _RowOfFill ? static_cast<uint32_t>((*_RowOfFill)[v] - 1) : static_cast<uint32_t>(v);
      if (_HasObject[r])
        LookUpChildren(_Rows[r], TopLevelObjectOf(_Rows[r]));
    }
  }

  // The object IndexRow found for a top-level row with one.
  ZULIPLMListFrameObject *TopLevelObjectOf(const SortRow &row) const {
    assert(row.Index < 0 && "only a top-level row has its object looked at");
    return row.Node ? row.Node->GetListFrameObject() : _Objects[-row.Index];
  }

  void SortTopLevel() {
    if (!_Distinct.GaveUp()) {
      _TopLevel.reserve(_NotKeyed.size());
      _NotKeyed = {};
      for (uint32_t r = 0; r < _Rows.size(); ++r)
        if (_Rows[r].Index < 0)
          _TopLevel.push_back(r);
      _Distinct.Sort(_TopLevel, _Order);
    } else {
      for (uint32_t r : _NotKeyed)
        _Keys.push_back(SortKey::Of(_Labels[r], r));
      _NotKeyed = {};
      SortByKeys(_Keys, _Labels, _Order, _TopLevel);
    }
    _Keys = {};
  }

  // Among child rows of one index, the one a full sort would put first:
  // the smallest label in the sort's direction, then the earliest input.
  // Their labels are read only to settle such a tie.
  void ChooseFirstChildren(ChildRows &firstChild) {
    for (uint32_t r = 0; r < _Rows.size(); ++r) {
      if (_Rows[r].Index <= 0)
        continue;
      uint32_t &first = firstChild.Slot(_Rows[r].Index);
      if (first == ChildRows::None) {
        first = r;
        continue;
      }
      const int c = CompareLabels(LabelOfRow(r), LabelOfRow(first));
      if (_Order == 0 ? c < 0 : c > 0)
        first = r; // rows run in input order: on equal labels the first stays
    }
  }

  // The grouping passes in one counting pass: each pass's rows, in sorted
  // order.
  void GroupByPass() {
    if (_Grouping.Passes() <= 1)
      return;
    size_t start[4] = {};
    for (uint32_t r : _TopLevel) {
      assert(_Pass[r] >= 1 && _Pass[r] <= 3 && "a top-level row has a pass");
      ++start[_Pass[r]];
    }
    for (size_t p = 1; p < std::size(start); ++p)
      start[p] += start[p - 1];
    std::vector<uint32_t> byPass(_TopLevel.size());
    for (uint32_t r : _TopLevel)
      byPass[start[_Pass[r] - 1]++] = r;
    _TopLevel = std::move(byPass);
  }

  // Each placed top-level row followed by its child rows. A list row is
  // shown once: under the first parent placed that names it. Tiles are
  // placed under every parent that names them. Answers which rows were
  // placed.
  std::vector<uint8_t> PlaceTwoLevels(const ChildRows &firstChild, std::vector<int> &positions) {
    if (!_ChildRowsSeen && _Rows.size() == _Input.size()) {
      // Without child rows every top-level row with an object is placed
      // alone, and row r is input position r + 1: the flags noted in the
      // visit place the rows without reading them again in sorted order.
      for (uint32_t r : _TopLevel)
        if (_HasObject[r])
          positions.push_back(static_cast<int>(r + 1));
      return std::move(_HasObject);
    }
    std::vector<uint8_t> placed(_Rows.size(), 0);
    for (size_t t = 0; t < _TopLevel.size(); ++t) {
      // The sorted order jumps about the rows.
      if (t + Ahead < _TopLevel.size())
        __builtin_prefetch(&_Rows[_TopLevel[t + Ahead]]);
      const uint32_t r = _TopLevel[t];
      assert(r < _Rows.size() && "a sorted row is one of the rows");
      const SortRow &row = _Rows[r];
      if (!row.Placeable())
        continue;
      positions.push_back(row.InputPosition);
      placed[r] = 1;
      for (uint32_t c = row.ChildBegin; c < row.ChildEnd; ++c) {
        const uint32_t childRow = firstChild.Find(_ChildIndexes[c]);
        if (childRow == ChildRows::None || (_Mode == NodeMode && placed[childRow]))
          continue;
        assert(childRow < _Rows.size() && "a child slot names one of the rows");
        positions.push_back(_Rows[childRow].InputPosition);
        placed[childRow] = 1;
      }
    }
    return placed;
  }

  // A sort changes the order, never what is shown: what the two levels
  // cannot place (a child of no top-level row, a row outside the table, a
  // tile without object) follows, in label order, equal labels in input
  // order. Where every row is placed this is one pass over the flags.
  void AppendUnplaced(const std::vector<uint8_t> &placed, std::vector<int> &positions) {
    std::vector<uint32_t> rest;
    for (uint32_t r = 0; r < _Rows.size(); ++r)
      if (!placed[r])
        rest.push_back(r);
    if (rest.empty())
      return;
    for (uint32_t r : rest)
      LabelOfRow(r);
    const int order = _Order;
    const std::vector<std::string_view> &labels = _Labels;
    std::stable_sort(rest.begin(), rest.end(), [&labels, order](uint32_t a, uint32_t b) {
      return order == 0 ? CompareLabels(labels[a], labels[b]) < 0
                        : CompareLabels(labels[b], labels[a]) < 0;
    });
    for (uint32_t r : rest)
      positions.push_back(_Rows[r].InputPosition);
  }

  const int _Mode;
  const int _Order;
  const std::vector<ZULBaseUnknown_var> &_Input;
  const ZULListPtrZULIPLMListFrameObject &_Objects;
  ZULPLMIDHashTable *const _Table;
  ZULPLMListFrameViewModel *const _Model;
  const bool _OwnModel;
  const std::vector<int> *_RowOfFill = nullptr;
  const std::vector<int> *_IndexOfRow = nullptr;
  std::vector<SortRow> _Rows;
  // Each row's label, once read, and the labels made up on the way.
  std::vector<std::string_view> _Labels;
  std::deque<ZULUnicodeString> _Owned;
  ZULUnicodeString _Scratch;
  static constexpr size_t MaxSharedLabels = 4096;
  std::unordered_set<std::string_view> _Shared;
  const ZULPLMCell _Cell;
  const bool _SingleRevision;
  const bool _ByName;
  const Grouping _Grouping;
  std::vector<uint8_t> _Pass;
  DistinctLabels _Distinct;
  std::vector<SortKey> _Keys;
  std::vector<uint32_t> _NotKeyed;
  FirstPositionMap _FirstPosition;
  std::vector<int> _ChildIndexes;
  std::vector<uint8_t> _HasObject;
  bool _ChildRowsSeen = false;
  std::vector<uint32_t> _TopLevel;
};

// The context stays readable by callers after the sort, as it always was.
void SetSortContext(int mode, const ZULString &column, ZULPLMListFrameViewModel *model) {
  using Services = ZULIPLMListFrameObjectServices;
  if (column == ZULPLMColumnModification)
    Services::_ColumnName = ZULPLMColumnComment; // rows without a label: ordered by comment
  else if (column.empty())
    Services::_ColumnName = ZULPLMColumnSeverity;
  else
    Services::_ColumnName = column;
  Services::_Mode = mode;
  if (mode == NodeMode)
    Services::_Model = model;
}

} // namespace

std::vector<int> ZULSortPositions(int mode, const ZULListValZULBaseUnknown_var &items,
                                  const ZULString &column, int order,
                                  const ZULListPtrZULIPLMListFrameObject &objects,
                                  ZULPLMIDHashTable *table, ZULPLMListFrameViewModel *model) {
  SetSortContext(mode, column, model);
  return SortRun(mode, items, column, order, objects, table, model).Positions();
}
