#pragma once
// The floor of a sort of the model's rows by one column: only what any
// sort of those rows cannot avoid.
//
//  1. One pass over the rows in the order they lie in memory (the order
//     the fill made them), reading each top-level row's label in place, as
//     the sort must: the node (the model's own rows are its nodes, as the
//     sort knows), its name prefix (child rows are placed under their
//     parent, not ordered), the label of the column viewed where the row
//     or its object keeps it, copied only when it is made up on the way;
//     each node and its object asked for from memory some rows ahead.
//  2. For a column of many distinct labels, a least-significant-digit
//     radix sort of (8-byte key, row) pairs, the key being the label's
//     first eight bytes with A-Z folded; the digits on which every key
//     agrees are skipped. The keys do not settle labels that share eight
//     bytes: the floor orders less than the sort must.
//     Where every such label is one number (1 to 14 digits, no leading
//     zero, as row numbers are) and their values lie within twice the
//     number of rows, as the sort finds them, the keys are the values and
//     the rows are counted into their places instead: one pass counts, one
//     places, as the sort does.
//  3. For a column of few distinct labels (no more than the sort counts,
//     max(64, rows / 16)), a counting sort: each label's id from an
//     open-addressed table of the distinct labels, hashed on the length and
//     the first and last eight bytes (a few instructions a row, where a
//     hash of every byte and a map of linked entries cost far more than
//     telling a handful of labels apart needs), those sorted once, the rows
//     counted into them.
//
//  4. Where there are child rows, placing each once under its parent, as
//     no two-level sort can avoid: in the same pass, each child row's table
//     index noted, and each top-level row's list of children read once,
//     each child's table index found by one probe (the table's slots asked
//     for from memory ahead); after the order, each parent's child rows
//     written after it. Without a child row nothing of this is done.
//
// Like the sort, the floor keeps its per-row arrays from one run to the
// next (a Room): made anew, they would be handed out and cleared page by
// page each time, which no sort has to do. A room lives as long as the
// model whose rows it sorts, as the model's own room for its sort does: the
// first sort of a fresh model, floor or not, finds its arrays still to be
// made.
//
// Left out, because they are the sort's own work beyond the order of the
// labels: settling ties past the key, the lock and version grouping, a
// child listed under two parents placed once, rebuilding the model's row
// index.

#include "PLMMngtListFrameObjectServices.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class ZULSortFloor {
  struct Pair {
    uint64_t Key;
    uint32_t Row;
  };
  // Per top-level row, its children's table indexes in _ChildIndexes.
  struct ChildSpan {
    uint32_t Begin = 0, Count = 0;
  };

public:
  /// The per-row arrays kept from one floor to the next.
  struct Room {
    std::vector<Pair> Pairs, Other;
    std::vector<std::pair<uint32_t, uint32_t>> Counted;
    std::vector<ChildSpan> Children;
    std::vector<uint32_t> Counts;
    std::vector<int> ChildIndexes;
    std::vector<uint32_t> ChildRowOfIndex;
  };

  /// Whether the floor for `column` over `model`'s rows counts (few
  /// distinct labels) or radix-sorts; found once, outside any timing.
  static bool Counts(ZULPLMListFrameViewModel &model, const ZULPLMIDHashTable *table,
                     const ZULString &column) {
    Room room;
    ZULSortFloor floor(model, table, column, room);
    std::unordered_set<std::string> ids;
    floor.ForEachTopLevelLabel(
        [&ids](uint32_t, std::string_view label, bool) { ids.emplace(label); });
    return ids.size() <= std::max<size_t>(64, floor._Rows->Size() / 16);
  }

  /// `table` is the model's own identifier table, under which it knows
  /// the order its rows were made in.
  ZULSortFloor(ZULPLMListFrameViewModel &model, const ZULPLMIDHashTable *table,
               const ZULString &column, Room &room)
      : _Room(room), _Rows(model.RowsInPlace()), _Table(const_cast<ZULPLMIDHashTable *>(table)),
        _Cell(ZULPLMCellOf(column == ZULPLMColumnModification ? ZULPLMColumnComment : column)),
        _SingleRevision(_Cell == ZULPLMCellVersion &&
                        ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0)) {
    _Children.clear();
    _ChildIndexes.clear();
    _ChildRowOfIndex.clear();
    if (_Rows)
      model.GetRowsInFillOrder(*_Rows, table, _Order, _IndexOfRow);
  }

  /// The top-level rows (0-based display rows) in the order of their keys,
  /// each followed by its child rows.
  std::vector<uint32_t> Sort(bool counts, int order) {
    std::vector<uint32_t> sorted = counts ? CountingSort(order) : RadixSort(order);
    return _ChildRowsSeen ? PlaceChildRows(sorted) : sorted;
  }

private:
  // The children's table indexes of the object of the top-level row the
  // pass visits `f`-th, kept in visit order as the sort keeps them.
  void NoteChildren(uint32_t f, ZULIPLMListFrameObject *object) {
    if (_Children.empty())
      _Children.assign(_Rows->Items().size(), ChildSpan{});
    const uint32_t begin = static_cast<uint32_t>(_ChildIndexes.size());
    if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
      for (ZULIPLMListFrameObject *child : children->Items())
        if (child) {
          const int k =
              PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(child->GetComponent(), _Table);
          if (k > 0)
            _ChildIndexes.push_back(k);
        }
    _Children[f] = ChildSpan{begin, static_cast<uint32_t>(_ChildIndexes.size() - begin)};
  }

  void NoteChildRow(uint32_t r) {
    if (!_IndexOfRow)
      return;
    const int k = (*_IndexOfRow)[r];
    if (k <= 0)
      return;
    // The table's indexes run from 1 to its size: the map is made once, at
    // the first child row, as the sort makes its own.
    if (_ChildRowOfIndex.empty() && _Table)
      _ChildRowOfIndex.assign(static_cast<size_t>(_Table->Size()) + 1, UINT32_MAX);
    if (static_cast<size_t>(k) >= _ChildRowOfIndex.size())
      _ChildRowOfIndex.resize(std::max<size_t>(static_cast<size_t>(k) + 1, 2 * _ChildRowOfIndex.size()),
                              UINT32_MAX);
    _ChildRowOfIndex[static_cast<size_t>(k)] = r;
  }

  std::vector<uint32_t> PlaceChildRows(const std::vector<uint32_t> &topLevel) const {
    std::vector<uint32_t> placed;
    placed.reserve(_Rows->Items().size());
    // The sorted order jumps about the rows, as the sort's placing does.
    constexpr size_t ahead = 16;
    for (size_t t = 0; t < topLevel.size(); ++t) {
      if (t + ahead < topLevel.size() && !_Children.empty())
        __builtin_prefetch(&_Children[VisitOf(topLevel[t + ahead])]);
      const uint32_t r = topLevel[t];
      placed.push_back(r);
      const uint32_t f = VisitOf(r);
      if (f >= _Children.size())
        continue;
      for (uint32_t c = _Children[f].Begin, end = c + _Children[f].Count; c < end; ++c) {
        const auto k = static_cast<size_t>(_ChildIndexes[c]);
        if (k < _ChildRowOfIndex.size() && _ChildRowOfIndex[k] != UINT32_MAX)
          placed.push_back(_ChildRowOfIndex[k]);
      }
    }
    return placed;
  }

  // Rows visited in fill order are the model's own nodes, which it made
  // itself: as for the sort, there is nothing to ask them.
  ZULPLMListFrameViewNode *NodeAt(const std::vector<ZULBaseUnknown_var> &items, uint32_t r) const {
    if (_Order)
      return static_cast<ZULPLMListFrameViewNode *>(items[r].get());
    return ZULPLMListFrameViewNode::AsNode(items[r].get());
  }

  template <class Visit> void ForEachTopLevelLabel(Visit &&visit) {
    if (!_Rows)
      return;
    const std::vector<ZULBaseUnknown_var> &items = _Rows->Items();
    // Top-level rows visited before the first child row: their children
    // are looked up only once a child row shows, as the sort does.
    size_t deferred = 0, visits = 0;
    const auto at = [&](uint32_t r) {
      ++visits;
      ZULPLMListFrameViewNode *node = NodeAt(items, r);
      if (!node)
        return;
      if (!node->IsNamePrefixEmpty()) {
        if (!_ChildRowsSeen) {
          _ChildRowsSeen = true;
          deferred = visits - 1;
        }
        NoteChildRow(r);
        return;
      }
      std::string_view label;
      bool madeUp = false;
      if (!node->CellLabelInPlace(_Cell, _SingleRevision, label)) {
        const ZULUnicodeString *made = node->CellLabel(_Cell, _SingleRevision, _Scratch);
        label = made ? std::string_view(made->Str()) : std::string_view();
        madeUp = made == &_Scratch;
      }
      visit(r, label, madeUp);
      const auto f = static_cast<uint32_t>(visits - 1);
      if (_ChildRowsSeen)
        if (ZULIPLMListFrameObject *object = node->GetListFrameObject())
          NoteChildren(f, object);
    };
    // The nodes and their objects lie scattered in memory: as the sort
    // does, each is asked for some rows ahead, so that the floor waits no
    // longer on memory than the sort does.
    const auto prefetchNode = [&](uint32_t r) { __builtin_prefetch(items[r].get()); };
    const auto prefetchObject = [&](uint32_t r) {
      const ZULPLMListFrameViewNode *node = NodeAt(items, r);
      ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr;
      // A label of the node's own needs nothing of the object but its
      // children, read only once there are child rows.
      if (!object || (_NodeText && !_ChildRowsSeen))
        return;
      __builtin_prefetch(object);
      if (_ChildRowsSeen && node->IsNamePrefixEmpty())
        if (const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren())
          for (ZULIPLMListFrameObject *child : children->Items())
            if (child)
              _Table->Prefetch(child->GetComponent());
    };
    const size_t n = _Order ? static_cast<size_t>(_Order->Size()) : items.size();
    const auto rowAt = [&](size_t f) {
      return _Order ? static_cast<uint32_t>(_Order->RowOfSlot(ZULPLMModelSlot::AtOffset(f)).Offset())
                    : static_cast<uint32_t>(f);
    };
    for (size_t f = 0; f < n; ++f) {
      // After a sort the rows' entries lie in display order, away from
      // the fill order the pass follows: each is asked for before the node
      // it names, as the sort gathers them.
      if (_Order && f + 32 < n)
        __builtin_prefetch(&items[rowAt(f + 32)]);
      if (f + 16 < n)
        prefetchNode(rowAt(f + 16));
      if (f + 8 < n)
        prefetchObject(rowAt(f + 8));
      if (_ChildRowsSeen && _IndexOfRow && f + 16 < n)
        __builtin_prefetch(&(*_IndexOfRow)[rowAt(f + 16)]);
      at(rowAt(f));
    }
    if (!_ChildRowsSeen)
      return;
    for (size_t f = 0; f < deferred; ++f) {
      const uint32_t r = rowAt(f);
      ZULPLMListFrameViewNode *node = NodeAt(items, r);
      if (ZULIPLMListFrameObject *object = node ? node->GetListFrameObject() : nullptr)
        NoteChildren(static_cast<uint32_t>(f), object);
    }
  }

  // Where the pass visits the row shown at 0-based display row `r`.
  uint32_t VisitOf(uint32_t r) const {
    return _Order ? static_cast<uint32_t>(_Order->SlotOfRow(ZULPLMDisplayRow::AtOffset(r)).Offset())
                  : r;
  }

  static uint64_t KeyOf(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 8);
    uint64_t key = 0;
    for (size_t k = 0; k < n; ++k) {
      auto c = static_cast<unsigned char>(text[k]);
      if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned char>(c + ('a' - 'A'));
      key |= static_cast<uint64_t>(c) << (56 - 8 * k);
    }
    return key;
  }

  // The value of a label that is one number of 1 to 14 digits without
  // leading zero.
  static bool ValueOf(std::string_view text, uint64_t &value) {
    if (text.empty() || text.size() > 14 || text[0] == '0')
      return false;
    uint64_t v = 0;
    for (const char c : text) {
      const unsigned d = static_cast<unsigned char>(c) - unsigned('0');
      if (d >= 10)
        return false;
      v = v * 10 + d;
    }
    value = v;
    return true;
  }

  // The rows of `pairs` whose keys are values, counted into their places,
  // values descending for order 1; false when the values spread too far.
  bool CountValues(const std::vector<Pair> &pairs, int order, std::vector<uint32_t> &sorted) {
    if (pairs.empty())
      return true;
    uint64_t low = pairs[0].Key, high = pairs[0].Key;
    for (const Pair &p : pairs) {
      low = std::min(low, p.Key);
      high = std::max(high, p.Key);
    }
    if (high - low > 2 * static_cast<uint64_t>(pairs.size()) + 1024)
      return false;
    const auto places = static_cast<size_t>(high - low) + 1;
    const auto placeOf = [&](uint64_t v) {
      return static_cast<size_t>(order == 0 ? v - low : high - v);
    };
    std::vector<uint32_t> &counts = _Room.Counts;
    counts.assign(places + 1, 0);
    for (const Pair &p : pairs)
      ++counts[placeOf(p.Key) + 1];
    for (size_t k = 1; k <= places; ++k)
      counts[k] += counts[k - 1];
    sorted.resize(pairs.size());
    for (const Pair &p : pairs)
      sorted[counts[placeOf(p.Key)]++] = p.Row;
    return true;
  }

  std::vector<uint32_t> RadixSort(int order) {
    std::vector<Pair> &pairs = _Room.Pairs;
    pairs.clear();
    pairs.reserve(_Rows ? static_cast<size_t>(_Rows->Size()) : 0);
    const uint64_t flip = order == 0 ? 0 : ~uint64_t(0);
    // Keys are the labels' values while every label is a number.
    bool numbers = true;
    ForEachTopLevelLabel([&](uint32_t r, std::string_view label, bool) {
      uint64_t value;
      if (numbers && ValueOf(label, value)) {
        pairs.push_back(Pair{value, r});
        return;
      }
      if (numbers) {
        numbers = false;
        for (Pair &p : pairs) {
          const std::string digits = std::to_string(p.Key);
          p.Key = KeyOf(digits) ^ flip;
        }
      }
      pairs.push_back(Pair{KeyOf(label) ^ flip, r});
    });
    std::vector<uint32_t> counted;
    if (numbers && CountValues(pairs, order, counted))
      return counted;
    if (numbers)
      for (Pair &p : pairs)
        p.Key ^= flip;
    // Every digit's counts in one pass; a digit all keys agree on moves
    // nothing and is skipped.
    size_t counts[8][256] = {};
    for (const Pair &p : pairs)
      for (unsigned d = 0; d < 8; ++d)
        ++counts[d][(p.Key >> (8 * d)) & 0xFF];
    std::vector<Pair> &other = _Room.Other;
    other.resize(pairs.size());
    for (unsigned d = 0; d < 8; ++d) {
      size_t *count = counts[d];
      if (std::any_of(count, count + 256, [&](size_t c) { return c == pairs.size(); }))
        continue;
      size_t start = 0;
      for (unsigned b = 0; b < 256; ++b) {
        const size_t c = count[b];
        count[b] = start;
        start += c;
      }
      for (const Pair &p : pairs)
        other[count[(p.Key >> (8 * d)) & 0xFF]++] = p;
      pairs.swap(other);
    }
    std::vector<uint32_t> sorted(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k)
      sorted[k] = pairs[k].Row;
    return sorted;
  }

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

  std::vector<uint32_t> CountingSort(int order) {
    // Slot: 1 + the label's id (0 is free), beside the label's hash.
    struct Slot {
      uint32_t Id = 0, Hash = 0;
    };
    std::vector<Slot> slots(256);
    size_t mask = slots.size() - 1;
    std::vector<std::string_view> distinct;
    std::vector<std::pair<uint32_t, uint32_t>> &rows = _Room.Counted; // (row, label id)
    rows.clear();
    rows.reserve(_Rows ? static_cast<size_t>(_Rows->Size()) : 0);
    // A label made up in the scratch text is copied: the distinct labels
    // must outlive the pass.
    std::deque<std::string> owned;
    const auto grow = [&] {
      std::vector<Slot> wider(2 * slots.size());
      const size_t m = wider.size() - 1;
      for (const Slot &slot : slots)
        if (slot.Id) {
          size_t k = slot.Hash & m;
          while (wider[k].Id)
            k = (k + 1) & m;
          wider[k] = slot;
        }
      slots.swap(wider);
      mask = m;
    };
    ForEachTopLevelLabel([&](uint32_t r, std::string_view label, bool madeUp) {
      const uint32_t hash = HashOf(label);
      size_t k = hash & mask;
      for (;; k = (k + 1) & mask) {
        const Slot &slot = slots[k];
        if (!slot.Id)
          break;
        if (slot.Hash == hash && distinct[slot.Id - 1] == label) {
          rows.emplace_back(r, slot.Id - 1);
          return;
        }
      }
      if (madeUp) {
        owned.emplace_back(label);
        label = owned.back();
      }
      distinct.push_back(label);
      const auto id = static_cast<uint32_t>(distinct.size());
      slots[k] = Slot{id, hash};
      rows.emplace_back(r, id - 1);
      if (2 * distinct.size() > slots.size())
        grow();
    });
    std::vector<uint32_t> byLabel(distinct.size());
    for (uint32_t d = 0; d < byLabel.size(); ++d)
      byLabel[d] = d;
    std::sort(byLabel.begin(), byLabel.end(), [&](uint32_t a, uint32_t b) {
      return order == 0 ? ZULUnicodeString::SortCompare(distinct[a], distinct[b]) < 0
                        : ZULUnicodeString::SortCompare(distinct[b], distinct[a]) < 0;
    });
    std::vector<size_t> start(distinct.size() + 1, 0);
    std::vector<uint32_t> rank(distinct.size());
    for (uint32_t k = 0; k < byLabel.size(); ++k)
      rank[byLabel[k]] = k;
    for (const auto &row : rows)
      ++start[rank[row.second] + 1];
    for (size_t k = 1; k < start.size(); ++k)
      start[k] += start[k - 1];
    std::vector<uint32_t> sorted(rows.size());
    for (const auto &row : rows)
      sorted[start[rank[row.second]]++] = row.first;
    return sorted;
  }

  Room &_Room;
  const ZULListValZULBaseUnknown_var *_Rows;
  ZULPLMIDHashTable *_Table;
  const ZULPLMListFrameDisplayOrder *_Order = nullptr;
  const std::vector<int> *_IndexOfRow = nullptr;
  bool _ChildRowsSeen = false;
  std::vector<ChildSpan> &_Children = _Room.Children;
  std::vector<int> &_ChildIndexes = _Room.ChildIndexes;
  // Table index -> the child row showing it.
  std::vector<uint32_t> &_ChildRowOfIndex = _Room.ChildRowOfIndex;
  const ZULPLMCell _Cell;
  const bool _SingleRevision;
  const bool _NodeText = _Cell == ZULPLMCellSeverity || _Cell == ZULPLMCellLock ||
                         _Cell == ZULPLMCellComment;
  ZULUnicodeString _Scratch;
};
