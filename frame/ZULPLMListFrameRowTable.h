#pragma once
/// \file
/// Which fill row shows which object, as the frame's last fill made them,
/// for everything that asks about rows afterwards (selection, zoom,
/// availability): the first fill row of each object index, the identifier
/// table's index of each row object, and the model slot of the node each
/// row's AddRow added. Rebuilt in the fill's single pass; internal to the
/// frame.
///
/// Two of the three row spaces meet here, each its own type
/// (ZULPLMListFrameRowNumber.h): a fill row (ZULPLMFillRow, what the
/// selection record holds) and the model slot (ZULPLMModelSlot) of its
/// node; the display row that a slot shows at is the model's business.
///
/// What may be relied on: every answer is constant time; an index or row
/// outside what the fill saw answers 0. The table notes hold only while the
/// identifier table is the one, at the generation, that the fill started
/// with; the model slots only while the model is the one, at the clear,
/// that the fill filled.

#include "ZULPLMListFrameRowNumber.h"

#include <atomic>
#include <cstddef>
#include <vector>

class ZULPLMListFrameRowTable {
public:
  /// Starts a fill over `objects` object indexes. `table` and
  /// `tableGeneration` are the identifier table as the fill begins; `model`
  /// and `modelClears` the model it fills (null when none).
  void Begin(int objects, const void *table, unsigned long tableGeneration, const void *model,
             unsigned long modelClears) {
    _FirstRow.assign(static_cast<size_t>(objects > 0 ? objects : 0) + 1, 0);
    _TableIndex.assign(_FirstRow.size(), 0);
    _SlotOfRow.clear();
    _Table = table;
    _TableGeneration = tableGeneration;
    _Model = model;
    _ModelClears = modelClears;
    static std::atomic<unsigned long> fills{0};
    _Fill = ++fills;
  }

  /// This fill, told apart from every other fill of every frame: what a
  /// fill noted on the tiles it made holds for that fill only. Never 0.
  unsigned long Fill() const { return _Fill; }

  /// Fill row `fillRow` shows object `index` (any value; only 1 to the
  /// object count are noted).
  void AddRow(int index, ZULPLMFillRow fillRow) {
    if (index >= 1 && static_cast<size_t>(index) < _FirstRow.size() &&
        _FirstRow[static_cast<size_t>(index)] == 0)
      _FirstRow[static_cast<size_t>(index)] = fillRow.Value();
  }
  /// The model added the node of fill row `fillRow` at `slot`.
  void NoteSlot(ZULPLMFillRow fillRow, ZULPLMModelSlot slot) {
    if (!fillRow)
      return;
    if (_SlotOfRow.size() <= fillRow.Offset())
      _SlotOfRow.resize(fillRow.Offset() + 1, 0);
    _SlotOfRow[fillRow.Offset()] = slot.Value();
  }
  /// The identifier table gives `tableIndex` for object `index`'s component.
  void NoteTableIndex(int index, int tableIndex) {
    if (index >= 1 && static_cast<size_t>(index) < _TableIndex.size())
      _TableIndex[static_cast<size_t>(index)] = tableIndex;
  }
  /// Room for `rows` fill rows, made once.
  void Reserve(int rows) {
    if (rows > 0)
      _SlotOfRow.reserve(static_cast<size_t>(rows));
  }

  /// The first fill row of object `index`, none when it has none.
  ZULPLMFillRow FirstRowOf(int index) const {
    return ZULPLMFillRow(index >= 1 && static_cast<size_t>(index) < _FirstRow.size()
                             ? _FirstRow[static_cast<size_t>(index)]
                             : 0);
  }
  /// The table index noted for object `index`, 0 when none was.
  int TableIndexOf(int index) const {
    return index >= 1 && static_cast<size_t>(index) < _TableIndex.size()
               ? _TableIndex[static_cast<size_t>(index)]
               : 0;
  }
  /// Asks the memory for the table index noted for object `index`.
  void PrefetchTableIndex(int index) const {
    if (index >= 1 && static_cast<size_t>(index) < _TableIndex.size())
      __builtin_prefetch(&_TableIndex[static_cast<size_t>(index)]);
  }
  bool TableNotesHold(const void *table, unsigned long generation) const {
    return table && table == _Table && generation == _TableGeneration;
  }
  /// No note of a table index holds any more (the table changed while the
  /// fill was still adding rows).
  void DropTableNotes() { _Table = nullptr; }

  /// The model slot of fill row `fillRow`'s node, none when its AddRow
  /// added none (or more than one) or the notes no longer hold for `model`.
  ZULPLMModelSlot SlotOfRow(ZULPLMFillRow fillRow, const void *model,
                            unsigned long modelClears) const {
    if (!model || model != _Model || modelClears != _ModelClears || !fillRow ||
        fillRow.Offset() >= _SlotOfRow.size())
      return ZULPLMModelSlot();
    return ZULPLMModelSlot(_SlotOfRow[fillRow.Offset()]);
  }

private:
  /// Object index -> first fill row's value (0: none).
  std::vector<int> _FirstRow;
  /// Object index -> table index noted by the fill (0: none).
  std::vector<int> _TableIndex;
  /// Fill row's offset -> model slot's value (0: none).
  std::vector<int> _SlotOfRow;
  const void *_Table = nullptr;
  unsigned long _TableGeneration = 0;
  const void *_Model = nullptr;
  unsigned long _ModelClears = 0;
  unsigned long _Fill = 0;
};
