// The controller's selection: its bulk add and its removal of one item.

#include "ZULBasicViewController.h"
#include "ZULPointerHashMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

/// A controller that refuses every item it is given at an odd place, as an
/// override that filters items would.
class OddRefusingController : public ZULBasicViewController {
public:
  OddRefusingController() : ZULBasicViewController(nullptr) {}
  std::vector<int> Notified;
  void AddToSelection(ZULBaseUnknown *item, int notify) override {
    Notified.push_back(notify);
    if (Notified.size() % 2 == 0)
      ZULBasicViewController::AddToSelection(item, notify);
  }
};

std::vector<ZULBaseUnknown_var> Items(size_t n) {
  std::vector<ZULBaseUnknown_var> items;
  for (size_t k = 0; k < n; ++k)
    items.push_back(ZULBaseUnknown_var::Adopt(new ZULBaseUnknown));
  return items;
}

} // namespace

TEST(ControllerSelection, shouldAddItemsInOrderThroughTheOverrideAndSkipRepeats) {
  const std::vector<ZULBaseUnknown_var> items = Items(40);
  ZULListValZULBaseUnknown_var batch;
  for (const ZULBaseUnknown_var &item : items)
    batch.Append(item);
  batch.Append(items[0]); // admitted by the override, already selected
  batch.Append(ZULBaseUnknown_var());

  OddRefusingController controller;
  controller.AddToSelection(items[3].get(), 1); // refused, the first call
  controller.AddItemsToSelection(batch, 0);

  EXPECT_EQ(controller.Notified.size(), 43u) << "every item passes the override";
  EXPECT_EQ(controller.Notified.back(), 0);
  const ZULListValZULBaseUnknown_var selection = controller.GetSelection();
  ASSERT_EQ(selection.Size(), 20);
  for (int k = 1; k <= selection.Size(); ++k)
    EXPECT_TRUE(selection[k] == items[static_cast<size_t>(2 * k - 2)]) << "place " << k;
  EXPECT_EQ(controller.Selection().Items(), selection.Items());
  EXPECT_EQ(controller.IsInSelection(items[0]), 1);
  EXPECT_EQ(controller.IsInSelection(items[1]), 0);
  EXPECT_EQ(controller.IsInSelection(items[3]), 0) << "refused before the batch";
}

TEST(ControllerSelection, shouldTakeItemsOutAndKeepTheOthersInTheirOrder) {
  struct {
    const char *Desc;
    std::vector<int> Removed; ///< places among the items, in the order taken out
    std::vector<int> Added;   ///< then added again, in this order
    std::vector<int> Expected;
  } Cases[] = {
      {"the last one", {5}, {}, {0, 1, 2, 3, 4}},
      {"the first one", {0}, {}, {1, 2, 3, 4, 5}},
      {"inner ones, twice the same", {2, 4, 2}, {}, {0, 1, 3, 5}},
      {"all of them", {0, 1, 2, 3, 4, 5}, {}, {}},
      {"one added back goes last", {1, 3}, {1}, {0, 2, 4, 5, 1}},
      {"added back before the gaps close", {0, 1, 2}, {0, 2}, {3, 4, 5, 0, 2}},
  };
  const std::vector<ZULBaseUnknown_var> items = Items(6);
  for (const auto &c : Cases) {
    ZULBasicViewController controller(nullptr);
    for (const ZULBaseUnknown_var &item : items)
      controller.AddToSelection(item.get(), 1);
    for (int r : c.Removed)
      controller.RemoveFromSelection(items[static_cast<size_t>(r)]);
    for (int a : c.Added)
      controller.AddToSelection(items[static_cast<size_t>(a)].get(), 1);
    std::vector<int> got;
    const ZULListValZULBaseUnknown_var selection = controller.GetSelection();
    for (const ZULBaseUnknown_var &s : selection.Items())
      got.push_back(static_cast<int>(std::find(items.begin(), items.end(), s) - items.begin()));
    EXPECT_EQ(got, c.Expected) << c.Desc;
    for (size_t k = 0; k < items.size(); ++k)
      EXPECT_EQ(controller.IsInSelection(items[k]) == 1,
                std::count(c.Expected.begin(), c.Expected.end(), static_cast<int>(k)) == 1)
          << c.Desc << ", item " << k;
    // Taken out again after the gaps closed: the places found stay right.
    if (!c.Expected.empty()) {
      controller.RemoveFromSelection(items[static_cast<size_t>(c.Expected.back())]);
      EXPECT_EQ(controller.Selection().Size(), static_cast<int>(c.Expected.size()) - 1) << c.Desc;
    }
  }
}

namespace {
class AdoptingController : public ZULBasicViewController {
public:
  AdoptingController() : ZULBasicViewController(nullptr) {}
  using ZULBasicViewController::AdoptItems;
};
} // namespace

TEST(ControllerSelection, shouldTakeOverTheReferencesOfAdoptedItemsAndSkipRepeats) {
  // Given a selection of one item, and items that repeat it, repeat each
  // other and hold a null, each with a reference for the selection
  const std::vector<ZULBaseUnknown_var> items = Items(3);
  for (const bool emptyFirst : {true, false}) {
    AdoptingController controller;
    if (!emptyFirst)
      controller.AddToSelection(items[2].get(), 0);
    ZULListValZULBaseUnknown_var adopted;
    for (size_t k : {0u, 2u, 1u, 0u})
      adopted.Append(items[k]);
    adopted.Append(ZULBaseUnknown_var());

    // When they are adopted
    controller.AdoptItems(adopted);

    // Then each is selected once, in order after those already there, the
    // repeats' references given back and the list left empty
    std::vector<ZULBaseUnknown *> expected{items[0].get(), items[2].get(), items[1].get()};
    if (!emptyFirst)
      expected = {items[2].get(), items[0].get(), items[1].get()};
    std::vector<ZULBaseUnknown *> selected;
    for (const ZULBaseUnknown_var &item : controller.Selection().Items())
      selected.push_back(item.get());
    EXPECT_EQ(selected, expected) << emptyFirst;
    EXPECT_EQ(adopted.Size(), 0) << emptyFirst;
    for (size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k]->GetRefCount(), 2u)
          << emptyFirst << " item " << k << ": ours and the selection's";
      EXPECT_EQ(controller.IsInSelection(items[k]), 1) << emptyFirst << " item " << k;
    }
    // Each knows its place: one taken out leaves the others in order.
    controller.RemoveFromSelection(ZULBaseUnknown_var(expected[1]));
    selected.clear();
    for (const ZULBaseUnknown_var &item : controller.Selection().Items())
      selected.push_back(item.get());
    EXPECT_EQ(selected, (std::vector<ZULBaseUnknown *>{expected[0], expected[2]})) << emptyFirst;
  }
}
