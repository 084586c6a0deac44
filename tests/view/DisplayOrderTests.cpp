// The model's display order: slots and display rows map onto each other in
// both directions, through every reordering, and the row spaces cannot be
// mistaken for one another.

#include "ZULPLMListFrameDisplayOrder.h"
#include "ZULPLMListFrameRowNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// A number of one space is never taken for another's, nor made from an int
// without saying so.
static_assert(!std::is_convertible_v<ZULPLMModelSlot, ZULPLMDisplayRow>);
static_assert(!std::is_convertible_v<ZULPLMDisplayRow, ZULPLMModelSlot>);
static_assert(!std::is_convertible_v<ZULPLMFillRow, ZULPLMModelSlot>);
static_assert(!std::is_convertible_v<int, ZULPLMDisplayRow>);
static_assert(!std::is_convertible_v<ZULPLMDisplayRow, int>);

// "slot>row" for every slot, in slot order, then "|", then "row>slot" for
// every row: one comparison checks both directions.
std::string MappingOf(const ZULPLMListFrameDisplayOrder &order) {
  std::string out;
  for (int s = 1; s <= order.Size(); ++s)
    out += std::to_string(s) + ">" +
           std::to_string(order.RowOfSlot(ZULPLMModelSlot(s)).Value()) + " ";
  out += "|";
  for (int r = 1; r <= order.Size(); ++r)
    out += " " + std::to_string(r) + ">" +
           std::to_string(order.SlotOfRow(ZULPLMDisplayRow(r)).Value());
  return out;
}

void Reorder(ZULPLMListFrameDisplayOrder &order, const std::vector<int> &fromRows) {
  ZULPLMListFrameDisplayOrder::Reordering reordering(order);
  for (int from : fromRows)
    reordering.Next(ZULPLMDisplayRow(from));
  reordering.Finish();
}

TEST(DisplayOrder, shouldKeepBothDirectionsInStepThroughAdditionsAndReorderings) {
  // Given four slots added in display order
  ZULPLMListFrameDisplayOrder order;
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(order.Append(), ZULPLMModelSlot(k));
  EXPECT_EQ(MappingOf(order), "1>1 2>2 3>3 4>4 | 1>1 2>2 3>3 4>4");

  // When the rows are shown in another order, then in another again
  Reorder(order, {3, 1, 4, 2}); // row 1 shows what row 3 showed, ...
  // Then each slot is found where it went, and each row shows its slot
  EXPECT_EQ(MappingOf(order), "1>2 2>4 3>1 4>3 | 1>3 2>1 3>4 4>2");
  Reorder(order, {4, 3, 2, 1});
  EXPECT_EQ(MappingOf(order), "1>3 2>1 3>4 4>2 | 1>2 2>4 3>1 4>3");

  // And a slot added after a reordering is shown last
  EXPECT_EQ(order.Append(), ZULPLMModelSlot(5));
  EXPECT_EQ(order.RowOfSlot(ZULPLMModelSlot(5)), ZULPLMDisplayRow(5));
  EXPECT_EQ(order.SlotOfRow(ZULPLMDisplayRow(5)), ZULPLMModelSlot(5));
}

TEST(DisplayOrder, shouldAnswerNoRowOutsideTheSlotsAndAfterAClear) {
  ZULPLMListFrameDisplayOrder order;
  order.Append();
  order.Append();
  const struct {
    const char *Desc;
    int Number;
  } Cases[] = {{"none", 0}, {"negative", -3}, {"past the last", 3}};
  for (const auto &c : Cases) {
    EXPECT_FALSE(order.RowOfSlot(ZULPLMModelSlot(c.Number))) << c.Desc;
    EXPECT_FALSE(order.SlotOfRow(ZULPLMDisplayRow(c.Number))) << c.Desc;
  }
  order.Clear();
  EXPECT_EQ(order.Size(), 0);
  EXPECT_FALSE(order.RowOfSlot(ZULPLMModelSlot(1)));
  EXPECT_EQ(order.Append(), ZULPLMModelSlot(1));
}

} // namespace
