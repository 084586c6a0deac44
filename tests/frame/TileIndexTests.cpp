// The frame's tile index answers as a walk from the first tile does, whatever
// the fill's notes on the tiles say.

#include "ZULPLMListFrameTileIndex.h"

#include "ZULFakeScopeObject.h"
#include "ZULPLMUIListObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned long Fill = 7;

/// The tile a walk from the first finds: the first tile whose GetObject is
/// the object's component.
ZULBaseUnknown *walk(const ZULListValZULBaseUnknown_var &tiles, ZULIPLMListFrameObject *object) {
  for (const ZULBaseUnknown_var &item : tiles.Items())
    if (const ZULPLMUIListObject *tile = ZULPLMUIListObject::FromItem(item.get()))
      if (tile->GetObject() == object->GetComponent())
        return item.get();
  return nullptr;
}

struct TileSpec {
  int Object;   ///< 0-based object of the scope the tile shows
  int Note;     ///< table index noted by the fill, 0 for none
  bool ByFill;  ///< noted by the fill the index trusts (else by another)
};

TEST(TileIndexTest, shouldFindTheFirstTileOfAnObjectWhateverTheNotesSay) {
  struct Case {
    const char *Desc;
    std::vector<TileSpec> Tiles;
    std::vector<int> TableOf; ///< per object, the table index of its component
  } cases[] = {
      {"notes as the table says", {{0, 1, true}, {1, 2, true}, {2, 3, true}}, {1, 2, 3}},
      {"an object shown twice: the first tile",
       {{0, 1, true}, {1, 2, true}, {1, 2, true}, {2, 3, true}},
       {1, 2, 3}},
      {"an object without a tile", {{0, 1, true}, {2, 3, true}}, {1, 2, 3}},
      {"two components the table maps to one index",
       {{0, 1, true}, {1, 1, true}, {2, 3, true}},
       {1, 1, 3}},
      {"a tile another fill noted otherwise", {{0, 1, true}, {1, 3, false}, {2, 3, true}}, {1, 2, 3}},
      {"a component outside the table", {{0, 1, true}, {1, 0, true}, {2, 3, true}}, {1, 0, 3}},
  };
  for (const Case &c : cases) {
    ZULFakeScope scope;
    for (int k = 0; k < 3; ++k)
      scope.Add("o");
    ZULPLMIDHashTable table;
    for (size_t k = 0; k < c.TableOf.size(); ++k)
      table.Insert(scope.Objects[k]->GetComponent(), c.TableOf[k]);
    ZULListValZULBaseUnknown_var tiles;
    for (const TileSpec &t : c.Tiles) {
      auto *tile = new ZULPLMUIListObject(scope.Objects[static_cast<size_t>(t.Object)]);
      tile->NoteTableIndex(t.ByFill ? Fill : Fill + 1, t.Note);
      tiles.Append(ZULBaseUnknown_var::Adopt(tile));
    }
    const ZULPLMListFrameTileIndex index(tiles, Fill, 3, &table);
    for (int o = 0; o < 3; ++o) {
      ZULFakeScopeObject *object = scope.Objects[static_cast<size_t>(o)];
      // With the object's index, with another one, and with none.
      for (int given : {o + 1, 3 - o, 0})
        EXPECT_EQ(index.Find(object, given).get(), walk(tiles, object))
            << c.Desc << ", object " << o << ", index " << given;
    }
    EXPECT_EQ(index.Find(nullptr, 1).get(), nullptr) << c.Desc;
  }
}

TEST(TileIndexTest, shouldGiveBackEveryReferenceOfOneListOrTwo) {
  struct Case {
    const char *Desc;
    int First, Second; ///< sizes; the last entry of each is null
  } cases[] = {
      {"one list", 100, 0},
      {"the second shorter", 100, 40},
      {"the first shorter", 3, 90},
  };
  for (const Case &c : cases) {
    auto *a = new ZULPLMUIListObject(nullptr);
    auto *b = new ZULPLMUIListObject(nullptr);
    ZULListValZULBaseUnknown_var first, second;
    for (int k = 0; k + 1 < c.First; ++k)
      first.Append(ZULBaseUnknown_var(k % 2 ? a : b));
    for (int k = 0; k + 1 < c.Second; ++k)
      second.Append(ZULBaseUnknown_var(k % 3 ? a : b));
    first.Append(ZULBaseUnknown_var());
    if (c.Second)
      second.Append(ZULBaseUnknown_var());
    if (c.Second)
      ZULPLMListFrameTileIndex::GiveBack(first, second);
    else
      ZULPLMListFrameTileIndex::GiveBack(first);
    EXPECT_EQ(first.Size() + second.Size(), 0) << c.Desc;
    EXPECT_EQ(a->GetRefCount(), 1u) << c.Desc;
    EXPECT_EQ(b->GetRefCount(), 1u) << c.Desc;
    a->Release();
    b->Release();
  }
}

} // namespace
