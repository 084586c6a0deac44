// The flat hash map from pointer-sized keys to pointer-sized values.

#include "ZULPointerHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// A clear costs what the table held: a table grown for many keys keeps its
// room while the next fill is as big, and gives it back once only a few keys
// were held since, so that later clears do not walk the empty slots.
TEST(PointerHashMap, shouldGiveBackRoomOnClearOnlyWhenLittleOfItWasUsed) {
  struct {
    const char *Desc;
    size_t Reserved, Held;
    bool RoomKept;
  } Cases[] = {
      {"a full table keeps its room", 100000, 100000, true},
      {"a table more than an eighth used keeps its room", 100000, 40000, true},
      {"one key in a big table gives the room back", 100000, 1, false},
      {"a few keys in a small table give it back too", 100, 3, false},
  };
  for (const auto &c : Cases) {
    ZULPointerHashMap map;
    map.Reserve(c.Reserved);
    const size_t room = map.Capacity();
    for (size_t k = 0; k < c.Held; ++k)
      map.InsertIfAbsent(PointerKey(k), static_cast<Value>(k));
    map.Clear();
    EXPECT_TRUE(map.Empty()) << c.Desc;
    if (c.RoomKept)
      EXPECT_EQ(map.Capacity(), room) << c.Desc;
    else
      EXPECT_EQ(map.Capacity(), 0u) << c.Desc;
    EXPECT_FALSE(map.Contains(PointerKey(0))) << c.Desc;
    EXPECT_TRUE(map.InsertIfAbsent(PointerKey(0), 7)) << c.Desc << ": usable after the clear";
    ASSERT_NE(map.Find(PointerKey(0)), nullptr) << c.Desc;
    EXPECT_EQ(*map.Find(PointerKey(0)), 7) << c.Desc;
  }
}

// The selection's life: every row selected, then one click after another.
// Only the clear after the big selection walks its room; the clears after
// that find a small table.
TEST(PointerHashMap, shouldShrinkAfterABigSelectionGivesWayToOneItem) {
  ZULPointerHashMap map;
  map.Reserve(50000);
  for (size_t k = 0; k < 50000; ++k)
    map.InsertIfAbsent(PointerKey(k), static_cast<Value>(k));
  const size_t big = map.Capacity();
  map.Clear();
  EXPECT_EQ(map.Capacity(), big) << "the clear of a full table keeps the room for a refill";
  map.InsertIfAbsent(PointerKey(7), 0);
  map.Clear();
  map.InsertIfAbsent(PointerKey(8), 0);
  EXPECT_LE(map.Capacity(), 16u) << "one item held since the big clear: the room is given back";
  EXPECT_TRUE(map.Contains(PointerKey(8)));
  EXPECT_FALSE(map.Contains(PointerKey(7)));
}

TEST(PointerHashMap, shouldKeepTightlyPackedAndInterleavedKeysApart) {
  // Neighbouring addresses share their slot runs: every one must still be
  // found, and its untaken neighbours not.
  std::vector<unsigned char> block(16 * 20000);
  auto key = [&](size_t k) { return reinterpret_cast<Key>(&block[16 * k]); };
  ZULPointerHashMap map;
  for (size_t k = 0; k < 20000; k += 2)
    ASSERT_TRUE(map.InsertIfAbsent(key(k), 1)) << k;
  for (size_t k = 0; k < 20000; k += 2)
    ASSERT_FALSE(map.InsertIfAbsent(key(k), 1)) << "held once: " << k;
  EXPECT_EQ(map.Size(), 10000u);
  for (size_t k = 0; k < 20000; ++k)
    ASSERT_EQ(map.Contains(key(k)), k % 2 == 0) << k;
  EXPECT_FALSE(map.Contains(key(2) + 1)) << "a pointer inside a held key's bytes";
}

TEST(PointerHashMap, shouldFindWhatStaysThroughErasuresAndReuse) {
  struct {
    const char *Desc;
    size_t Count;
    Key (*KeyOf)(size_t);
  } Cases[] = {
      {"pointers", 3000, [](size_t k) { return PointerKey(k); }},
      {"small integers", 3000, [](size_t k) { return static_cast<Key>(k + 1); }},
      {"the two reserved keys among others", 4,
       [](size_t k) { return k == 0   ? Key{0}
                             : k == 1 ? UINTPTR_MAX
                                      : PointerKey(k); }},
  };
  for (const auto &c : Cases) {
    ZULPointerHashMap map;
    // Every round inserts all keys, erases two thirds, and checks; the
    // erased slots are reused or swept by growth without losing a key.
    for (int round = 0; round < 3; ++round) {
      for (size_t k = 0; k < c.Count; ++k)
        map.InsertIfAbsent(c.KeyOf(k), static_cast<Value>(k));
      for (size_t k = 0; k < c.Count; ++k)
        if (k % 3 != 0) {
          EXPECT_TRUE(map.Erase(c.KeyOf(k))) << c.Desc << " " << k;
        }
      EXPECT_FALSE(map.Erase(c.KeyOf(1))) << c.Desc << ": erased once";
      EXPECT_EQ(map.Size(), (c.Count + 2) / 3) << c.Desc;
      for (size_t k = 0; k < c.Count; ++k) {
        const Value *v = map.Find(c.KeyOf(k));
        ASSERT_EQ(v != nullptr, k % 3 == 0) << c.Desc << ", round " << round << ", key " << k;
        if (v) {
          EXPECT_EQ(*v, static_cast<Value>(k)) << c.Desc;
        }
      }
    }
  }
}
