#include "ZULPLMListFrameSortOrder.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameDisplayOrder.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULPLMUIListObject.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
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

// The rows' labels reached by a row's rank: its place among the non-null
// input rows, which is what settles ties. `read` gives the label of the
// row visited at a place of the visit order (a visit in fill order or in
// input order).
class RankedLabels {
public:
  using Reader = std::string_view (*)(void *context, uint32_t visit);
  /// `order` is the display order of a visit in fill order, null for a
  /// visit in input order.
  RankedLabels(Reader read, void *context, const ZULPLMListFrameDisplayOrder *order)
      : _Read(read), _Context(context), _Order(order) {}
  std::string_view operator[](uint32_t rank) const {
    return _Read(
        _Context,
        _Order ? static_cast<uint32_t>(_Order->SlotOfRow(ZULPLMDisplayRow::AtOffset(rank)).Offset())
               : rank);
  }

private:
  Reader _Read;
  void *_Context;
  const ZULPLMListFrameDisplayOrder *_Order;
};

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
    if (ShortNumber(text, key))
      return key;
    // The form's bytes; `written` also counts those past PackedBytes,
    // which tell that the form is not the whole label.
    // Room past PackedBytes for a run of eight written in one step.
    unsigned char form[PackedBytes + 8] = {};
    size_t written = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    const auto isDigit = [](unsigned c) { return c - '0' < 10u; };
    bool exact = true; // the form reads back as this very label
    size_t k = 0;
    while (k < n && written < PackedBytes) {
      const unsigned c = bytes[k];
      if (c >= 0x80)
        return key;
      if (!isDigit(c) && n - k >= 8 && FoldRun(bytes + k, form + written, k, written, exact))
        continue;
      if (isDigit(c)) {
        size_t from = k;
        while (from < n && bytes[from] == '0')
          ++from;
        size_t end = from;
        while (end < n && isDigit(bytes[end]))
          ++end;
        const size_t digits = end - from;
        if (digits > LongestPackedNumber)
          return key;
        exact = exact && from == k;
        form[written++] = NumberMark;
        // One more than the count, as below: 0 is the end of the label.
        if (written < PackedBytes)
          form[written] = static_cast<unsigned char>(digits + 1);
        ++written;
        for (size_t d = 0; d < digits && written + d < PackedBytes; ++d)
          form[written + d] = bytes[from + d];
        written += digits;
        k = end;
        continue;
      }
      const bool capital = c - 'A' < 26u;
      exact = exact && !capital;
      // One more than the folded byte: 0 stands for the end of the label,
      // which sorts before any byte, a zero byte included.
      form[written++] = static_cast<unsigned char>((capital ? c + ('a' - 'A') : c) + 1u);
      ++k;
    }
    key.High = WordOf(form);
    key.Low = WordOf(form + 8);
    key.Packed = true;
    key.Whole = k == n && written <= PackedBytes && exact;
    return key;
  }

  /// Ascending order of the labels.
  bool Before(const SortKey &other, const RankedLabels &labels) const {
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
  // The label is one number, short and without leading zero (ShortNumber).
  bool Number = false;

  /// The value of the number a Number key stands for. Among such keys
  /// alone it orders as the forms do (more digits, a greater number), in
  /// far fewer bits: row numbers up to a million need twenty.
  static uint64_t ValueOf(const SortKey &key) {
    assert(key.Number && "only a number's key has a value");
    const auto digits = static_cast<unsigned>((key.High >> 48) & 0xFF) - 1;
    const uint64_t head = key.High << 16 | key.Low >> 48;
    const uint64_t tail = key.Low << 16;
    if (digits <= 8)
      return ValueOfEight(head >> (8 * (8 - digits)));
    static constexpr uint64_t Tens[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    return ValueOfEight(head) * Tens[digits - 8] + ValueOfEight(tail >> (8 * (16 - digits)));
  }

  /// Whether `text` is one number as a Number key stands for (short,
  /// without leading zero), and then its value.
  static bool NumberValue(std::string_view text, uint64_t &value) {
    SortKey key;
    if (!ShortNumber(text, key))
      return false;
    value = ValueOf(key);
    return true;
  }

private:
  // A label of one number without leading zero whose form fits, as a row
  // number is: its form is the mark, the count and the digits as they
  // stand, made from two loads of the label (overlapping where it is
  // short) instead of byte by byte, and never read past its end. False,
  // with `key` untouched, for any other label.
  static bool ShortNumber(std::string_view text, SortKey &key) {
    if constexpr (std::endian::native != std::endian::little)
      return false;
    const size_t n = text.size();
    const char *p = text.data();
    if (n == 0 || n > PackedBytes - 2 || p[0] == '0')
      return false;
    const auto allDigits = [](uint64_t word) {
      return !(word & HighBits) && BytesWithin(word, '0', '9') == HighBits;
    };
    // The label's bytes from the highest down: [head, tail] as one
    // 128-bit number, the first byte highest.
    uint64_t head = 0, tail = 0;
    if (n >= 8) {
      uint64_t first, last;
      std::memcpy(&first, p, 8);
      std::memcpy(&last, p + n - 8, 8);
      if (!allDigits(first) || !allDigits(last))
        return false;
      head = __builtin_bswap64(first);
      // The bytes of `last` before the eighth are already in head.
      tail = n > 8 ? __builtin_bswap64(last) << (8 * (16 - n)) : 0;
    } else if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      constexpr uint64_t digitPad = 0x3030303000000000ull;
      if (!allDigits(first | digitPad) || !allDigits(last | digitPad))
        return false;
      // Where the two overlap they hold the same bytes.
      head = uint64_t(__builtin_bswap32(first)) << 32 |
             uint64_t(__builtin_bswap32(last)) << (8 * (8 - n));
    } else {
      for (size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        if (unsigned(c) - '0' >= 10u)
          return false;
        head |= uint64_t(c) << (56 - 8 * k);
      }
    }
    key.High = NumberMark << 56 | uint64_t(n + 1) << 48 | head >> 16;
    key.Low = head << 48 | tail >> 16;
    key.Packed = true;
    key.Whole = true;
    key.Number = true;
    return true;
  }

  static constexpr uint64_t LowBits = 0x0101010101010101ull;
  static constexpr uint64_t HighBits = 0x8080808080808080ull;
  // The high bit of each of the eight bytes of `run` (each below 0x80)
  // that lies within [low, high].
  static uint64_t BytesWithin(uint64_t run, unsigned low, unsigned high) {
    const auto atLeast = [run](unsigned bound) {
      return (run + (0x80 - bound) * LowBits) & HighBits;
    };
    return atLeast(low) & ~atLeast(high + 1);
  }
  // The bytes before the first digit among the eight at `from` (all below
  // 0x80, else nothing is done), as most of a name is, folded and written
  // to `to` together, with zeros after them up to the eighth; `k` and
  // `written` move past them. Whether it did so.
  static bool FoldRun(const unsigned char *from, unsigned char *to, size_t &k, size_t &written,
                      bool &exact) {
    if constexpr (std::endian::native != std::endian::little)
      return false; // the first byte is the lowest of the word only here
    uint64_t run;
    std::memcpy(&run, from, 8);
    if (run & HighBits)
      return false;
    const uint64_t digits = BytesWithin(run, '0', '9');
    const unsigned before = digits ? static_cast<unsigned>(__builtin_ctzll(digits)) / 8 : 8;
    const uint64_t kept = before == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * before)) - 1;
    const uint64_t capitals = BytesWithin(run, 'A', 'Z') & kept;
    exact = exact && !capitals;
    // 0x20 onto each capital, then one more onto every byte: no byte
    // carries into the next.
    run = (run + (capitals >> 2) + LowBits) & kept;
    std::memcpy(to, &run, 8);
    k += before;
    written += before;
    return true;
  }
  // The number eight digit bytes (zero bytes counting as zeros) spell, the
  // first the highest of `word`: two digits, then four, then eight joined
  // per step.
  static uint64_t ValueOfEight(uint64_t word) {
    uint64_t v = __builtin_bswap64(word) & 0x0F0F0F0F0F0F0F0Full;
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    return (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
  }
  // Eight bytes as a word that orders as they do, the first the highest.
  static uint64_t WordOf(const unsigned char *bytes) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b)
      word = word << 8 | bytes[b];
    return word;
  }
};

// Ids of the distinct labels of the top-level rows, given as the rows are
// visited, for columns whose labels repeat a lot, as lock owners, versions,
// maturities and types do: the distinct labels are then sorted once and the
// rows counted into them. Gives up, and frees what it kept, past `limit`
// distinct labels, where that would not pay.
//
// The ids come from an open-addressed table hashed on a label's length and
// its first and last eight bytes: telling a handful of labels apart needs
// no more, and every top-level row probes it once.
class DistinctLabels {
public:
  static constexpr uint32_t None = UINT32_MAX;

  DistinctLabels(size_t rows, size_t limit) : _Rows(rows), _Limit(limit), _Slots(256) {}

  bool GaveUp() const { return _GaveUp; }
  /// Whether the row of `rank` was noted (is a top-level row). After
  /// Settle.
  bool Noted(uint32_t rank) const { return _IdOfRank[rank] != None; }
  void PrefetchRank(uint32_t rank) const {
    if (!_IdOfRank.empty())
      __builtin_prefetch(&_IdOfRank[rank], 1);
  }
  /// Every row noted: the ids are then read by rank.
  void Settle() {
    if (!_GaveUp && _IdOfRank.empty())
      KeepByRank();
  }

  void Note(uint32_t rank, std::string_view label) {
    if (_GaveUp)
      return;
    ++_Noted;
    // Row numbers and names give up within the first few thousand rows:
    // the ids are kept in a short list until then, not in an array of
    // every row.
    if (_IdOfRank.empty() && _Noted > AllDistinctLook + 1)
      KeepByRank();
    const uint32_t hash = HashOf(label);
    size_t mask = _Slots.size() - 1;
    size_t k = hash & mask;
    for (;; k = (k + 1) & mask) {
      const Slot &slot = _Slots[k];
      if (!slot.Id)
        break;
      if (slot.Hash == hash && _Distinct[slot.Id - 1] == label) {
        SetId(rank, slot.Id - 1);
        return;
      }
    }
    // A column whose first rows all differ, as row numbers do, is one of
    // many labels: counting on to the limit would only pay for labels
    // that repeat later, and that is rare.
    if (_Distinct.size() == _Limit || _Distinct.size() == AllDistinctLook) {
      if (_Distinct.size() == _Limit || _Noted == AllDistinctLook + 1) {
        GiveUp();
        return;
      }
    }
    _Distinct.push_back(label);
    const auto id = static_cast<uint32_t>(_Distinct.size());
    _Slots[k] = Slot{id, hash};
    SetId(rank, id - 1);
    if (2 * _Distinct.size() > _Slots.size())
      Grow();
  }

  /// `top` (ranks of noted rows, ascending) in the stable order of their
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
      ++start[rank[_IdOfRank[r]] + 1];
    for (size_t k = 1; k < start.size(); ++k)
      start[k] += start[k - 1];
    std::vector<uint32_t> sorted(top.size());
    for (uint32_t r : top)
      sorted[start[rank[_IdOfRank[r]]]++] = r;
    top = std::move(sorted);
  }

private:
  // 1 + the label's id (0: free), beside the label's hash.
  struct Slot {
    uint32_t Id = 0, Hash = 0;
  };

  static uint32_t HashOf(std::string_view text) {
    uint64_t head = 0, tail = 0;
    const size_t n = text.size();
    if (n)
      std::memcpy(&head, text.data(), std::min<size_t>(n, 8));
    if (n > 8)
      std::memcpy(&tail, text.data() + n - 8, 8);
    const uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h >> 32);
  }

  void SetId(uint32_t rank, uint32_t id) {
    if (_IdOfRank.empty())
      _Early.emplace_back(rank, id);
    else
      _IdOfRank[rank] = id;
  }
  void KeepByRank() {
    _IdOfRank.assign(_Rows, None);
    for (const auto &[rank, id] : _Early)
      _IdOfRank[rank] = id;
    _Early = {};
  }

  void GiveUp() {
    _GaveUp = true;
    _Slots = {};
    _Distinct = {};
    _IdOfRank = {};
    _Early = {};
  }

  void Grow() {
    std::vector<Slot> wider(2 * _Slots.size());
    const size_t mask = wider.size() - 1;
    for (const Slot &slot : _Slots)
      if (slot.Id) {
        size_t k = slot.Hash & mask;
        while (wider[k].Id)
          k = (k + 1) & mask;
        wider[k] = slot;
      }
    _Slots.swap(wider);
  }

  static constexpr size_t AllDistinctLook = 4096;
  size_t _Rows;
  size_t _Limit;
  size_t _Noted = 0;
  bool _GaveUp = false;
  // By rank, once more rows were noted than the first look takes; until
  // then (rank, id) in the order noted.
  std::vector<uint32_t> _IdOfRank;
  std::vector<std::pair<uint32_t, uint32_t>> _Early;
  std::vector<Slot> _Slots;
  std::vector<std::string_view> _Distinct;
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
      std::sort(from, from + n, [](const SortKey &a, const SortKey &b) { return Before(a, b); });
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

// Packed forms that differ only within 64 consecutive bits, as row numbers
// and other short labels of one shape do: those bits, taken as one word,
// order the forms as the whole forms do, so that the keys shrink to (word,
// row) and a least-significant-digit radix sort moves them between two
// arrays, a pass per digit of the bits that vary. Where the forms differ
// over a wider span the keys stay with PackedRadixSort.
struct NarrowKey {
  uint64_t Form = 0;
  uint32_t Row = 0;
  // Filled anyway by the alignment: whether the form is its whole label.
  uint32_t Whole = 0;
};

class NarrowRadixSort {
  static constexpr unsigned MaxDigitBits = 11;

public:
  /// Fills `into` with (form, row) in the order of (form, rows in the
  /// order given), forms descending when `descending`; `other` is the
  /// second array the passes move the keys into. False, with nothing
  /// filled, when the bits in which the forms differ span more than 64.
  /// `inRowOrder` tells whether `keys` came in the order of their rows.
  static bool Run(const std::vector<SortKey> &keys, bool descending, std::vector<NarrowKey> &into,
                  std::vector<NarrowKey> &other, bool &inRowOrder) {
    inRowOrder = true;
    if (keys.empty()) {
      into.clear();
      return true;
    }
    // Bits numbered from the first of High (0) to the last of Low (127).
    uint64_t high = 0, low = 0;
    for (const SortKey &key : keys) {
      high |= key.High ^ keys[0].High;
      low |= key.Low ^ keys[0].Low;
    }
    const unsigned first = high  ? static_cast<unsigned>(__builtin_clzll(high))
                           : low ? 64 + static_cast<unsigned>(__builtin_clzll(low))
                                 : 0;
    const unsigned last = low    ? 127 - static_cast<unsigned>(__builtin_ctzll(low))
                          : high ? 63 - static_cast<unsigned>(__builtin_ctzll(high))
                                 : 0;
    if (last - first >= 64)
      return false;
    // The word begins at the first bit that varies; the bits of the form
    // outside it are the same in every key.
    const auto wordOf = [first](const SortKey &key) {
      if (first >= 64)
        return key.Low << (first - 64);
      return first ? (key.High << first) | (key.Low >> (64 - first)) : key.High;
    };
    const uint64_t flip = descending ? ~uint64_t(0) : 0;
    // Only the bits that vary need passes, in digits of up to eleven bits,
    // which keep a pass's buckets within the caches: short labels of one
    // shape, row numbers, vary in few bits of each byte.
    const unsigned bits = high || low ? last - first + 1 : 0;
    const unsigned lowBit = 64 - bits;
    const unsigned passes = (bits + MaxDigitBits - 1) / MaxDigitBits;
    const unsigned digitBits = passes ? (bits + passes - 1) / passes : 0;
    const uint64_t digitMask = (uint64_t(1) << digitBits) - 1;
    const size_t n = keys.size();
    into.resize(n);
    other.resize(n);
    std::vector<size_t> counts(static_cast<size_t>(passes) << digitBits);
    const auto digitOf = [lowBit, digitBits, digitMask](uint64_t form, unsigned p) {
      return static_cast<size_t>((form >> (lowBit + p * digitBits)) & digitMask);
    };
    for (size_t k = 0; k < n; ++k) {
      inRowOrder = inRowOrder && (k == 0 || keys[k - 1].Row < keys[k].Row);
      const uint64_t form = wordOf(keys[k]) ^ flip;
      into[k] = NarrowKey{form, keys[k].Row, keys[k].Whole};
      for (unsigned p = 0; p < passes; ++p)
        ++counts[(static_cast<size_t>(p) << digitBits) + digitOf(form, p)];
    }
    for (unsigned p = 0; p < passes; ++p) {
      size_t *count = counts.data() + (static_cast<size_t>(p) << digitBits);
      if (count[digitOf(into[0].Form, p)] == n)
        continue;
      size_t start = 0;
      for (size_t b = 0; b <= digitMask; ++b) {
        const size_t c = count[b];
        count[b] = start;
        start += c;
      }
      for (const NarrowKey &key : into)
        other[count[digitOf(key.Form, p)]++] = key;
      into.swap(other);
    }
    return true;
  }
};

// Settles each run of equal forms in [begin, end), and writes the rows in
// their final order to `rows` in the same pass: a run given in row order
// only needs its labels compared, and only when a form of the run is not
// its whole label; `sameForm`, `whole` and `row` read a key.
template <class Key, class SameForm, class Whole, class Row>
void SettleEqualForms(Key *begin, Key *end, bool inRowOrder, const RankedLabels &labels, int order,
                      SameForm sameForm, Whole whole, Row row, uint32_t *rows) {
  for (Key *from = begin; from < end;) {
    Key *to = from + 1;
    bool allWhole = whole(*from);
    while (to < end && sameForm(*to, *from)) {
      allWhole = allWhole && whole(*to);
      ++to;
    }
    if (to - from > 1) {
      if (!inRowOrder)
        std::sort(from, to, [&row](const Key &a, const Key &b) { return row(a) < row(b); });
      // A stable sort on the labels keeps the run's row order for equal
      // labels.
      if (!allWhole)
        std::stable_sort(from, to, [&labels, &row, order](const Key &a, const Key &b) {
          return order == 0 ? CompareLabels(labels[row(a)], labels[row(b)]) < 0
                            : CompareLabels(labels[row(b)], labels[row(a)]) < 0;
        });
    }
    for (; from < to; ++from)
      *rows++ = row(*from);
  }
}

// A top-level row whose label is one number (SortKey::NumberValue), while
// every label so far is one: the value alone orders such labels.
struct NumberKey {
  uint64_t Value = 0;
  uint32_t Row = 0;
};

// Numbers whose values lie close together, as row numbers do, need no
// radix sort: one pass counts the keys of each value, one writes each row
// straight to its place in `top`, in the order of (value, row), values
// descending when `descending`; `counts` is kept from one sort to the
// next. False, with nothing written, when the values spread over far more
// places than there are keys: the counts would then cost more than the
// keys.
bool CountValues(const std::vector<NumberKey> &keys, bool descending, std::vector<uint32_t> &top,
                 std::vector<uint32_t> &counts) {
  const size_t n = keys.size();
  if (n == 0)
    return true;
  uint64_t low = keys[0].Value, high = keys[0].Value;
  for (const NumberKey &key : keys) {
    low = std::min(low, key.Value);
    high = std::max(high, key.Value);
  }
  if (high - low > 2 * static_cast<uint64_t>(n) + 1024)
    return false;
  const auto places = static_cast<size_t>(high - low) + 1;
  const auto placeOf = [low, high, descending](uint64_t value) {
    return static_cast<size_t>(descending ? high - value : value - low);
  };
  counts.assign(places + 1, 0);
  bool inRowOrder = true;
  for (size_t k = 0; k < n; ++k) {
    inRowOrder = inRowOrder && (k == 0 || keys[k - 1].Row < keys[k].Row);
    ++counts[placeOf(keys[k].Value) + 1];
  }
  for (size_t p = 1; p <= places; ++p)
    counts[p] += counts[p - 1];
  // counts[p] is where the keys of place p begin; it moves past each one
  // written, so that it ends where place p + 1 begins.
  top.resize(n);
  for (const NumberKey &key : keys)
    top[counts[placeOf(key.Value)]++] = key.Row;
  // Equal numbers are equal labels, kept in row order: the keys' order
  // only where they came in it.
  if (!inRowOrder)
    for (size_t p = 0, begin = 0; p < places; begin = counts[p++])
      if (counts[p] - begin > 1)
        std::sort(top.begin() + static_cast<ptrdiff_t>(begin),
                  top.begin() + static_cast<ptrdiff_t>(counts[p]));
  return true;
}

// The keys (one per top-level row: `numbers` while every label is a
// number, else `keys`) in the order of their labels, equal labels in row
// order; `top` receives the rows in that order. `allPacked` tells whether
// every key has a packed form. `narrow`, `narrowOther` and `counts` are
// kept from one sort to the next, as `keys` is.
void SortByKeys(std::vector<SortKey> &keys, const std::vector<NumberKey> &numbers, bool allPacked,
                const RankedLabels &labels, int order, std::vector<uint32_t> &top,
                std::vector<NarrowKey> &narrow, std::vector<NarrowKey> &narrowOther,
                std::vector<uint32_t> &counts) {
  if (!numbers.empty()) {
    assert(keys.empty() && "the keys are numbers or forms, not both");
    if (CountValues(numbers, order != 0, top, counts))
      return;
    // Values far apart still vary in far fewer bits than their forms, so
    // that the radix sort needs fewer passes.
    keys.reserve(numbers.size());
    for (const NumberKey &number : numbers) {
      SortKey key;
      key.Low = number.Value;
      key.Row = number.Row;
      key.Packed = key.Whole = true;
      keys.push_back(key);
    }
  }
  top.resize(keys.size());
  // The passes keep the keys' order among equal forms, which is the rows'
  // order only for keys made in input order.
  bool inRowOrder = true;
  if (allPacked && NarrowRadixSort::Run(keys, order != 0, narrow, narrowOther, inRowOrder)) {
    SettleEqualForms(
        narrow.data(), narrow.data() + narrow.size(), inRowOrder, labels, order,
        [](const NarrowKey &a, const NarrowKey &b) { return a.Form == b.Form; },
        [](const NarrowKey &k) { return k.Whole != 0; }, [](const NarrowKey &k) { return k.Row; },
        top.data());
    return;
  }
  if (allPacked) {
    // Packed forms that differ order their labels: sort on the forms and
    // the row alone, then settle each run of equal forms on the labels.
    PackedRadixSort::Run(keys, order != 0);
    SettleEqualForms(
        keys.data(), keys.data() + keys.size(), true, labels, order,
        [](const SortKey &a, const SortKey &b) { return a.High == b.High && a.Low == b.Low; },
        [](const SortKey &k) { return k.Whole; }, [](const SortKey &k) { return k.Row; },
        top.data());
    return;
  }
  if (order == 0) {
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
  ChildRows() : _Dense(_NoRoom) {}
  /// `room` is kept from one sort to the next.
  ChildRows(const std::vector<SortRow> &rows, std::vector<uint32_t> &room) : _Dense(room) {
    int highest = 0;
    for (const SortRow &row : rows)
      highest = std::max(highest, row.Index);
    _Dense.clear();
    if (static_cast<size_t>(highest) <= 2 * rows.size() + 64)
      _Dense.assign(static_cast<size_t>(highest) + 1, None);
    else
      _Sparse.reserve(rows.size());
    _UseDense = !_Dense.empty();
  }
  ChildRows(const ChildRows &) = delete;
  ChildRows &operator=(const ChildRows &) = delete;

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
  std::vector<uint32_t> _NoRoom;
  std::vector<uint32_t> &_Dense;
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
void NonNullRows(const std::vector<ZULBaseUnknown_var> &input, std::vector<SortRow> &rows) {
  rows.clear();
  rows.reserve(input.size());
  for (size_t k = 0; k < input.size(); ++k) {
    if (!input[k])
      continue;
    SortRow row;
    row.Item = input[k].get();
    row.InputPosition = static_cast<int>(k + 1);
    rows.push_back(row);
  }
}

} // namespace

// What a sort of a million rows writes for each row is tens of megabytes:
// made anew by every sort, the system would hand it out and clear it page
// by page each time. A model keeps one of these for its sorts.
struct ZULPLMListFrameSortRoom {
  std::vector<SortRow> Rows;
  std::vector<std::string_view> Labels;
  std::vector<SortKey> Keys;
  std::vector<NumberKey> Numbers;
  std::vector<NarrowKey> Narrow, NarrowOther;
  std::vector<uint32_t> Counts;
  std::vector<int> ChildIndexes;
  std::vector<uint32_t> FirstChild;
};

void ZULPLMListFrameSortRoomDeleter::operator()(ZULPLMListFrameSortRoom *room) const {
  delete room;
}

ZULPLMListFrameSortRoom *ZULNewSortRoom() { return new ZULPLMListFrameSortRoom; }

namespace {

// One run of the sort, its steps in the order they run: visit every row
// once (its index, its label if it is a top-level row, its children's
// indexes), order the top-level rows, pick the child row each index
// places, place the two levels, then what they could not place.
//
// Two numberings of the rows meet here. A row's *visit* is its place in
// the order the rows are visited (the order the model made its own rows,
// their order in memory; else the input order), and the wide per-row
// records (_Rows, _Labels where kept) are by visit, so that the visit writes
// them in sequence. A row's *rank* is its place among the non-null input
// rows: ties keep the input order, so every order the sort makes goes by
// rank, and the little that the visit notes by rank (a label's id, a pass,
// whether a row has an object) is kept in arrays small enough to be
// written anywhere at little cost.
class SortRun {
public:
  SortRun(int mode, const ZULListValZULBaseUnknown_var &items, const ZULString &column, int order,
          const ZULListPtrZULIPLMListFrameObject &objects, ZULPLMIDHashTable *table,
          ZULPLMListFrameViewModel *model, ZULPLMListFrameSortRoom *room)
      : _Mode(mode), _Order(order), _Input(items.Items()), _Objects(objects), _Table(table),
        _Model(model),
        // Rows of the module's own model are read straight from their nodes
        // and from the indexes the model found when it was filled; a derived
        // model answers through its GetLabel.
        _OwnModel(mode == NodeMode && model &&
                  model->HasShortcut(ZULPLMListFrameViewModel::ShortcutRows) &&
                  model->HasShortcut(ZULPLMListFrameViewModel::ShortcutLabels)),
        _Room(room ? *room : _OwnRoom), _Rows(InitialRows(items, table)), _Labels(SizedLabels()),
        _Cell(ZULPLMCellOf(ZULIPLMListFrameObjectServices::_ColumnName)),
        _SingleRevision(_Cell == ZULPLMCellVersion &&
                        ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0)),
        _ByName(_OwnModel && _Cell == ZULPLMCellName),
        _ByNodeText(_OwnModel && (_Cell == ZULPLMCellSeverity || _Cell == ZULPLMCellLock ||
                                  _Cell == ZULPLMCellComment)),
        _Grouping(ZULPLMCellOf(column), order), _Distinct(_RowCount, DistinctLimit()),
        _Keys(_Room.Keys), _Numbers(_Room.Numbers), _HasObject() {
    assert((!_Display || _RowCount == _Input.size()) && "a model's rows are never null");
    // A model's own node always has its object (the model refuses a null
    // one); while every row also has a table index, a top-level row's
    // index is known to be positive without reading it: only its sign
    // counts.
    _OwnRowsComplete = _Display && model->GetRowsWithoutIndex() == 0;
    // Only for the severity labels, the row numbers a host gives: for the
    // other columns (names and the object's texts, lock labels, comments)
    // the visit with records measured faster, its steps hiding more of the
    // wait for each row's label.
    _Lean = _OwnRowsComplete && _Table && _Cell == ZULPLMCellSeverity;
    if (_Display && !_Lean)
      MakeRecords();
    if (!_OwnRowsComplete)
      _HasObject.resize(_RowCount);
    if (_Grouping.Passes() > 1)
      _Pass.resize(_RowCount);
  }

  std::vector<int> Positions() {
    if (!_Table)
      MapFirstPositions();
    if (!_Lean || !VisitLean())
      VisitRows();
    SortTopLevel();
    // Without a child row, no index has a row to place: the two passes
    // over the rows that would find none are spared.
    std::optional<ChildRows> seen;
    if (_ChildRowsSeen)
      seen.emplace(_Rows, _Room.FirstChild);
    const ChildRows none;
    if (seen)
      ChooseFirstChildren(*seen);
    const ChildRows &firstChild = seen ? *seen : none;
    GroupByPass();
    std::vector<int> positions;
    positions.reserve(_RowCount);
    std::vector<uint8_t> placed = PlaceTwoLevels(firstChild, positions);
    AppendUnplaced(placed, positions);
    return positions;
  }

private:
  // The model's own rows are visited in the order they were made, their
  // order in memory: after a first sort their display order jumps about
  // the nodes. Runs before the other members are made.
  // The model's rows are only counted here: each is made where the visit
  // first needs it (MakeRowInFillOrder), so that its record is written
  // while the visit is at it rather than in a pass of its own.
  std::vector<SortRow> &InitialRows(const ZULListValZULBaseUnknown_var &items,
                                    ZULPLMIDHashTable *table) {
    if (_OwnModel && _Model->GetRowsInFillOrder(items, table, _Display, _IndexOfRow)) {
      // Sized once it is known that the visit writes records (MakeRecords).
      _RowCount = static_cast<size_t>(_Display->Size());
    } else {
      NonNullRows(_Input, _Room.Rows);
      _RowCount = _Room.Rows.size();
    }
    return _Room.Rows;
  }
  // The model's own rows are nodes whose labels lie in place, read again
  // wherever one is wanted: only the labels of other rows are kept, each
  // row's written by the visit, read or not (the view without data),
  // before anything reads one.
  bool LabelsKept() const { return !_Display; }
  std::vector<std::string_view> &SizedLabels() {
    if (LabelsKept())
      _Room.Labels.resize(_RowCount);
    return _Room.Labels;
  }

  // The model's own row (never null) that the visit reaches `v`-th: the
  // display row of each slot is its input position.
  ZULPLMDisplayRow DisplayRowOfVisit(uint32_t v) const {
    return _Display->RowOfSlot(ZULPLMModelSlot::AtOffset(v));
  }
  void MakeRowInFillOrder(uint32_t v) {
    const ZULPLMDisplayRow row = DisplayRowOfVisit(v);
    SortRow &made = _Rows[v];
    made = SortRow();
    made.InputPosition = row.Value();
    made.Item = _Input[row.Offset()].get();
  }

  uint32_t RankOf(uint32_t v) const {
    if (_Lean)
      return static_cast<uint32_t>(DisplayRowOfVisit(v).Offset());
    return _Display ? static_cast<uint32_t>(_Rows[v].InputPosition - 1) : v;
  }
  // The node of the row visited `v`-th, whether or not it has a record.
  ZULPLMListFrameViewNode *NodeOfVisit(uint32_t v) const {
    if (_Lean)
      return static_cast<ZULPLMListFrameViewNode *>(_Input[DisplayRowOfVisit(v).Offset()].get());
    return _Rows[v].Node;
  }
  void MakeRecords() { _Room.Rows.resize(_RowCount); }
  std::vector<int> &ClearedChildIndexes() {
    _Room.ChildIndexes.clear();
    return _Room.ChildIndexes;
  }
  // What the record of a row visited lean would hold.
  SortRow LeanRecord(uint32_t v) const {
    SortRow row;
    row.Node = NodeOfVisit(v);
    row.Item = row.Node;
    row.InputPosition = DisplayRowOfVisit(v).Value();
    row.Index = -1;
    row.ChildBegin = row.ChildEnd = 0;
    return row;
  }

  // The model's own rows, every one with its table index, visited while
  // none is a child row: each is then a top-level row with its object,
  // its node at its display row, which is all its record would say, so
  // that no record is written. False at the first child row, with
  // everything the visit noted undone, for the visit that writes records.
  bool VisitLean() {
    const auto n = static_cast<uint32_t>(_RowCount);
    // Without records to write, a row's visit is short: each step of the
    // chain from the row's entry to its label is asked for twice as many
    // rows ahead as the visit with records does, or it arrives late.
    constexpr uint32_t LeanAhead = 2 * Ahead;
    const auto prefetchNode = [this](uint32_t v) {
      const char *node = reinterpret_cast<const char *>(NodeOfVisit(v));
      __builtin_prefetch(node);
      __builtin_prefetch(node + 64);
    };
    for (uint32_t v = 0; v < n; ++v) {
      if (v + 2 * LeanAhead < n) {
        __builtin_prefetch(&_Input[DisplayRowOfVisit(v + 2 * LeanAhead).Offset()]);
        PrefetchRanked(v + 2 * LeanAhead);
      }
      if (v + LeanAhead < n)
        prefetchNode(v + LeanAhead);
      // A label of the node's own needs nothing of its object.
      if (!_ByNodeText && v + LeanAhead / 2 < n)
        if (ZULIPLMListFrameObject *object = NodeOfVisit(v + LeanAhead / 2)->GetListFrameObject())
          __builtin_prefetch(object);
      if (_ByName && v + LeanAhead / 4 < n)
        PrefetchName(NodeOfVisit(v + LeanAhead / 4));
      const ZULPLMDisplayRow row = DisplayRowOfVisit(v);
      auto *node = static_cast<ZULPLMListFrameViewNode *>(_Input[row.Offset()].get());
      if (!node->IsNamePrefixEmpty()) {
        LeaveLean();
        return false;
      }
      NoteTopLevelLabel(v, static_cast<uint32_t>(row.Offset()), ReadLabelOfRow(v, node));
    }
    return true;
  }
  void LeaveLean() {
    _Lean = false;
    _Distinct = DistinctLabels(_RowCount, DistinctLimit());
    _Keys.clear();
    _Numbers.clear();
    _AllPacked = _AllNumbers = true;
    _TopLevelRows = 0;
    _CountedVisits = 0;
    MakeRecords();
  }
  size_t DistinctLimit() const { return std::max<size_t>(64, _RowCount / 16); }
  uint32_t VisitOf(uint32_t rank) const {
    return _Display ? static_cast<uint32_t>(
                          _Display->SlotOfRow(ZULPLMDisplayRow::AtOffset(rank)).Offset())
                    : rank;
  }
  RankedLabels LabelsByRank() {
    return RankedLabels(
        [](void *run, uint32_t v) { return static_cast<SortRun *>(run)->LabelOfRow(v); }, this,
        _Display);
  }

  void Identify(SortRow &row) const {
    // The model's own rows are nodes it made itself: nothing to ask.
    if (_Display) {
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
    _FirstPosition.reserve(_RowCount);
    for (SortRow &row : _Rows) {
      Identify(row);
      if (row.Node || row.Tile)
        _FirstPosition.emplace(row.Component(), row.InputPosition);
    }
  }

  // The label of row `r`, after the visit. Nearly every label is a text
  // the row or its object keeps whole, viewed in place; a copy is kept only
  // for the labels made up on the way, in a store that never moves them,
  // and made once per row. A kept label not read yet is the view without
  // data.
  std::string_view LabelOfRow(uint32_t r) {
    assert(r < _RowCount && "a label is read for one of the rows");
    if (LabelsKept() && _Labels[r].data())
      return _Labels[r];
    return ReadLabelOfRow(r);
  }
  // The visit's reading, whatever a kept entry held before.
  std::string_view ReadLabelOfRow(uint32_t r) {
    return ReadLabelOfRow(r, _OwnModel ? NodeOfVisit(r) : nullptr);
  }
  // The same, `node` being NodeOfVisit(r) for the model's own rows, else
  // null.
  std::string_view ReadLabelOfRow(uint32_t r, ZULPLMListFrameViewNode *node) {
    std::string_view label;
    if (node) {
      if (!node->CellLabelInPlace(_Cell, _SingleRevision, label))
        label = MadeUpLabelOfRow(r);
    } else {
      _Owned.push_back(LabelOf(_Input[static_cast<size_t>(_Rows[r].InputPosition - 1)]));
      label = _Owned.back().Str();
    }
    if (!label.data())
      label = std::string_view("");
    if (LabelsKept())
      _Labels[r] = label;
    return label;
  }
  std::string_view MadeUpLabelOfRow(uint32_t r) {
    if (!LabelsKept()) {
      auto found = _MadeUpOfRow.find(r);
      if (found != _MadeUpOfRow.end())
        return found->second;
    }
    const ZULUnicodeString *made = NodeOfVisit(r)->CellLabel(_Cell, _SingleRevision, _Scratch);
    const std::string_view label = !made               ? std::string_view("")
                                   : made == &_Scratch ? KeepMadeUpLabel()
                                                       : std::string_view(made->Str());
    if (!LabelsKept())
      _MadeUpOfRow.emplace(r, label);
    return label;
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

  // A visit in fill order reaches what is kept by rank at random: it is
  // asked for twice as far ahead as the item it goes with.
  void PrefetchRanked(uint32_t v) const {
    const uint32_t rank = RankOf(v);
    if (!_OwnRowsComplete) {
      __builtin_prefetch(&(*_IndexOfRow)[rank]);
      __builtin_prefetch(&_HasObject[rank], 1);
    } else if (_ChildRowsSeen) {
      // Only a child row's index is read, but whether the row is one is
      // not known this far ahead.
      __builtin_prefetch(&(*_IndexOfRow)[rank]);
    }
    if (!_Distinct.GaveUp())
      _Distinct.PrefetchRank(rank);
    if (!_Pass.empty())
      __builtin_prefetch(&_Pass[rank], 1);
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
    // A label of the node's own needs nothing of its object but the
    // children, which only child rows are placed from.
    if (!object || (_ByNodeText && !_ChildRowsSeen))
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
    PrefetchName(_Rows[r].Node ? _Rows[r].Node : NodeOf(_Rows[r].Item));
  }
  static void PrefetchName(ZULPLMListFrameViewNode *node) {
    ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
    if (object && node->IsNamePrefixEmpty())
      if (const ZULUnicodeString *name = object->GetName())
        __builtin_prefetch(name->Str().data());
  }

  template <class Visit> void ForEachRow(Visit &&visit) {
    if (!_Display) {
      for (uint32_t r = 0; r < _RowCount; ++r) {
        if (r + Ahead < _RowCount)
          PrefetchItem(static_cast<uint32_t>(r + Ahead));
        visit(r);
      }
      return;
    }
    const auto n = static_cast<uint32_t>(_RowCount);
    // Each row is made as far ahead as the first look at it, its entry of
    // the model's rows asked for further ahead still.
    constexpr uint32_t made = 2 * Ahead;
    for (uint32_t v = 0; v < std::min(n, made); ++v)
      MakeRowInFillOrder(v);
    for (uint32_t v = 0; v < n; ++v) {
      if (v + made + Ahead < n)
        __builtin_prefetch(&_Input[DisplayRowOfVisit(v + made + Ahead).Offset()]);
      if (v + made < n)
        MakeRowInFillOrder(v + made);
      if (v + 2 * Ahead < n)
        PrefetchRanked(v + 2 * Ahead);
      if (v + Ahead < n)
        PrefetchItem(v + Ahead);
      if (v + Ahead / 2 < n)
        PrefetchObject(v + Ahead / 2);
      if (_ByName && v + Ahead / 4 < n)
        PrefetchName(v + Ahead / 4);
      visit(v);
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
      if (_OwnRowsComplete && row.Node->IsNamePrefixEmpty()) {
        row.Index = -1;
        return row.Node->GetListFrameObject();
      }
      int k = -1;
      if (_IndexOfRow)
        k = (*_IndexOfRow)[RankOf(r)];
      else if (_OwnModel && _Table)
        k = _Model->GetKnownObjectIndex(ZULPLMDisplayRow(row.InputPosition), row.Item, _Table);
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
  void NoteTopLevelLabel(uint32_t v) { NoteTopLevelLabel(v, RankOf(v), ReadLabelOfRow(v)); }
  void NoteTopLevelLabel(uint32_t v, uint32_t rank, std::string_view label) {
    ++_TopLevelRows;
    if (!_Distinct.GaveUp()) {
      _Distinct.Note(rank, label);
      if (_Distinct.GaveUp()) {
        _CountedVisits = v + 1;
        _Numbers.reserve(_RowCount);
      }
    } else {
      AddKey(label, rank);
    }
    if (!_Pass.empty())
      _Pass[rank] = static_cast<uint8_t>(_Grouping.PassOf(_Lean ? LeanRecord(v) : _Rows[v]));
  }

  // A number's value is all its key needs, until a label that is not one
  // shows: then every key takes its form.
  void AddKey(std::string_view label, uint32_t rank) {
    if (_AllNumbers) {
      uint64_t value;
      if (SortKey::NumberValue(label, value)) {
        _Numbers.push_back(NumberKey{value, rank});
        return;
      }
      _AllNumbers = false;
      _Keys.reserve(_RowCount);
      for (const NumberKey &number : _Numbers) {
        char digits[24];
        const auto made = std::to_chars(digits, digits + sizeof digits, number.Value);
        _Keys.push_back(SortKey::Of(
            std::string_view(digits, static_cast<size_t>(made.ptr - digits)), number.Row));
      }
      _Numbers.clear();
    }
    _Keys.push_back(SortKey::Of(label, rank));
    _AllPacked = _AllPacked && _Keys.back().Packed;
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
      else if (LabelsKept())
        _Labels[r] = std::string_view();
      if (row.Index > 0 && !_ChildRowsSeen) {
        _ChildRowsSeen = true;
        deferred = visits - 1;
      }
      if (!object)
        return;
      row.ChildBegin = row.ChildEnd = 0;
      if (!_OwnRowsComplete)
        _HasObject[RankOf(r)] = 1;
      if (_ChildRowsSeen)
        LookUpChildren(row, object);
    });
    if (!_ChildRowsSeen)
      return;
    for (size_t v = 0; v < deferred; ++v)
      if (_Rows[v].Placeable())
        LookUpChildren(_Rows[v], TopLevelObjectOf(_Rows[v]));
  }

  // The object IndexRow found for a top-level row with one.
  ZULIPLMListFrameObject *TopLevelObjectOf(const SortRow &row) const {
    assert(row.Index < 0 && "only a top-level row has its object looked at");
    return row.Node ? row.Node->GetListFrameObject() : _Objects[-row.Index];
  }

  void SortTopLevel() {
    if (!_Distinct.GaveUp()) {
      _Distinct.Settle();
      _TopLevel.reserve(_TopLevelRows);
      for (uint32_t rank = 0; rank < _RowCount; ++rank)
        if (_Distinct.Noted(rank))
          _TopLevel.push_back(rank);
      _Distinct.Sort(_TopLevel, _Order);
    } else {
      // The top-level rows counted before there were too many labels.
      for (uint32_t v = 0; v < _CountedVisits; ++v)
        if (_Lean || _Rows[v].Index < 0)
          AddKey(LabelOfRow(v), RankOf(v));
      SortByKeys(_Keys, _Numbers, _AllPacked, LabelsByRank(), _Order, _TopLevel, _Room.Narrow,
                 _Room.NarrowOther, _Room.Counts);
    }
    _Keys.clear();
    _Numbers.clear();
  }

  // Among child rows of one index, the one a full sort would put first:
  // the smallest label in the sort's direction, then the earliest input.
  // Their labels are read only to settle such a tie. Slots hold visits.
  void ChooseFirstChildren(ChildRows &firstChild) {
    for (uint32_t v = 0; v < _RowCount; ++v) {
      if (_Rows[v].Index <= 0)
        continue;
      uint32_t &first = firstChild.Slot(_Rows[v].Index);
      if (first == ChildRows::None) {
        first = v;
        continue;
      }
      const int c = CompareLabels(LabelOfRow(v), LabelOfRow(first));
      if (_Order == 0 ? c < 0 : c > 0)
        first = v;
      else if (c == 0 && RankOf(v) < RankOf(first))
        first = v; // a visit out of input order: the earlier input wins a tie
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
  // placed, nothing when every row was.
  std::vector<uint8_t> PlaceTwoLevels(const ChildRows &firstChild, std::vector<int> &positions) {
    if (!_ChildRowsSeen && _RowCount == _Input.size()) {
      // Without child rows every top-level row with an object is placed
      // alone, and row r is input position r + 1: the flags noted in the
      // visit place the rows without reading them again in sorted order.
      if (_OwnRowsComplete) {
        // Every row a top-level row with its object: every row placed.
        for (uint32_t r : _TopLevel)
          positions.push_back(static_cast<int>(r + 1));
        return {};
      }
      for (uint32_t r : _TopLevel)
        if (_HasObject[r])
          positions.push_back(static_cast<int>(r + 1));
      return std::move(_HasObject);
    }
    // By rank.
    std::vector<uint8_t> placed(_RowCount, 0);
    for (size_t t = 0; t < _TopLevel.size(); ++t) {
      // The sorted order jumps about the rows.
      if (t + Ahead < _TopLevel.size())
        __builtin_prefetch(&_Rows[VisitOf(_TopLevel[t + Ahead])]);
      const uint32_t rank = _TopLevel[t];
      assert(rank < _RowCount && "a sorted row is one of the rows");
      const SortRow &row = _Rows[VisitOf(rank)];
      if (!row.Placeable())
        continue;
      positions.push_back(row.InputPosition);
      placed[rank] = 1;
      for (uint32_t c = row.ChildBegin; c < row.ChildEnd; ++c) {
        const uint32_t child = firstChild.Find(_ChildIndexes[c]);
        if (child == ChildRows::None)
          continue;
        assert(child < _RowCount && "a child slot names one of the rows");
        const uint32_t childRank = RankOf(child);
        if (_Mode == NodeMode && placed[childRank])
          continue;
        positions.push_back(_Rows[child].InputPosition);
        placed[childRank] = 1;
      }
    }
    return placed;
  }

  // A sort changes the order, never what is shown: what the two levels
  // cannot place (a child of no top-level row, a row outside the table, a
  // tile without object) follows, in label order, equal labels in input
  // order. Where every row is placed this is one pass over the flags, or
  // none where there are none (every row placed).
  void AppendUnplaced(const std::vector<uint8_t> &placed, std::vector<int> &positions) {
    if (placed.empty())
      return;
    std::vector<uint32_t> rest; // ranks
    for (uint32_t rank = 0; rank < _RowCount; ++rank)
      if (!placed[rank])
        rest.push_back(rank);
    if (rest.empty())
      return;
    for (uint32_t rank : rest)
      LabelOfRow(VisitOf(rank));
    const int order = _Order;
    const RankedLabels labels = LabelsByRank();
    std::stable_sort(rest.begin(), rest.end(), [&labels, order](uint32_t a, uint32_t b) {
      return order == 0 ? CompareLabels(labels[a], labels[b]) < 0
                        : CompareLabels(labels[b], labels[a]) < 0;
    });
    for (uint32_t rank : rest)
      positions.push_back(_Rows[VisitOf(rank)].InputPosition);
  }

  const int _Mode;
  const int _Order;
  const std::vector<ZULBaseUnknown_var> &_Input;
  const ZULListPtrZULIPLMListFrameObject &_Objects;
  ZULPLMIDHashTable *const _Table;
  ZULPLMListFrameViewModel *const _Model;
  const bool _OwnModel;
  // Set, with _Rows, by InitialRows: declared before it.
  size_t _RowCount = 0;
  const ZULPLMListFrameDisplayOrder *_Display = nullptr;
  const std::vector<int> *_IndexOfRow = nullptr;
  // The caller's room, else the run's own.
  ZULPLMListFrameSortRoom _OwnRoom;
  ZULPLMListFrameSortRoom &_Room;
  // By visit.
  std::vector<SortRow> &_Rows;
  // Each row's label, once read, and the labels made up on the way.
  std::vector<std::string_view> &_Labels;
  // By visit: the labels made up for rows whose labels are not kept.
  std::unordered_map<uint32_t, std::string_view> _MadeUpOfRow;
  std::deque<ZULUnicodeString> _Owned;
  ZULUnicodeString _Scratch;
  static constexpr size_t MaxSharedLabels = 4096;
  std::unordered_set<std::string_view> _Shared;
  const ZULPLMCell _Cell;
  const bool _SingleRevision;
  const bool _ByName;
  // The label is one of the node's own texts, a long one kept apart.
  const bool _ByNodeText;
  const Grouping _Grouping;
  // By rank.
  std::vector<uint8_t> _Pass;
  DistinctLabels _Distinct;
  std::vector<SortKey> &_Keys;
  std::vector<NumberKey> &_Numbers;
  // Whether every key made has a packed form; whether every label keyed is
  // a number (its key then in _Numbers, else in _Keys).
  bool _AllPacked = true;
  bool _AllNumbers = true;
  // Top-level rows noted; visits made before the counting gave up.
  size_t _TopLevelRows = 0;
  uint32_t _CountedVisits = 0;
  FirstPositionMap _FirstPosition;
  std::vector<int> &_ChildIndexes = ClearedChildIndexes();
  // By rank; not kept while _OwnRowsComplete.
  std::vector<uint8_t> _HasObject;
  bool _OwnRowsComplete = false;
  // The rows are visited without records (VisitLean).
  bool _Lean = false;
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
                                  ZULPLMIDHashTable *table, ZULPLMListFrameViewModel *model,
                                  ZULPLMListFrameSortRoom *room) {
  SetSortContext(mode, column, model);
  return SortRun(mode, items, column, order, objects, table, model, room).Positions();
}
