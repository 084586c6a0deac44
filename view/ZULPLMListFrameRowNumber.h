#pragma once
/// \file
/// A 1-based row number that knows which of the module's row spaces it
/// counts in, so that a number of one space cannot be passed where another
/// is meant. Three spaces meet between the frame and its model:
///
/// - a *fill row* (`ZULPLMFillRow`) is a position in the frame's
///   `_RowObjects`, in the order the last fill made the rows; it is what
///   the selection record holds;
/// - a *model slot* (`ZULPLMModelSlot`) is the position at which the model
///   added a node since it was last emptied; a sort does not change it;
/// - a *display row* (`ZULPLMDisplayRow`) is where the list shows a node
///   now, as GetItems lists them from 0; every sort changes it.
///
/// A caller may rely on: 0 (the default) means "no row"; a number is made
/// from an int only explicitly and read back with Value(), or with Offset()
/// as the 0-based index of an array kept in that space.

#include <cassert>
#include <compare>
#include <cstddef>

template <class Space> class ZULPLMListFrameRowNumber {
public:
  constexpr ZULPLMListFrameRowNumber() = default;
  constexpr explicit ZULPLMListFrameRowNumber(int value) : _Value(value) {}

  constexpr int Value() const { return _Value; }
  /// The 0-based index of the number in an array kept in its space.
  constexpr size_t Offset() const {
    assert(_Value >= 1 && "only a row has an offset");
    return static_cast<size_t>(_Value - 1);
  }
  /// The number whose Offset() is `offset`.
  static constexpr ZULPLMListFrameRowNumber AtOffset(size_t offset) {
    return ZULPLMListFrameRowNumber(static_cast<int>(offset + 1));
  }
  /// Whether it names a row at all.
  constexpr explicit operator bool() const { return _Value > 0; }
  /// The number after this one in the same space.
  constexpr ZULPLMListFrameRowNumber Next() const { return ZULPLMListFrameRowNumber(_Value + 1); }

  friend constexpr bool operator==(ZULPLMListFrameRowNumber, ZULPLMListFrameRowNumber) = default;
  friend constexpr auto operator<=>(ZULPLMListFrameRowNumber, ZULPLMListFrameRowNumber) = default;

private:
  int _Value = 0;
};

struct ZULPLMFillRowSpace;
struct ZULPLMModelSlotSpace;
struct ZULPLMDisplayRowSpace;

using ZULPLMFillRow = ZULPLMListFrameRowNumber<ZULPLMFillRowSpace>;
using ZULPLMModelSlot = ZULPLMListFrameRowNumber<ZULPLMModelSlotSpace>;
using ZULPLMDisplayRow = ZULPLMListFrameRowNumber<ZULPLMDisplayRowSpace>;
