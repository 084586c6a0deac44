// The reference host's save-scope objects: the display rule the list frame
// asks at every fill, their components, and the scope that owns them.

#include "ZULHostComponent.h"
#include "ZULHostSaveScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int All = ZULHostFilterAll;

} // namespace

TEST(ScopeObjectTests, shouldAnswerIsDisplayedFromFiltersSubstitutesAndAggregation) {
  struct {
    const char *Desc;
    int Type;
    std::function<void(ZULHostScopeObject &object, ZULHostScopeObject &parent)> Setup;
    int FilterA, FilterB;
    short Mode;
    int Expected;
  } Cases[] = {
      {"no filter in force", 0, nullptr, 0, 0, 1, 2},
      {"kind shown", 0, nullptr, ZULHostFilterProductReference, All, 1, 2},
      {"kind hidden", 0, nullptr, All & ~ZULHostFilterProductReference, All, 1, 0},
      {"kind hidden but its bit not in force", 0, nullptr, 0, All & ~ZULHostFilterProductReference,
       1, 2},
      {"product instance hidden", 1, nullptr, All & ~ZULHostFilterProductInstance, All, 1, 0},
      {"representation reference hidden", 2, nullptr, All & ~ZULHostFilterRepReference, All, 1, 0},
      {"representation instance hidden", 3, nullptr, All & ~ZULHostFilterRepInstance, All, 1, 0},
      {"connection hidden by its own bit", 4, nullptr, All & ~ZULHostFilterConnection, All, 1, 0},
      {"connection kept when ports are hidden", 4, nullptr, All & ~ZULHostFilterPort, All, 1, 2},
      {"port hidden by its own bit", 5, nullptr, All & ~ZULHostFilterPort, All, 1, 0},
      {"port kept when connections are hidden", 5, nullptr, All & ~ZULHostFilterConnection, All, 1,
       2},
      {"modified hidden", 0, [](auto &o, auto &) { o.SetModified(true); },
       All & ~ZULHostFilterModified, All, 1, 0},
      {"unchanged kept when modified are hidden", 0, nullptr, All & ~ZULHostFilterModified, All, 1,
       2},
      {"new kept whatever the statuses", 0, [](auto &o, auto &) { o.SetNew(true); }, 0x3F, All, 1,
       2},
      {"deleted hidden", 1, [](auto &o, auto &) { o.SetDeleted(true); },
       All & ~ZULHostFilterDeleted, All, 1, 0},
      {"exclusion root hidden", 0, [](auto &o, auto &) { o.SetExclusionStatus(1); },
       All & ~ZULHostFilterExcluded, All, 1, 0},
      {"excluded impact hidden", 0, [](auto &o, auto &) { o.SetExclusionStatus(2); },
       All & ~ZULHostFilterExcluded, All, 1, 0},
      {"one hidden status hides an object with two", 0,
       [](auto &o, auto &) {
         o.SetModified(true);
         o.SetExclusionStatus(1);
       },
       All & ~ZULHostFilterExcluded, All, 1, 0},
      {"substituted", 0, [](auto &o, auto &p) { o.AddSubstitute(&p); }, All, All, 1, -1},
      {"substituted and filtered out", 0, [](auto &o, auto &p) { o.AddSubstitute(&p); }, 0, All, 1,
       -1},
      {"aggregated child", 2,
       [](auto &o, auto &p) {
         p.SetAggregatedChildren(true);
         o.SetParentObject(&p);
       },
       All, All, 1, 1},
      {"aggregated child, representation mode bit", 2,
       [](auto &o, auto &p) {
         p.SetAggregatedChildren(true);
         o.SetParentObject(&p);
       },
       All, All, 3, 1},
      {"aggregated child when the frame cannot zoom", 2,
       [](auto &o, auto &p) {
         p.SetAggregatedChildren(true);
         o.SetParentObject(&p);
       },
       All, All, 0, 2},
      {"aggregated child filtered out", 2,
       [](auto &o, auto &p) {
         p.SetAggregatedChildren(true);
         o.SetParentObject(&p);
       },
       All & ~ZULHostFilterRepReference, All, 1, 0},
      {"child of a parent that aggregates nothing", 2,
       [](auto &o, auto &p) { o.SetParentObject(&p); }, All, All, 1, 2},
  };
  for (const auto &c : Cases) {
    // Given an object set up as the case says
    ZULHostSaveScope scope;
    ZULHostScopeObject *object = scope.Add("O", c.Type);
    ZULHostScopeObject *parent = scope.Add("P", 0);
    if (c.Setup)
      c.Setup(*object, *parent);
    // When the frame asks; Then the answer follows the documented rule
    EXPECT_EQ(object->IsDisplayed(c.FilterA, c.FilterB, c.Mode), c.Expected) << c.Desc;
  }
}

TEST(ScopeObjectTests, shouldAnswerThePLMClassOfItsTypeFromOneComponentForLife) {
  const char *Classes[] = {"PLMProductReference", "PLMProductInstance", "PLMRepReference",
                           "PLMRepInstance",      "PLMConnection",      "PLMPort"};
  // Given one object whose type code changes
  ZULHostSaveScope scope;
  ZULHostScopeObject *object = scope.Add("O", 0);
  ZULBaseUnknown *component = object->GetComponent();
  for (int type = 0; type < 6; ++type) {
    // When the type is set; Then the same component answers the new class
    object->SetType(type);
    EXPECT_EQ(object->GetComponent(), component) << type;
    EXPECT_STREQ(component->IsA(), Classes[type]) << type;
    EXPECT_TRUE(component->IsAKindOf(Classes[type])) << type;
    EXPECT_TRUE(component->IsAKindOf("ZULBaseUnknown")) << type;
    EXPECT_FALSE(component->IsAKindOf(Classes[(type + 1) % 6])) << type;
  }
  // Any code that names no PLM class, and a known one after it
  for (int type : {6, -1, 1000, -2147483647 - 1}) {
    object->SetType(type);
    EXPECT_STREQ(component->IsA(), "ZULHostComponent") << type;
    EXPECT_EQ(object->Component()->Object(), object) << type;
  }
  object->SetType(ZULPLMPort);
  EXPECT_STREQ(component->IsA(), "PLMPort");
  // The table keeps finding the object by its component.
  EXPECT_EQ(scope.Table().Find(component), 1);
  EXPECT_EQ(object->Component()->Object(), object);
}

TEST(ScopeObjectTests, shouldLeaveAComponentHeldElsewhereWithoutItsObject) {
  // Given a component someone holds a reference on
  auto *object = new ZULHostScopeObject("O", ZULPLMPort);
  ZULHostComponent *component = object->Component();
  component->AddRef();
  // When its object goes
  object->Release();
  // Then the component no longer leads to it but still knows its class
  EXPECT_EQ(component->Object(), nullptr);
  EXPECT_STREQ(component->IsA(), "PLMPort");
  EXPECT_EQ(component->Release(), 0u);
}

TEST(ScopeObjectTests, shouldAnswerItsInterfaceAndNullForEmptyTexts) {
  ZULHostSaveScope scope;
  ZULHostScopeObject *object = scope.Add("O", 0);
  // Its own interface comes back with a reference.
  void *out = nullptr;
  ASSERT_EQ(object->QueryInterface(ZULIPLMListFrameObject::IID(), &out), S_OK);
  EXPECT_EQ(out, static_cast<ZULIPLMListFrameObject *>(object));
  EXPECT_EQ(object->GetRefCount(), 2u);
  object->Release();
  EXPECT_STREQ(object->IsA(), "ZULHostScopeObject");
  // An empty text is no text; a set one is the object's own.
  EXPECT_EQ(object->GetName(), nullptr);
  object->SetName("Bolt");
  ASSERT_NE(object->GetName(), nullptr);
  EXPECT_EQ(*object->GetName(), "Bolt");
  EXPECT_EQ(object->GetName(), object->GetName());
  // Lists are never null, and a null entry is never added.
  object->AddChild(nullptr);
  ASSERT_NE(object->GetChildren(), nullptr);
  EXPECT_EQ(object->GetChildren()->Size(), 0);
  object->BeginFill();
  object->BeginFill();
  EXPECT_EQ(object->BeginFillCount(), 2);
}

TEST(ScopeObjectTests, shouldAnswerASharedTextUntilItsOwnTextReplacesIt) {
  // Given two objects sharing one text of their scope
  ZULHostSaveScope scope;
  ZULHostScopeObject *a = scope.Add("A", 0);
  ZULHostScopeObject *b = scope.Add("B", 0);
  const ZULHostTextStore::Handle releasedHandle = scope.KeepText("RELEASED");
  const ZULUnicodeString *released = &scope.Texts().At(releasedHandle);
  a->ShareText(ZULHostText::Maturity, scope.Texts(), releasedHandle);
  b->ShareText(ZULHostText::Maturity, scope.Texts(), releasedHandle);
  EXPECT_EQ(a->GetMaturity(), released);
  EXPECT_EQ(b->GetMaturity(), released);
  EXPECT_EQ(a->SharedText(ZULHostText::Maturity), released);
  // When one sets a text of its own
  a->SetMaturity("IN_WORK");
  // Then only that one changes, and the shared text is untouched
  ASSERT_NE(a->GetMaturity(), nullptr);
  EXPECT_EQ(*a->GetMaturity(), "IN_WORK");
  EXPECT_EQ(a->SharedText(ZULHostText::Maturity), nullptr) << "its own copy is not shared";
  EXPECT_EQ(b->GetMaturity(), released);
  EXPECT_EQ(*released, "RELEASED");
  // and an empty text or none is no text
  b->ShareText(ZULHostText::Maturity, scope.Texts(), scope.KeepText(""));
  EXPECT_EQ(b->GetMaturity(), nullptr);
  a->ShareText(ZULHostText::Maturity, scope.Texts(), ZULHostTextStore::None);
  EXPECT_EQ(a->GetMaturity(), nullptr);
  EXPECT_EQ(a->Comment().Str(), "");
  // and a text of another store is answered too, as a copy of it
  ZULHostTextStore other;
  a->ShareText(ZULHostText::Gel, other, other.Keep("Sheet Metal"));
  ASSERT_NE(a->GetGel(), nullptr);
  EXPECT_EQ(*a->GetGel(), "Sheet Metal");
  EXPECT_EQ(a->SharedText(ZULHostText::Gel), nullptr);
  EXPECT_EQ(a->GetMaturity(), nullptr) << "the other texts stay as they were";
}

TEST(ScopeObjectTests, shouldKeepEveryTextOfAStoreWhereItIsAcrossItsChunks) {
  // Enough texts for several of the store's chunks: a text must neither
  // move nor change when later ones come
  ZULHostTextStore store;
  std::vector<ZULHostTextStore::Handle> handles;
  std::vector<const ZULUnicodeString *> places;
  for (int k = 0; k < 5000; ++k) {
    handles.push_back(store.Keep("text number " + std::to_string(k)));
    places.push_back(&store.At(handles.back()));
  }
  EXPECT_EQ(store.Size(), 5000u);
  for (int k = 0; k < 5000; ++k) {
    EXPECT_NE(handles[k], ZULHostTextStore::None);
    EXPECT_EQ(&store.At(handles[k]), places[k]) << k;
    EXPECT_EQ(store.At(handles[k]).Str(), "text number " + std::to_string(k)) << k;
  }
}

TEST(ScopeObjectTests, shouldRefuseIdsThatAreEmptyOrTakenAndOwnOneReferencePerObject) {
  ZULHostSaveScope scope;
  ZULHostScopeObject *a = scope.Add("A", 0);
  ASSERT_TRUE(a);
  EXPECT_EQ(scope.Add("A", 1), nullptr);
  EXPECT_EQ(scope.Add("", 1), nullptr);
  auto *taken = new ZULHostScopeObject("A", 1);
  EXPECT_FALSE(scope.Adopt(taken));
  EXPECT_EQ(taken->GetRefCount(), 1u);
  taken->Release();
  EXPECT_FALSE(scope.Adopt(nullptr));
  auto *b = new ZULHostScopeObject("B", 1);
  EXPECT_TRUE(scope.Adopt(b));
  // The scope holds the creation references, nothing more.
  EXPECT_EQ(scope.Size(), 2);
  EXPECT_EQ(scope.IndexOf("B"), 2);
  EXPECT_EQ(scope.Table().Find(b->GetComponent()), 2);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(b->GetRefCount(), 1u);
  EXPECT_EQ(scope.Object(0), nullptr);
  EXPECT_EQ(scope.Object(3), nullptr);
}

TEST(ScopeObjectTests, shouldFindEveryIdAndItsPlaceAfterTheIndexGrewMoreThanOnce) {
  // Given far more objects than the index first makes room for, added one by
  // one without a reservation, and ids that differ only in their last bytes
  ZULHostSaveScope scope;
  constexpr int Count = 5000;
  for (int k = 1; k <= Count; ++k)
    ASSERT_TRUE(scope.Add("Part-" + std::to_string(k), k % 6)) << k;
  // Then each is found at its place, which the object knows too, and none
  // can be added again
  for (int k = 1; k <= Count; ++k) {
    const std::string id = "Part-" + std::to_string(k);
    ASSERT_EQ(scope.IndexOf(id), k) << id;
    EXPECT_EQ(scope.Object(k)->ScopeIndex(), k) << id;
    EXPECT_EQ(scope.Add(id, 0), nullptr) << id;
  }
  EXPECT_EQ(scope.IndexOf("Part-0"), 0);
  EXPECT_EQ(scope.IndexOf("Part-50000"), 0);
  EXPECT_EQ(scope.Size(), Count);
}

TEST(ScopeObjectTests, shouldKeepEveryIdExactlyWhateverItsLength) {
  using namespace std::string_literals;
  // Around the seven bytes kept inside the object, and bytes a store of
  // texts could cut or mangle
  const std::string Ids[] = {"A",
                             "I999999",
                             "I1000000",
                             "3f2b8c1e-9a4d-4e6b-8f0a-2c7d5e1b9a30",
                             "a\0b"s,
                             "\0\0\0\0\0\0\0\0\0"s,
                             "Müller",
                             "Müller-Lüdenscheidt"};
  ZULHostSaveScope scope;
  for (const std::string &id : Ids) {
    ZULHostScopeObject *object = scope.Add(id, 0);
    ASSERT_NE(object, nullptr) << id;
    EXPECT_EQ(object->Id(), id);
  }
  for (const std::string &id : Ids)
    EXPECT_EQ(scope.Find(id) ? scope.Find(id)->Id() : "", id) << "found by its id";
  // An id replaced by a longer, a shorter and a part of itself
  ZULHostScopeObject object("", 0);
  EXPECT_EQ(object.Id(), "");
  for (const std::string &id : Ids) {
    object.SetId(id);
    EXPECT_EQ(object.Id(), id);
  }
  object.SetId("a long id, well past seven bytes");
  object.SetId(object.Id().substr(7));
  EXPECT_EQ(object.Id(), "id, well past seven bytes");
  object.SetId(object.Id().substr(0, 2));
  EXPECT_EQ(object.Id(), "id");
  object.SetId(object.Id());
  EXPECT_EQ(object.Id(), "id");
}
