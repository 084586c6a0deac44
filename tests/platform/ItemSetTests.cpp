// The controller's selection set and its bulk add.

#include "ZULBasicViewController.h"
#include "ZULItemSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A controller that refuses every item it is given at an odd place, as an
/// override that filters items would.
class OddRefusingController : public ZULBasicViewController {
public:
  OddRefusingController() : ZULBasicViewController(nullptr) {}
  // Gets one entry per call, refused or not, so its length is the place of the current call,
  // counted from 1 over the controller's whole life.
  std::vector<int> Notified;
  void AddToSelection(ZULBaseUnknown *item, int notify) override {
    // Recorded before the parity test: the first call sees size 1 and is refused, the second sees
    // 2 and goes on to the base class.
    Notified.push_back(notify);
    if (Notified.size() % 2 == 0)
      ZULBasicViewController::AddToSelection(item, notify);
  }
};

// The returned vector must outlive the raw pointers that the tests take from it with get().
std::vector<ZULBaseUnknown_var> Items(size_t n) {
  std::vector<ZULBaseUnknown_var> items;
  for (size_t k = 0; k < n; ++k)
    items.push_back(ZULBaseUnknown_var::Adopt(new ZULBaseUnknown));
  return items;
}

} // namespace

TEST(ItemSet, shouldHoldEachItemOnceThroughGrowthAndClear) {
  const std::vector<ZULBaseUnknown_var> items = Items(1000);
  ZULItemSet set;
  EXPECT_FALSE(set.Contains(items[0].get())) << "an empty set holds nothing";
  EXPECT_FALSE(set.Insert(nullptr)) << "null is never held";
  EXPECT_FALSE(set.Contains(nullptr));
  for (const ZULBaseUnknown_var &item : items)
    EXPECT_TRUE(set.Insert(item.get()));
  EXPECT_FALSE(set.Insert(items[500].get())) << "an item is held once";
  EXPECT_EQ(set.Size(), items.size());
  for (const ZULBaseUnknown_var &item : items)
    EXPECT_TRUE(set.Contains(item.get()));

  set.Clear();
  EXPECT_EQ(set.Size(), 0u);
  EXPECT_FALSE(set.Contains(items[1].get())) << "cleared";
  set.Reserve(10);
  EXPECT_TRUE(set.Insert(items[1].get())) << "usable again after a clear";
  EXPECT_TRUE(set.Contains(items[1].get()));
  EXPECT_FALSE(set.Contains(items[2].get()));
}

TEST(ItemSet, shouldAddItemsInOrderThroughTheOverrideAndSkipRepeats) {
  const std::vector<ZULBaseUnknown_var> items = Items(40);
  ZULListValZULBaseUnknown_var batch;
  for (const ZULBaseUnknown_var &item : items)
    batch.Append(item);
  // Batch place 41 is call 42, an even one, so the override lets it through and only the base
  // class can keep the repeat out.
  batch.Append(items[0]); // admitted by the override, already selected
  batch.Append(ZULBaseUnknown_var());

  OddRefusingController controller;
  // This call shifts the parity for the batch: items[0] becomes call 2 and is admitted, items[1]
  // becomes call 3 and is refused. The items with even indexes are therefore the ones selected.
  controller.AddToSelection(items[3].get(), 1); // refused, the first call
  controller.AddItemsToSelection(batch, 0);

  // 43 is 1 single call, 40 items, 1 repeat and 1 null. The null is call 43, so it reaches the
  // override too and is refused there as odd.
  EXPECT_EQ(controller.Notified.size(), 43u) << "every item passes the override";
  EXPECT_EQ(controller.Notified.back(), 0);
  const ZULListValZULBaseUnknown_var selection = controller.GetSelection();
  ASSERT_EQ(selection.Size(), 20);
  // The list counts from 1: place 1 holds items[0], place 2 items[2], and place 20 items[38].
  for (int k = 1; k <= selection.Size(); ++k)
    EXPECT_TRUE(selection[k] == items[static_cast<size_t>(2 * k - 2)]) << "place " << k;
  EXPECT_EQ(controller.Selection().Items(), selection.Items());
  EXPECT_EQ(controller.IsInSelection(items[0]), 1);
  EXPECT_EQ(controller.IsInSelection(items[1]), 0);
  // Its second chance, batch place 4, was call 5, which is odd again.
  EXPECT_EQ(controller.IsInSelection(items[3]), 0) << "refused before the batch";
}

TEST(ItemSet, shouldKeepTightlyPackedAndInterleavedItemsApart) {
  // Neighbouring addresses share their slot runs: every one must still be
  // found, and its untaken neighbours not.
  std::vector<unsigned char> block(16 * 20000);
  ZULItemSet set;
  // The block holds plain bytes, not components; only addresses 16 bytes apart matter here. Even k
  // are inserted, odd k stay out as the neighbours to be missed.
  for (size_t k = 0; k < 20000; k += 2)
    ASSERT_TRUE(set.Insert(&block[16 * k])) << k;
  for (size_t k = 0; k < 20000; k += 2)
    ASSERT_FALSE(set.Insert(&block[16 * k])) << "held once: " << k;
  EXPECT_EQ(set.Size(), 10000u);
  for (size_t k = 0; k < 20000; ++k)
    ASSERT_EQ(set.Contains(&block[16 * k]), k % 2 == 0) << k;
  // block[33] lies one byte past the held address block[32], so only an exact address may match.
  EXPECT_FALSE(set.Contains(&block[16 * 2 + 1])) << "a pointer inside a held item's bytes";
}
