// The flat hash map from pointer-sized keys to pointer-sized values.

#include "ZULPointerHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Key = ZULPointerHashMap::Key;
using Value = ZULPointerHashMap::Value;

// Keys shaped like the component pointers the map holds: aligned, close
// together, sharing their low bits.
Key PointerKey(size_t k) { return 0x7f0000001000u + 48u * k; }

} // namespace

TEST(PointerHashMap, shouldKeepTheFirstValueOnInsertAndTheLastOnSet) {
  ZULPointerHashMap map;
  EXPECT_EQ(map.Find(PointerKey(1)), nullptr) << "an empty map finds nothing";
  EXPECT_TRUE(map.InsertIfAbsent(PointerKey(1), 10));
  EXPECT_FALSE(map.InsertIfAbsent(PointerKey(1), 11)) << "a key is stored once";
  ASSERT_NE(map.Find(PointerKey(1)), nullptr);
  EXPECT_EQ(*map.Find(PointerKey(1)), 10);

  map.Set(PointerKey(1), 12);
  map.Set(PointerKey(2), 20);
  EXPECT_EQ(*map.Find(PointerKey(1)), 12) << "Set overwrites";
  EXPECT_EQ(*map.Find(PointerKey(2)), 20) << "Set adds";
  EXPECT_EQ(map.Size(), 2u);
}

TEST(PointerHashMap, shouldStoreTheNullAndAllOnesKeysLikeAnyOther) {
  ZULPointerHashMap map;
  EXPECT_TRUE(map.InsertIfAbsent(0, -1));
  EXPECT_TRUE(map.InsertIfAbsent(UINTPTR_MAX, INTPTR_MIN));
  EXPECT_FALSE(map.Contains(1));
  ASSERT_TRUE(map.Contains(0));
  EXPECT_EQ(*map.Find(0), -1);
  EXPECT_EQ(*map.Find(UINTPTR_MAX), INTPTR_MIN);
}

TEST(PointerHashMap, shouldFindEveryKeyAgainAfterGrowingPastSeveralCapacities) {
  // Given a map filled far past its first capacity, with every tenth key
  // overwritten on the way
  ZULPointerHashMap map;
  const size_t n = 5000;
  for (size_t k = 0; k < n; ++k) {
    ASSERT_TRUE(map.InsertIfAbsent(PointerKey(k), static_cast<Value>(k)));
    if (k % 10 == 0)
      map.Set(PointerKey(k / 2), -static_cast<Value>(k / 2));
  }
  EXPECT_EQ(map.Size(), n);
  // Then every key answers its last value, and no other key is found
  for (size_t k = 0; k < n; ++k) {
    const Value *v = map.Find(PointerKey(k));
    ASSERT_NE(v, nullptr) << k;
    const bool overwritten = k % 5 == 0 && k * 2 < n;
    EXPECT_EQ(*v, overwritten ? -static_cast<Value>(k) : static_cast<Value>(k)) << k;
  }
  for (size_t k = n; k < n + 100; ++k)
    EXPECT_FALSE(map.Contains(PointerKey(k))) << k;
}

TEST(PointerHashMap, shouldForgetEveryKeyOnClearAndFillAgain) {
  ZULPointerHashMap map;
  map.Reserve(1000);
  for (size_t k = 0; k < 1000; ++k)
    map.InsertIfAbsent(PointerKey(k), 1);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_FALSE(map.Contains(PointerKey(0)));
  EXPECT_TRUE(map.InsertIfAbsent(PointerKey(0), 2)) << "a cleared key is absent";
  EXPECT_EQ(*map.Find(PointerKey(0)), 2);
  EXPECT_EQ(map.Size(), 1u);
}
