#include "ZULIPLMListFrameObjectServices.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMNavOccurrence.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameSortOrder.h"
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
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

int ZULIPLMListFrameObjectServices::_Mode = 0;
ZULPLMListFrameViewModel *ZULIPLMListFrameObjectServices::_Model = nullptr;
ZULString ZULIPLMListFrameObjectServices::_ColumnName;

namespace {

constexpr int TileMode = 1;
constexpr int NodeMode = 2;

ZULPLMListFrameViewNode *NodeOf(ZULBaseUnknown *item) {
  return ZULPLMListFrameViewNode::FromItem(item);
}
ZULPLMUIListObject *TileOf(ZULBaseUnknown *item) { return ZULPLMUIListObject::FromItem(item); }

// The label that the current sort context compares for `item`: the tile's
// own label in tile mode, the model's label in node mode, nothing otherwise.
ZULUnicodeString LabelOf(const ZULBaseUnknown_var &item) {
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

int CompareLabels(const ZULUnicodeString &a, const ZULUnicodeString &b) {
  if (a.empty() && b.empty())
    return 0;
  return a.SortCompare(b);
}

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

  static SortKey Of(const ZULUnicodeString &label, uint32_t row) {
    SortKey key;
    key.Row = row;
    const std::string &text = label.Str();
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
  bool Before(const SortKey &other, const std::vector<const ZULUnicodeString *> &labels) const {
    if (Packed && other.Packed) {
      if (High != other.High)
        return High < other.High;
      if (Low != other.Low)
        return Low < other.Low;
      if (Whole && other.Whole)
        return false;
    }
    return CompareLabels(*labels[Row], *labels[other.Row]) < 0;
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

  void Note(uint32_t row, const ZULUnicodeString *label) {
    if (_GaveUp)
      return;
    auto [it, added] =
        _Ids.try_emplace(std::string_view(label->Str()), static_cast<uint32_t>(_Distinct.size()));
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
      return CompareLabels(*_Distinct[a], *_Distinct[b]) < 0;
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
  std::vector<const ZULUnicodeString *> _Distinct;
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
void SortByKeys(std::vector<SortKey> &keys, const std::vector<const ZULUnicodeString *> &labels,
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
                           return order == 0 ? CompareLabels(*labels[a.Row], *labels[b.Row]) < 0
                                             : CompareLabels(*labels[b.Row], *labels[a.Row]) < 0;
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

int ZULIPLMListFrameObjectServices::CompareAscending(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b) {
  if (!a || !b || !*a || !*b)
    return 0;
  return CompareLabels(LabelOf(*a), LabelOf(*b));
}

int ZULIPLMListFrameObjectServices::CompareDescending(ZULBaseUnknown_var *a,
                                                      ZULBaseUnknown_var *b) {
  return -CompareAscending(a, b);
}

std::vector<int> ZULSortPositions(int mode, const ZULListValZULBaseUnknown_var &items,
                                  const ZULString &column, int order,
                                  const ZULListPtrZULIPLMListFrameObject &objects,
                                  ZULPLMIDHashTable *table, ZULPLMListFrameViewModel *model) {
  using Services = ZULIPLMListFrameObjectServices;
  // The context stays readable by callers after the sort, as it always was.
  if (column == ZULPLMColumnModification)
    Services::_ColumnName = ZULPLMColumnComment; // rows without a label: ordered by comment
  else if (column.empty())
    Services::_ColumnName = ZULPLMColumnSeverity;
  else
    Services::_ColumnName = column;
  Services::_Mode = mode;
  if (mode == NodeMode)
    Services::_Model = model;

  // Null items are set aside here: they compare equal to everything, which
  // no sort can honour, and no null item is ever placed.
  const std::vector<ZULBaseUnknown_var> &input = items.Items();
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

  // Rows of the module's own model are read straight from their nodes and
  // from the indexes the model found when it was filled; a derived model
  // answers through its GetLabel. The model's own rows are visited in the
  // order they were made, their order in memory: after a first sort their
  // display order jumps about the nodes. Whatever the visit order, every
  // result below goes by row, so that ties keep the input order.
  const bool ownModel =
      mode == NodeMode && model && typeid(*model) == typeid(ZULPLMListFrameViewModel);
  const std::vector<int> *rowOfFill = nullptr;
  const std::vector<int> *indexOfRow = nullptr;
  if (ownModel && model->GetRowsInFillOrder(items, table, rowOfFill, indexOfRow))
    assert(rows.size() == input.size() && "a model's rows are never null");
  // Nodes freed by one fill are handed out again by the next in no useful
  // order, so the visit asks for each row's item some rows ahead, and,
  // once the item is there, for its object and the table slots of the
  // object's children.
  constexpr size_t Ahead = 16;
  // Each row's label, once read.
  std::vector<const ZULUnicodeString *> labels(rows.size(), nullptr);
  // A visit out of row order reaches each row's entries at random: they
  // are asked for twice as far ahead as the item they name.
  const auto prefetchRow = [&rows, &labels, &indexOfRow](uint32_t r) {
    __builtin_prefetch(&rows[r], 1);
    __builtin_prefetch(&labels[r], 1);
    if (indexOfRow)
      __builtin_prefetch(&(*indexOfRow)[r]);
  };
  const auto prefetchItem = [&rows](uint32_t r) {
    const char *item = reinterpret_cast<const char *>(rows[r].Item);
    __builtin_prefetch(item);
    __builtin_prefetch(item + 64);
  };
  bool childRowsSeen = false;
  const auto prefetchObject = [&rows, table, &childRowsSeen](uint32_t r) {
    ZULPLMListFrameViewNode *node = NodeOf(rows[r].Item);
    ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
    if (!object)
      return;
    __builtin_prefetch(object);
    if (table && childRowsSeen && node->IsNamePrefixEmpty())
      if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
        for (ZULIPLMListFrameObject *child : children->Items())
          if (child)
            table->Prefetch(child->GetComponent());
  };
  // A name is its object's own text, kept apart from the object: asked for
  // once the object has arrived.
  const bool byName = ownModel && ZULPLMCellOf(Services::_ColumnName) == ZULPLMCellName;
  const auto prefetchName = [&rows](uint32_t r) {
    ZULPLMListFrameViewNode *node = NodeOf(rows[r].Item);
    ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
    if (object && node->IsNamePrefixEmpty())
      if (const ZULUnicodeString *name = object->GetName())
        __builtin_prefetch(name->Str().data());
  };
  const auto forEachRow = [&](auto &&visit) {
    if (rowOfFill) {
      const std::vector<int> &fillOrder = *rowOfFill;
      for (size_t f = 0; f < fillOrder.size(); ++f) {
        if (f + 2 * Ahead < fillOrder.size())
          prefetchRow(static_cast<uint32_t>(fillOrder[f + 2 * Ahead] - 1));
        if (f + Ahead < fillOrder.size())
          prefetchItem(static_cast<uint32_t>(fillOrder[f + Ahead] - 1));
        if (f + Ahead / 2 < fillOrder.size())
          prefetchObject(static_cast<uint32_t>(fillOrder[f + Ahead / 2] - 1));
        if (byName && f + Ahead / 4 < fillOrder.size())
          prefetchName(static_cast<uint32_t>(fillOrder[f + Ahead / 4] - 1));
        visit(static_cast<uint32_t>(fillOrder[f] - 1));
      }
    } else {
      for (uint32_t r = 0; r < rows.size(); ++r) {
        if (r + Ahead < rows.size())
          prefetchItem(static_cast<uint32_t>(r + Ahead));
        visit(r);
      }
    }
  };

  const auto identify = [&](SortRow &row) {
    if (mode == NodeMode)
      row.Node = NodeOf(row.Item);
    else if (mode == TileMode)
      row.Tile = TileOf(row.Item);
  };
  FirstPositionMap firstPosition;
  if (!table) {
    firstPosition.reserve(rows.size());
    for (SortRow &row : rows) {
      identify(row);
      if (row.Node || row.Tile)
        firstPosition.emplace(row.Component(), row.InputPosition);
    }
  }

  // Only the order of the top-level rows shows in the result: a child row
  // is placed where its parent names it. The labels of those rows are read
  // once each, as the rows are visited; an object's own text is read
  // without a copy.
  const ZULPLMCell cell = ZULPLMCellOf(Services::_ColumnName);
  const bool singleRevision =
      cell == ZULPLMCellVersion && ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0);
  static const ZULUnicodeString noLabel;
  // Most columns hand out the object's own text: a copy is kept only for
  // the labels made up on the way, in a store that never moves them.
  std::deque<ZULUnicodeString> owned;
  ZULUnicodeString scratch;
  auto labelOf = [&](uint32_t r) -> const ZULUnicodeString & {
    assert(r < rows.size() && "a label is read for one of the rows");
    if (!labels[r]) {
      const ZULUnicodeString *label = nullptr;
      if (ownModel && rows[r].Node) {
        label = rows[r].Node->CellLabel(cell, singleRevision, scratch);
        if (label == &scratch) {
          owned.push_back(std::move(scratch));
          label = &owned.back();
          scratch = ZULUnicodeString();
        }
      } else {
        owned.push_back(LabelOf(input[static_cast<size_t>(rows[r].InputPosition - 1)]));
        label = &owned.back();
      }
      labels[r] = label ? label : &noLabel;
    }
    return *labels[r];
  };

  const Grouping grouping(ZULPLMCellOf(column), order);
  std::vector<uint8_t> pass;
  if (grouping.Passes() > 1)
    pass.resize(rows.size());
  DistinctLabels distinct(rows.size(), std::max<size_t>(64, rows.size() / 16));
  // Packed keys are made only once the labels turn out too many to count:
  // the top-level rows visited until then are keyed after the visit, which
  // any order of the keys allows.
  std::vector<SortKey> keys;
  std::vector<uint32_t> notKeyed;
  std::vector<int> childIndexes;
  // The children of each top-level row are looked up in visit order, which
  // follows the scope's own order far better than the sorted one; those of
  // rows visited before the first child row only once there is one.
  const auto lookUpChildren = [&](SortRow &row, ZULIPLMListFrameObject *object) {
    row.ChildBegin = static_cast<uint32_t>(childIndexes.size());
    if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren()) {
      for (ZULIPLMListFrameObject *child : children->Items()) {
        if (!child)
          continue;
        const int k = IndexOf(child->GetComponent(), table, firstPosition);
        if (k > 0)
          childIndexes.push_back(k);
      }
    }
    row.ChildEnd = static_cast<uint32_t>(childIndexes.size());
  };
  std::vector<std::pair<uint32_t, ZULIPLMListFrameObject *>> notLookedUp;
  std::vector<uint8_t> hasObject(rows.size(), 0);
  forEachRow([&](uint32_t r) {
    SortRow &row = rows[r];
    if (table)
      identify(row);
    ZULIPLMListFrameObject *object = nullptr;
    if (row.Node) {
      int k = -1;
      if (indexOfRow)
        k = (*indexOfRow)[r];
      else if (ownModel && table)
        k = model->GetKnownObjectIndex(row.InputPosition, row.Item, table);
      if (k < 0)
        k = IndexOf(row.Component(), table, firstPosition);
      row.Index = row.Node->IsNamePrefixEmpty() ? -k : k;
      object = row.Index < 0 ? row.Node->GetListFrameObject() : nullptr;
    } else if (row.Tile) {
      const int k =
          PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(row.Component(), table);
      object = k > 0 ? objects[k] : nullptr;
      row.Index = object && object->GetType() == ZULPLMProductReference ? -k : k;
      object = row.Index < 0 ? object : nullptr;
    }
    if (row.Index < 0) {
      const ZULUnicodeString &label = labelOf(r);
      if (!distinct.GaveUp()) {
        distinct.Note(r, &label);
        notKeyed.push_back(r);
        if (distinct.GaveUp())
          keys.reserve(rows.size());
      } else {
        keys.push_back(SortKey::Of(label, r));
      }
      if (!pass.empty())
        pass[r] = static_cast<uint8_t>(grouping.PassOf(row));
    }
    if (row.Index > 0)
      childRowsSeen = true;
    if (!object)
      return;
    row.ChildBegin = row.ChildEnd = 0;
    hasObject[r] = 1;
    if (childRowsSeen)
      lookUpChildren(row, object);
    else
      notLookedUp.emplace_back(r, object);
  });
  // Without a child row no lookup can place anything.
  if (childRowsSeen)
    for (const auto &[r, object] : notLookedUp)
      lookUpChildren(rows[r], object);
  notLookedUp = {};

  std::vector<uint32_t> topLevel;
  if (!distinct.GaveUp()) {
    topLevel.reserve(notKeyed.size());
    notKeyed = {};
    for (uint32_t r = 0; r < rows.size(); ++r)
      if (rows[r].Index < 0)
        topLevel.push_back(r);
    distinct.Sort(topLevel, order);
  } else {
    for (uint32_t r : notKeyed)
      keys.push_back(SortKey::Of(*labels[r], r));
    notKeyed = {};
    SortByKeys(keys, labels, order, topLevel);
  }
  keys = {};

  // Among child rows of one index, the one a full sort would put first:
  // the smallest label in the sort's direction, then the earliest input.
  // Their labels are read only to settle such a tie.
  ChildRows firstChild(rows);
  for (uint32_t r = 0; r < rows.size(); ++r) {
    if (rows[r].Index <= 0)
      continue;
    uint32_t &first = firstChild.Slot(rows[r].Index);
    if (first == ChildRows::None) {
      first = r;
      continue;
    }
    const int c = CompareLabels(labelOf(r), labelOf(first));
    if (order == 0 ? c < 0 : c > 0)
      first = r; // rows run in input order: on equal labels the first stays
  }

  // A list row is shown once: under the first parent placed that names it.
  // Tiles are placed under every parent that names them.
  std::vector<int> positions;
  positions.reserve(rows.size());
  std::vector<uint8_t> placed;
  if (grouping.Passes() > 1) {
    // The passes in one counting pass: each pass's rows, in sorted order.
    size_t start[4] = {};
    for (uint32_t r : topLevel) {
      assert(pass[r] >= 1 && pass[r] <= 3 && "a top-level row has a pass");
      ++start[pass[r]];
    }
    for (size_t p = 1; p < std::size(start); ++p)
      start[p] += start[p - 1];
    std::vector<uint32_t> byPass(topLevel.size());
    for (uint32_t r : topLevel)
      byPass[start[pass[r] - 1]++] = r;
    topLevel = std::move(byPass);
  }
  const bool placedByFlags = !childRowsSeen && rows.size() == input.size();
  if (placedByFlags) {
    // Without child rows every top-level row with an object is placed
    // alone, and row r is input position r + 1: the flags noted in the
    // visit place the rows without reading them again in sorted order.
    for (uint32_t r : topLevel)
      if (hasObject[r])
        positions.push_back(static_cast<int>(r + 1));
    placed = std::move(hasObject);
  } else {
    placed.assign(rows.size(), 0);
  }
  for (size_t t = 0; !placedByFlags && t < topLevel.size(); ++t) {
    // The sorted order jumps about the rows.
    if (t + Ahead < topLevel.size())
      __builtin_prefetch(&rows[topLevel[t + Ahead]]);
    const uint32_t r = topLevel[t];
    assert(r < rows.size() && "a sorted row is one of the rows");
    const SortRow &row = rows[r];
    if (!row.Placeable())
      continue;
    positions.push_back(row.InputPosition);
    placed[r] = 1;
    for (uint32_t c = row.ChildBegin; c < row.ChildEnd; ++c) {
      const uint32_t childRow = firstChild.Find(childIndexes[c]);
      if (childRow == ChildRows::None || (mode == NodeMode && placed[childRow]))
        continue;
      assert(childRow < rows.size() && "a child slot names one of the rows");
      positions.push_back(rows[childRow].InputPosition);
      placed[childRow] = 1;
    }
  }

  // A sort changes the order, never what is shown: what the two levels
  // cannot place (a child of no top-level row, a row outside the table, a
  // tile without object) follows, in label order, equal labels in input
  // order. Where every row is placed this is one pass over the flags.
  std::vector<uint32_t> rest;
  for (uint32_t r = 0; r < rows.size(); ++r)
    if (!placed[r])
      rest.push_back(r);
  if (!rest.empty()) {
    for (uint32_t r : rest)
      labelOf(r);
    std::stable_sort(rest.begin(), rest.end(), [&labels, order](uint32_t a, uint32_t b) {
      return order == 0 ? CompareLabels(*labels[a], *labels[b]) < 0
                        : CompareLabels(*labels[b], *labels[a]) < 0;
    });
    for (uint32_t r : rest)
      positions.push_back(rows[r].InputPosition);
  }
  return positions;
}

void ZULIPLMListFrameObjectServices::SortList(int mode, const ZULListValZULBaseUnknown_var &items,
                                              ZULString column, int order,
                                              ZULListPtrZULIPLMListFrameObject objects,
                                              ZULPLMIDHashTable *table,
                                              ZULListValZULBaseUnknown_var &sorted,
                                              ZULPLMListFrameViewModel *model) {
  const std::vector<int> positions =
      ZULSortPositions(mode, items, column, order, objects, table, model);
  sorted.Reserve(sorted.Size() + static_cast<int>(positions.size()));
  for (int position : positions) {
    assert(position >= 1 && position <= items.Size() && "a sorted position names an input item");
    sorted.Append(items[position]);
  }
}

int ZULIPLMListFrameObjectServices::RetrieveIndexObjectInListe(
    ZULBaseUnknown *object, ZULListPtrZULIPLMListFrameObject list) {
  if (!object)
    return 0;
  ZULBaseUnknown *key = object->GetImpl(0);
  const std::vector<ZULIPLMListFrameObject *> &entries = list.Items();
  for (size_t k = 0; k < entries.size(); ++k)
    if (entries[k] && entries[k]->GetComponent() == key)
      return static_cast<int>(k + 1);
  return 0;
}

namespace {

// The save-scope objects standing for one level of the occurrence path.
struct Level {
  ZULIPLMListFrameObject *Reference = nullptr;
  ZULIPLMListFrameObject *Instance = nullptr;
};

Level LevelOf(ZULIPLMNavOccurrence *occurrence, const ZULListPtrZULIPLMListFrameObject &objects,
              ZULPLMIDHashTable *table) {
  Level level;
  ZULBaseUnknown *reference = nullptr;
  ZULBaseUnknown *instance = nullptr;
  PLMMngtListFrameObjectServices::GetReferenceInstance(occurrence->GetImpl(0), objects, reference,
                                                       instance);
  if (reference)
    level.Reference =
        PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(reference, objects, table);
  if (instance)
    level.Instance =
        PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(instance, objects, table);
  ZULRelease(reference);
  ZULRelease(instance);
  return level;
}

// Folds one level of the path into the status `s`. A new instance ends the
// walk (`goOn` cleared); otherwise modifications of the instance and of the
// reference raise the status, an excluded one to 4, one in scope to 2.
void FoldLevel(const Level &level, int aspect, int &s, bool &goOn) {
  ZULIPLMListFrameObject *const r = level.Reference;
  ZULIPLMListFrameObject *const i = level.Instance;
  const auto isNew = [aspect](ZULIPLMListFrameObject *x) { return x->IsNew(aspect) != 0; };
  const auto modified = [](ZULIPLMListFrameObject *x, int a) {
    return x->GetModificationStatus(a) != 0;
  };
  const auto excluded = [](ZULIPLMListFrameObject *x, unsigned char b) {
    return x->GetExclusionStatus(0, b) != 0;
  };

  // The tests of a level, in the order they apply; each either ends the
  // level or hands over to a later one.
  enum class Next { ReferenceState, ExcludedInstance, ReferenceVersion, LastTest, Aspect0 };
  Next next = Next::ReferenceState;

  if (i) {
    if (isNew(i)) {
      s = excluded(i, 0) ? 3 : 1;
      goOn = false;
    } else if (modified(i, 0)) {
      if (!excluded(i, 0) || s == 2) {
        s = 2;
        return;
      }
      s = 4;
      next = Next::ExcludedInstance;
    }
  }

  if (next == Next::ReferenceState) {
    if (s != 0) {
      if (s != 4)
        return;
      next = Next::ExcludedInstance;
    } else {
      if (r && modified(r, 0) && excluded(r, 0)) {
        s = 4;
        return;
      }
      if (aspect != 5) {
        next = Next::Aspect0;
      } else {
        if (!r)
          return;
        if (excluded(r, 1)) {
          s = 4;
          return;
        }
        next = Next::ReferenceVersion;
      }
    }
  }

  if (next == Next::ExcludedInstance) {
    if (aspect != 5)
      next = Next::Aspect0;
    else
      next = r ? Next::ReferenceVersion : Next::LastTest;
  }

  if (next == Next::ReferenceVersion) {
    if (modified(r, 10)) {
      s = 2;
      return;
    }
    next = Next::LastTest;
  }

  if (next == Next::LastTest && s != 0 && s != 4)
    return;

  if (aspect == 0 && r && modified(r, 0))
    s = excluded(r, 0) ? 4 : 2;
}

} // namespace

long ZULIPLMListFrameObjectServices::GetStatusFromRoot(ZULBaseUnknown *root,
                                                       ZULListPtrZULIPLMListFrameObject objects,
                                                       ZULPLMIDHashTable *table, int aspect,
                                                       int &status) {
  status = 0;
  void *out = nullptr;
  if (!root || root->QueryInterface(ZULIPLMNavOccurrence::IID(), &out) != S_OK || !out)
    return E_FAIL;

  // Every occurrence of the path is held until the end: an address seen on
  // the path then cannot come back as another occurrence, so a repeated
  // implementation means the parents loop.
  std::vector<ZULIPLMNavOccurrence *> path{static_cast<ZULIPLMNavOccurrence *>(out)};
  const auto identity = [](ZULIPLMNavOccurrence *o) -> const void * {
    ZULBaseUnknown *impl = o->GetImpl(0);
    return impl ? static_cast<const void *>(impl) : static_cast<const void *>(o);
  };
  std::unordered_set<const void *> visited{identity(path.back())};

  int s = 0;
  bool goOn = true;
  while (goOn) {
    ZULIPLMNavOccurrence *parent = nullptr;
    const long result = path.back()->GetParent(parent);
    if (result != S_OK || !parent) {
      ZULRelease(parent);
      break;
    }
    path.push_back(parent);
    if (!visited.insert(identity(parent)).second)
      break;
    FoldLevel(LevelOf(parent, objects, table), aspect, s, goOn);
  }

  if (s != 0)
    status = s;
  for (ZULIPLMNavOccurrence *occurrence : path)
    occurrence->Release();
  return S_OK;
}
