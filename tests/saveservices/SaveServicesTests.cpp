/*
 * Tests the services that lead from a component to the objects of a scope, and the stores of save
 * options and preferences. A hash table gives a component's one-based index in the object list,
 * and the list gives the object. What stands behind an occurrence comes out either as components,
 * each with a reference the caller must release, or as list objects without one, so the tests
 * compare reference counts around the calls. Options and preferences are static and shared by the
 * process, which is why their tests reset them.
 */
#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMReferenceInstance.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULPLMMngtSavePreferences.h"

#include "ZULFakeScopeObject.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// An occurrence component: answers the reference-instance interface itself
/// and tells the two components it was given. Its own count shows whether
/// the reference taken by the query was given back.
class FakeOccurrence : public ZULIPLMReferenceInstance {
public:
  FakeOccurrence(ZULBaseUnknown *reference, ZULBaseUnknown *instance)
      : Reference(reference), Instance(instance) {}
  using ZULBaseUnknown::QueryInterface;
  // Adds a reference for its own interface, which the service has to release once it has read the
  // two components. A null `out` or another identifier is left to the base class.
  long QueryInterface(const ZULIID &iid, void **out) override {
    if (out && iid == ZULIPLMReferenceInstance::IID()) {
      AddRef();
      *out = static_cast<ZULIPLMReferenceInstance *>(this);
      return S_OK;
    }
    return ZULBaseUnknown::QueryInterface(iid, out);
  }
  // Both getters answer the stored pointer without adding a reference, so the one the caller
  // receives from the service has to be added by the service.
  ZULBaseUnknown *GetReferenceComponent() override { return Reference; }
  ZULBaseUnknown *GetInstanceComponent() override { return Instance; }

  // Neither pointer is owned: the constructor adds no reference and there is no release. The
  // components must outlive this object, so the tests declare them before the occurrence.
  ZULBaseUnknown *Reference;
  ZULBaseUnknown *Instance;
};

/// Releases a component created with `new` at the end of a scope.
struct Owned {
  // Takes over the reference that `new` gave and adds none. Copying is deleted because two copies
  // would release that one reference twice.
  explicit Owned(ZULBaseUnknown *c) : Component(c) {}
  ~Owned() { ZULRelease(Component); }
  Owned(const Owned &) = delete;
  Owned &operator=(const Owned &) = delete;
  ZULBaseUnknown *Component;
};

// A marker that is never dereferenced. Outputs start with it, so a null written by the service can
// be told from an output it left alone.
ZULBaseUnknown *const NotNull = reinterpret_cast<ZULBaseUnknown *>(0x10);

TEST(SaveServicesTest, shouldFindObjectsFromTheirComponentsThroughTheTable) {
  // Given a scope of three objects numbered 1 to 3, a component outside it
  // and one numbered beyond the list
  ZULFakeScope scope;
  ZULFakeScopeObject *bolt = scope.Add("Bolt");
  scope.Add("Nut");
  ZULFakeScopeObject *plate = scope.Add("Plate");
  Owned stranger(new ZULFakeComponent());
  Owned beyond(new ZULFakeComponent());
  // Index 10 in a list of three: the table finds the component, but the object lookup must answer
  // null instead of reading past the list.
  scope.Table.Insert(beyond.Component, 10);

  struct {
    const char *Desc;
    ZULBaseUnknown *Component;
    ZULPLMIDHashTable *Table;
    // Indexes start at 1, so 0 is free to mean "not found".
    int Index;
    ZULIPLMListFrameObject *Object;
  } Cases[] = {
      {"first object", bolt->GetComponent(), &scope.Table, 1, bolt},
      {"last object", plate->GetComponent(), &scope.Table, 3, plate},
      {"component not in the table", stranger.Component, &scope.Table, 0, nullptr},
      {"index beyond the list", beyond.Component, &scope.Table, 10, nullptr},
      {"null component", nullptr, &scope.Table, 0, nullptr},
      {"null table", bolt->GetComponent(), nullptr, 0, nullptr},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(c.Component, c.Table),
              c.Index)
        << c.Desc;
    EXPECT_EQ(
        PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(c.Component, scope.List, c.Table),
        c.Object)
        << c.Desc;
  }
  EXPECT_TRUE(scope.ReferencesBalanced()) << "looking up takes no reference";
}

TEST(SaveServicesTest, shouldKeepTheFirstIndexOfAComponentAndIgnoreInvalidEntries) {
  ZULPLMIDHashTable table;
  Owned a(new ZULFakeComponent()), b(new ZULFakeComponent());
  table.Insert(a.Component, 2);
  table.Insert(a.Component, 5);
  table.Insert(nullptr, 3);
  table.Insert(b.Component, 0);
  // An index of 0 could not be told from a missing component, as `Find` answers 0 for that.
  table.Insert(b.Component, -1);

  EXPECT_EQ(table.Find(a.Component), 2) << "first index kept";
  EXPECT_EQ(table.Find(b.Component), 0) << "indexes below 1 ignored";
  EXPECT_EQ(table.Find(nullptr), 0);
  // Of the five insertions only the first left an entry.
  EXPECT_EQ(table.Size(), 1);
  table.Clear();
  EXPECT_EQ(table.Find(a.Component), 0);
}

TEST(SaveServicesTest, shouldHandOverOneReferencePerComponentBehindAnOccurrence) {
  Owned reference(new ZULFakeComponent("Reference"));
  Owned instance(new ZULFakeComponent("Instance"));
  Owned plain(new ZULFakeComponent("NotAnOccurrence"));
  Owned both(new FakeOccurrence(reference.Component, instance.Component));
  Owned referenceOnly(new FakeOccurrence(reference.Component, nullptr));
  Owned neither(new FakeOccurrence(nullptr, nullptr));
  // This form of the service takes its answers from the occurrence alone, so an empty list is
  // enough.
  ZULListPtrZULIPLMListFrameObject noObjects;

  struct {
    const char *Desc;
    ZULBaseUnknown *Component;
    // S_OK says that the component is an occurrence, not that it has anything to give: the row
    // with neither still succeeds, with both outputs null.
    long Result;
    ZULBaseUnknown *Reference;
    ZULBaseUnknown *Instance;
  } Cases[] = {
      {"occurrence with reference and instance", both.Component, S_OK, reference.Component,
       instance.Component},
      {"occurrence with a reference only", referenceOnly.Component, S_OK, reference.Component,
       nullptr},
      {"occurrence with neither", neither.Component, S_OK, nullptr, nullptr},
      {"component that is no occurrence", plain.Component, E_FAIL, nullptr, nullptr},
      {"null component", nullptr, E_FAIL, nullptr, nullptr},
  };
  for (const auto &c : Cases) {
    // Given the counts before the call
    unsigned long referenceCount = reference.Component->GetRefCount();
    unsigned long instanceCount = instance.Component->GetRefCount();
    // The null row has no count to read; the 0 is not compared later.
    unsigned long componentCount = c.Component ? c.Component->GetRefCount() : 0;

    // When the caller asks for the reference and instance
    ZULBaseUnknown *gotReference = NotNull;
    ZULBaseUnknown *gotInstance = NotNull;
    // The type of the output arguments selects the form of the service: component pointers here,
    // list objects in the mapping test below.
    long result = PLMMngtListFrameObjectServices::GetReferenceInstance(c.Component, noObjects,
                                                                       gotReference, gotInstance);

    // Then it gets them with one reference each, and the occurrence keeps its count
    EXPECT_EQ(result, c.Result) << c.Desc;
    // Failing rows expect null too, so the service must clear its outputs even when it returns
    // E_FAIL.
    EXPECT_EQ(gotReference, c.Reference) << c.Desc;
    EXPECT_EQ(gotInstance, c.Instance) << c.Desc;
    // Only a component that was handed over gains a reference. With the reference-only occurrence
    // the reference goes from 1 to 2 and the instance stays at 1.
    EXPECT_EQ(reference.Component->GetRefCount(), referenceCount + (c.Reference ? 1 : 0)) << c.Desc;
    EXPECT_EQ(instance.Component->GetRefCount(), instanceCount + (c.Instance ? 1 : 0)) << c.Desc;
    if (c.Component) {
      EXPECT_EQ(c.Component->GetRefCount(), componentCount) << c.Desc;
    }

    // And giving them back restores every count
    ZULRelease(gotReference);
    // Either pointer may be null here, in the rows that hand nothing over.
    ZULRelease(gotInstance);
    EXPECT_EQ(reference.Component->GetRefCount(), referenceCount) << c.Desc;
    EXPECT_EQ(instance.Component->GetRefCount(), instanceCount) << c.Desc;
  }
}

TEST(SaveServicesTest, shouldMapTheReferenceAndInstanceOfAnOccurrenceToScopeObjects) {
  // Given a scope with a product reference and its instance, and a component outside it
  ZULFakeScope scope;
  ZULFakeScopeObject *product = scope.Add("Product", 0);
  ZULFakeScopeObject *placed = scope.Add("Product.1", 1);
  Owned stranger(new ZULFakeComponent());
  Owned inScope(new FakeOccurrence(product->GetComponent(), placed->GetComponent()));
  // Its instance is a component the table does not know. The service still answers S_OK with the
  // product, and only the instance comes out null.
  Owned halfOutside(new FakeOccurrence(product->GetComponent(), stranger.Component));
  Owned plain(new ZULFakeComponent());

  struct {
    const char *Desc;
    ZULBaseUnknown *Component;
    ZULPLMIDHashTable *Table;
    long Result;
    ZULIPLMListFrameObject *Reference;
    ZULIPLMListFrameObject *Instance;
  } Cases[] = {
      {"both in the scope", inScope.Component, &scope.Table, S_OK, product, placed},
      {"instance outside the scope", halfOutside.Component, &scope.Table, S_OK, product, nullptr},
      {"no table", inScope.Component, nullptr, S_OK, nullptr, nullptr},
      {"component that is no occurrence", plain.Component, &scope.Table, E_FAIL, nullptr, nullptr},
      {"null component", nullptr, &scope.Table, E_FAIL, nullptr, nullptr},
  };
  for (const auto &c : Cases) {
    // Both outputs start at valid objects, so the rows that expect null show that the service
    // overwrites them.
    ZULIPLMListFrameObject *reference = product;
    ZULIPLMListFrameObject *instance = placed;
    long result = PLMMngtListFrameObjectServices::GetReferenceInstance(
        c.Component, scope.List, c.Table, reference, instance, 0);
    EXPECT_EQ(result, c.Result) << c.Desc;
    EXPECT_EQ(reference, c.Reference) << c.Desc;
    EXPECT_EQ(instance, c.Instance) << c.Desc;
  }
  // No reference is handed over, and none taken on the way is kept
  EXPECT_TRUE(scope.ReferencesBalanced());
  // A count of 1 is the reference of the component's owner. A component or interface reference
  // taken during the five calls and not released would leave 2 or more.
  EXPECT_EQ(product->GetComponent()->GetRefCount(), 1u);
  EXPECT_EQ(placed->GetComponent()->GetRefCount(), 1u);
  EXPECT_EQ(stranger.Component->GetRefCount(), 1u);
  EXPECT_EQ(inScope.Component->GetRefCount(), 1u);
}

TEST(SaveOptionsTest, shouldSwitchOptionsByNameUntilReset) {
  // The options are static, so anything an earlier test in the same process switched on is cleared
  // first.
  ZULPLMMngtSaveOptions::Reset();
  EXPECT_EQ(ZULPLMMngtSaveOptions::IsActive("Save_SingleRevisionColumn"), 0);

  ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", true);
  ZULPLMMngtSaveOptions::SetActive("PLM_SaveWithCollabSpace", true);
  ZULPLMMngtSaveOptions::SetActive("PLM_SaveWithCollabSpace", false);
  EXPECT_NE(ZULPLMMngtSaveOptions::IsActive("Save_SingleRevisionColumn", 0), 0);
  EXPECT_EQ(ZULPLMMngtSaveOptions::IsActive("PLM_SaveWithCollabSpace", 0), 0) << "switched off";
  EXPECT_EQ(ZULPLMMngtSaveOptions::IsActive("save_singlerevisioncolumn", 0), 0)
      << "names are case-sensitive";
  EXPECT_EQ(ZULPLMMngtSaveOptions::IsActive(nullptr, 0), 0);
  ZULPLMMngtSaveOptions::SetActive(nullptr, true); // ignored

  ZULPLMMngtSaveOptions::Reset();
  EXPECT_EQ(ZULPLMMngtSaveOptions::IsActive("Save_SingleRevisionColumn", 0), 0);
}

// The environment is read once per process, so this runs in a process of its own.
TEST(SaveOptionsDeathTest, shouldStartWithTheOptionsNamedInTheEnvironment) {
  // The threadsafe style runs the test binary again for the child. A plain fork would inherit the
  // options already set up in this process, and the environment would not be read afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code gathers the three checks as bits: 1 for the seeding, 2 for reading once, 4 for
  // the reset, so an exit with 5 means that the first and the last failed. The seeding value has
  // blanks around a name and an empty item between two commas; the names must match without the
  // blanks, and the empty item must not make an option of "".
  EXPECT_EXIT(
      {
        setenv("ZUL_SAVE_OPTIONS", " Save_SingleRevisionColumn ,,PLM_NewImmersiveSaveForKQ", 1);
        bool seeded = ZULPLMMngtSaveOptions::IsActive("Save_SingleRevisionColumn") &&
                      ZULPLMMngtSaveOptions::IsActive("PLM_NewImmersiveSaveForKQ") &&
                      !ZULPLMMngtSaveOptions::IsActive("PLM_SaveWithCollabSpace") &&
                      !ZULPLMMngtSaveOptions::IsActive("");
        setenv("ZUL_SAVE_OPTIONS", "PLM_SaveWithCollabSpace", 1);
        bool readOnce = !ZULPLMMngtSaveOptions::IsActive("PLM_SaveWithCollabSpace");
        ZULPLMMngtSaveOptions::Reset();
        bool resetForgets = !ZULPLMMngtSaveOptions::IsActive("Save_SingleRevisionColumn") &&
                            !ZULPLMMngtSaveOptions::IsActive("PLM_SaveWithCollabSpace");
        std::exit((seeded ? 0 : 1) | (readOnce ? 0 : 2) | (resetForgets ? 0 : 4));
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SavePreferencesTest, shouldStoreTextsByIndex) {
  ZULPLMMngtSavePreferences::Reset();
  ZULPLMMngtSavePreferences::SetStringValue(6, "Severity&Name&Version");
  ZULPLMMngtSavePreferences::SetStringValue(7, "Comment");
  ZULPLMMngtSavePreferences::SetStringValue(7, "Maturity&Type");
  // Stores an empty text, so a reader cannot tell this index from one that was never set.
  ZULPLMMngtSavePreferences::SetStringValue(8, nullptr);

  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(6), "Severity&Name&Version");
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(7), "Maturity&Type") << "replaced";
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(8), "") << "null stores an empty text";
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(1), "") << "never set";

  // Clears the shared texts for later tests as well as for the check below.
  ZULPLMMngtSavePreferences::Reset();
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(6), "");
}

} // namespace
