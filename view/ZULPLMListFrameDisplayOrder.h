#pragma once
/// \file
/// Where the model shows each of its nodes: a mapping between the model
/// slots (the order the nodes were added in since the model was last
/// emptied) and the display rows (the order the list shows them in), kept
/// in both directions together and rebuilt together, once per sort.
///
/// A caller may rely on: both directions are constant time and agree (the
/// row of a slot shows that slot); an addition shows the new slot on a new
/// last row; a slot or row outside the mapping answers "no row" (0).

#include "ZULPLMListFrameRowNumber.h"

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

class ZULPLMListFrameDisplayOrder {
public:
  /// How many slots (and rows) there are.
  int Size() const { return static_cast<int>(_RowOfSlot.size()); }

  /// A new slot, shown on a new last row.
  ZULPLMModelSlot Append() {
    const int next = Size() + 1;
    _RowOfSlot.push_back(next);
    _SlotOfRow.push_back(next);
    return ZULPLMModelSlot(next);
  }
  /// No slot left; the room is kept for the next fill.
  void Clear() {
    _RowOfSlot.clear();
    _SlotOfRow.clear();
  }
  /// Room for `total` slots, made once.
  void Reserve(size_t total) {
    _RowOfSlot.reserve(total);
    _SlotOfRow.reserve(total);
  }

  /// The display row that shows `slot`.
  ZULPLMDisplayRow RowOfSlot(ZULPLMModelSlot slot) const {
    if (!slot || slot.Value() > Size())
      return ZULPLMDisplayRow();
    return ZULPLMDisplayRow(_RowOfSlot[slot.Offset()]);
  }
  /// The slot that `row` shows.
  ZULPLMModelSlot SlotOfRow(ZULPLMDisplayRow row) const {
    if (!row || row.Value() > Size())
      return ZULPLMModelSlot();
    return ZULPLMModelSlot(_SlotOfRow[row.Offset()]);
  }
  /// Every slot's display row (1-based) at the slot's offset, for a reader
  /// that walks all slots in the order they were added, their order in
  /// memory. Valid until the mapping next changes.
  const std::vector<int> &RowsBySlot() const { return _RowOfSlot; }
  /// Asks the memory for the entry that SlotOfRow(row) reads.
  void PrefetchSlotOfRow(ZULPLMDisplayRow row) const {
    if (row && row.Value() <= Size())
      __builtin_prefetch(&_SlotOfRow[row.Offset()]);
  }
  /// The same for RowOfSlot(slot).
  void PrefetchRowOfSlot(ZULPLMModelSlot slot) const {
    if (slot && slot.Value() <= Size())
      __builtin_prefetch(&_RowOfSlot[slot.Offset()]);
  }

  /// A new order made in one pass from the current one: the new rows are
  /// given in turn, from the first, each by the current row that shows the
  /// slot it is to show, every current row once. Until it is finished,
  /// RowOfSlot answers the new row of each slot given so far and SlotOfRow
  /// the current order.
  class Reordering {
  public:
    explicit Reordering(ZULPLMListFrameDisplayOrder &order)
        : _Order(order), _SlotOfRow(std::move(order._Spare)) {
      // Every entry is written by Next: a room kept from the last
      // reordering is neither cleared nor faulted in again.
      _SlotOfRow.resize(order._SlotOfRow.size());
    }

    /// The next new row shows what `from` shows now: its slot.
    ZULPLMModelSlot Next(ZULPLMDisplayRow from) {
      assert(from && from.Value() <= _Order.Size() && _Next < _SlotOfRow.size() &&
             "every current row is given once");
      const int slot = _Order._SlotOfRow[from.Offset()];
      _SlotOfRow[_Next] = slot;
      _Order._RowOfSlot[static_cast<size_t>(slot - 1)] = static_cast<int>(++_Next);
      return ZULPLMModelSlot(slot);
    }
    /// Asks the memory for what Next(from) reads: the rows come from all
    /// over the current order, so a caller asks for them some rows ahead.
    void Prefetch(ZULPLMDisplayRow from) const { _Order.PrefetchSlotOfRow(from); }
    /// Asks for what Next(from) writes, once what Prefetch asked for has
    /// arrived: about half as far ahead.
    void PrefetchWrite(ZULPLMDisplayRow from) const {
      const ZULPLMModelSlot slot = _Order.SlotOfRow(from);
      if (slot)
        __builtin_prefetch(&_Order._RowOfSlot[slot.Offset()], 1);
    }
    /// Every row given: the new order takes effect.
    void Finish() {
      assert(_Next == _SlotOfRow.size() && "every row is given once");
      _Order._SlotOfRow.swap(_SlotOfRow);
      _Order._Spare = std::move(_SlotOfRow);
    }

  private:
    ZULPLMListFrameDisplayOrder &_Order;
    std::vector<int> _SlotOfRow;
    size_t _Next = 0;
  };

private:
  /// Slot -> display row, at the slot's offset.
  std::vector<int> _RowOfSlot;
  /// Display row -> slot, at the row's offset.
  std::vector<int> _SlotOfRow;
  /// The room of the order before the last reordering, for the next one.
  std::vector<int> _Spare;
};
