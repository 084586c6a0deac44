// The platform list's sort of components by a plain comparison function.

#include "ZULComponentLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A component that carries a sort key and the position it was made at.
class Keyed : public ZULBaseUnknown {
public:
  Keyed(int key, int made) : Key(key), Made(made) {}
  int Key, Made;
};

Keyed *K(ZULBaseUnknown_var *item) { return static_cast<Keyed *>(item->get()); }

int ByKey(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b) { return K(a)->Key - K(b)->Key; }

// No order at all: answers by a fixed scramble of both positions.
int Inconsistent(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b) {
  return ((K(a)->Made * 7919 + K(b)->Made * 104729) % 3) - 1;
}
int AlwaysBefore(ZULBaseUnknown_var *, ZULBaseUnknown_var *) { return -1; }

struct Made {
  explicit Made(const std::vector<int> &keys) {
    for (size_t k = 0; k < keys.size(); ++k)
      List.Append(ZULBaseUnknown_var::Adopt(new Keyed(keys[k], static_cast<int>(k))));
    for (const ZULBaseUnknown_var &item : List.Items())
      Items.push_back(item.get());
  }
  /// Every element made, each exactly once, each with its one reference
  /// plus the list's.
  bool SameElements() const {
    std::vector<ZULBaseUnknown *> now;
    for (const ZULBaseUnknown_var &item : List.Items())
      now.push_back(item.get());
    std::vector<ZULBaseUnknown *> before = Items;
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    bool counts = std::all_of(List.Items().begin(), List.Items().end(),
                              [](const ZULBaseUnknown_var &i) { return i->GetRefCount() == 1; });
    return now == before && counts;
  }
  ZULListValZULBaseUnknown_var List;
  std::vector<ZULBaseUnknown *> Items;
};

} // namespace

TEST(QuickSort, shouldOrderByTheComparisonAndKeepEqualElementsInTheirOrder) {
  struct {
    const char *Desc;
    std::vector<int> Keys;
  } Cases[] = {
      {"empty", {}},
      {"one", {5}},
      {"already sorted", {1, 2, 3, 4}},
      {"reversed", {4, 3, 2, 1}},
      {"many equal keys", {2, 1, 2, 1, 2, 1, 2, 0, 2}},
      {"odd length past a power of two", {9, 3, 7, 3, 1, 8, 3, 2, 7, 0, 3, 5, 3, 6, 4, 3, 2}},
  };
  for (const auto &c : Cases) {
    Made made(c.Keys);
    made.List.QuickSort(&ByKey);
    ASSERT_TRUE(made.SameElements()) << c.Desc;
    const std::vector<ZULBaseUnknown_var> &items = made.List.Items();
    for (size_t k = 1; k < items.size(); ++k) {
      const Keyed *a = static_cast<Keyed *>(items[k - 1].get());
      const Keyed *b = static_cast<Keyed *>(items[k].get());
      EXPECT_TRUE(a->Key < b->Key || (a->Key == b->Key && a->Made < b->Made))
          << c.Desc << " at " << k;
    }
  }
}

TEST(QuickSort, shouldKeepEveryElementWhateverTheComparisonAnswers) {
  // A comparison that is no ordering, one that says "before" for every
  // pair, and no comparison at all: the list keeps its elements, and no
  // element is read outside it (the sanitizers check that)
  std::vector<int> keys(1000);
  for (size_t k = 0; k < keys.size(); ++k)
    keys[k] = static_cast<int>((k * 37) % 101);
  for (ZULCompareFunction compare : {&Inconsistent, &AlwaysBefore}) {
    Made made(keys);
    made.List.QuickSort(compare);
    EXPECT_TRUE(made.SameElements());
  }
  Made untouched(keys);
  untouched.List.QuickSort(nullptr);
  for (size_t k = 0; k < keys.size(); ++k)
    EXPECT_EQ(untouched.List.Items()[k].get(), untouched.Items[k]) << "no comparison: no change";
}
