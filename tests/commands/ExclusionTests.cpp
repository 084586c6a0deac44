// Which objects may be excluded or restored, what a double click on the
// modification cell asks the save command to do, and which objects make up
// an exclusion request.

#include "ZULFakeScopeObject.h"
#include "ZULScopedEnv.h"
#include "ZULTestListFrm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The test frame with the exclusion hooks recorded and the two answers the
/// rules ask the frame for made settable.
class ExclusionFrame : public ZULTestListFrm {
public:
  using ZULPLMListFrm::ExclusionRequestSink;
  using ZULPLMListFrm::RetrieveSelectedExcluded;
  using ZULTestListFrm::ZULTestListFrm;

  // A changed child that is restricted counts for its parent when this is 1; -1 and 0 both leave
  // it out.
  int Consent = -1; ///< CanBeExcluded's answer
  // Matters while PLM_NoExcludeOnPublication is in force: there 1 refuses an unchanged object,
  // whereas 0 and 2 refuse nothing.
  int Zoomed = 0;   ///< IsObjectZoomed's answer

  int CanBeExcluded(ZULIPLMListFrameObject *) override {
    Calls.push_back("CanBeExcluded");
    return Consent;
  }
  int IsObjectZoomed(ZULIPLMListFrameObject *) override { return Zoomed; }
  // Kept apart from Calls because the gathering tests compare which objects were asked about, in
  // order and with repeats, and a plain text entry would lose that.
  std::vector<ZULIPLMListFrameObject *> Asked; ///< objects whose capability was asked
  // Records the question, then lets the base answer, so the real rule still decides what is
  // gathered. Direct calls from a test are recorded too.
  int IsObjectExcludableOrRestorable(ZULIPLMListFrameObject *object) override {
    Asked.push_back(object);
    return ZULTestListFrm::IsObjectExcludableOrRestorable(object);
  }
  // Records in place of the real command and does not call the base, so a test sees which hook
  // OnExclude2 chose without an exclusion being carried out.
  void OnExclude(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnExclude"); }
  void OnRestore(ZULCommand *, ZULNotification *, void *) override { Calls.push_back("OnRestore"); }
  // Both arguments go into the text, so an expected call reads SaveAsNewObjectList_Step2(1,1). The
  // unsigned char is promoted to int by std::to_string and appears as a number, not as a
  // character.
  void SaveAsNewObjectList_Step2(int kind, unsigned char option) override {
    Calls.push_back("SaveAsNewObjectList_Step2(" + std::to_string(kind) + "," +
                    std::to_string(option) + ")");
  }
  void OnVersionIntentB(int kind) override {
    Calls.push_back("OnVersionIntentB(" + std::to_string(kind) + ")");
  }
};

/// The state of one object of a small tree, as the rules read it.
struct State {
  // The defaults of all members together describe an unchanged object outside any exclusion, so a
  // case states just what differs from that.
  int Modification = 0; ///< GetModificationStatus(0)
  bool New = false, Deleted = false;
  // As the cases use it, 1 marks an exclusion root, which can be restored, 2 an object excluded as
  // an impact, which can still be excluded, and 3 stands for a status the rules do not know.
  int Exclusion = 0;
  bool SavedAsNew = false, SavedAsNewBranch = false, NewVersion = false, Blocked = false;
  bool Restricted = false;
  // The cases use 1 for an instance and 0 for a reference. The difference counts for an unchanged
  // child: a save-as-new intent on it makes the parent excludable if the child is an instance, but
  // not if it is a reference.
  int Type = 0;
};

void apply(ZULFakeScopeObject *o, const State &s) {
  o->ModificationStatus = s.Modification;
  o->New = s.New;
  o->Deleted = s.Deleted;
  o->ExclusionStatus = s.Exclusion;
  o->SavedAsNew = s.SavedAsNew;
  o->SavedAsNewBranch = s.SavedAsNewBranch;
  o->NewVersion = s.NewVersion;
  o->ExclusionBlocked = s.Blocked;
  o->RestrictedChild = s.Restricted;
  o->Type = s.Type;
  // This flag and the next are set whatever the State says, so a test that wants an object out of
  // scope or ineligible has to clear the flag after this call; a value set earlier is overwritten.
  o->Excludable = 1;
  o->ExclusionEligible = 1;
}

// Shorthands for the table.
State unchanged() { return {}; }
// Judged on its own, modified() answers 1 (may be excluded), modified(1) answers 2 (may be
// restored) and modified(2) answers 1 again.
State modified(int exclusion = 0) {
  State s;
  s.Modification = 1;
  s.Exclusion = exclusion;
  return s;
}
State created(int exclusion = 0) {
  State s;
  s.New = true;
  s.Exclusion = exclusion;
  return s;
}
// Takes the State by value, so a shared one such as instance stays as it was, and returns the
// changed copy so that calls can be nested. The parameter is a plain function pointer, so a lambda
// given here cannot capture anything.
State with(State s, void (*change)(State &)) {
  change(s);
  return s;
}

// Holds one scope and one panel for a test. Frame stays null until Filled or the test itself
// creates it, so Select, which dereferences it, has to come afterwards. Tests that need a fresh
// tree for each case build their own scope and frame on the stack and use just Panel from here.
struct ExclusionFixture : ::testing::Test {
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ExclusionFrame *Frame = nullptr;
  // The frame goes first, while its parent Panel and the lists of Scope it was given still exist:
  // Scope is a member and is destroyed after this body. Deleting a null Frame does nothing, which
  // suits the tests that make none here.
  ~ExclusionFixture() override {
    delete Frame;
    Panel->Release();
  }
  /// A frame over the scope, filled for its row bookkeeping only.
  ExclusionFrame &Filled() {
    // Call it once in a test, after the objects have been added: rows are assigned during the fill
    // below, and the destructor deletes just the frame stored last.
    Frame = new ExclusionFrame(Panel, &Scope.List, &Scope.Table);
    Frame->Initialize();
    const int bookkeeping = 2;
    Frame->FillMultiListCells(bookkeeping);
    // Drops whatever the setup recorded, so that Calls holds nothing but the effects of the test's
    // own steps.
    Frame->ClearCalls();
    return *Frame;
  }
  // With displayed 0 the object is in the list but gets no row, so a selection can reach it by its
  // negated list position alone.
  ZULFakeScopeObject *Add(const char *name, const State &s, int displayed = 2) {
    ZULFakeScopeObject *o = Scope.Add(name, s.Type, displayed);
    apply(o, s);
    return o;
  }
  // Replaces the whole selection record. A positive entry is a row number counted from 1, a
  // negative one the negated position of an object in the list: -3 designates the third object.
  // Entries are passed on unchecked, so a test can also hand in 0 or numbers past the end.
  void Select(std::vector<int> entries) {
    Frame->SelectedRows().RemoveAll();
    for (int e : entries)
      Frame->SelectedRows().Append(e);
  }
};

// The answer is a pair of bits, 1 for excludable and 2 for restorable. A parent that is modified,
// new, deleted or an exclusion root is judged alone; an unchanged one, or one with modification
// status 2, gathers the bits of its children, so a modified() child and a created(1) child give 1
// | 2 = 3. Save and version intents and a block on the parent itself come before all this and give
// 0.
TEST_F(ExclusionFixture, shouldJudgeEachTreeByItsOwnChangeIntentsAndChildren) {
  const State instance = with({}, [](State &s) { s.Type = 1; });
  const struct {
    const char *Desc;
    State Parent;
    std::vector<State> Children;
    int Consent; ///< CanBeExcluded of the parent
    int Expected;
  } Cases[] = {
      {"modified, in scope", modified(), {}, -1, 1},
      {"modified exclusion root", modified(1), {}, -1, 2},
      {"modified, excluded as an impact", modified(2), {}, -1, 1},
      {"new", created(), {}, -1, 1},
      {"deleted", with({}, [](State &s) { s.Deleted = true; }), {}, -1, 1},
      {"unchanged exclusion root", with({}, [](State &s) { s.Exclusion = 1; }), {}, -1, 2},
      {"saved as new, modified root",
       with(modified(1), [](State &s) { s.SavedAsNew = true; }),
       {modified()},
       -1,
       0},
      {"saved as new branch",
       with(modified(), [](State &s) { s.SavedAsNewBranch = true; }),
       {},
       -1,
       0},
      {"new version intent", with(created(), [](State &s) { s.NewVersion = true; }), {}, -1, 0},
      {"blocked root", with(modified(1), [](State &s) { s.Blocked = true; }), {}, -1, 0},
      {"blocked, unchanged, modified child",
       with({}, [](State &s) { s.Blocked = true; }),
       {modified()},
       -1,
       0},
      {"modification status 2 is judged by the children",
       with({}, [](State &s) { s.Modification = 2; }),
       {},
       -1,
       0},
      {"status 2 with a modified child",
       with({}, [](State &s) { s.Modification = 2; }),
       {modified()},
       -1,
       1},
      {"unchanged, no children", unchanged(), {}, -1, 0},
      {"unchanged, unchanged children", unchanged(), {unchanged(), instance}, -1, 0},
      {"modified child in scope", unchanged(), {modified()}, -1, 1},
      {"new child that is a root", unchanged(), {created(1)}, -1, 2},
      {"one child of each", unchanged(), {modified(), created(1)}, -1, 3},
      {"child modified below it only (status 2) counts as changed",
       unchanged(),
       {with({}, [](State &s) { s.Modification = 2; })},
       -1,
       1},
      {"child excluded as an impact counts as excludable", unchanged(), {modified(2)}, -1, 1},
      {"restricted changed child without consent",
       unchanged(),
       {with(modified(1), [](State &s) { s.Restricted = true; })},
       -1,
       0},
      {"restricted changed child, hook says 0",
       unchanged(),
       {with(modified(1), [](State &s) { s.Restricted = true; })},
       0,
       0},
      {"restricted changed child with consent",
       unchanged(),
       {with(modified(1), [](State &s) { s.Restricted = true; })},
       1,
       2},
      {"restricted changed instance saved as new, no consent",
       unchanged(),
       {with(modified(),
             [](State &s) {
               // Consent is -1, which gives 0 for an ordinary restricted child that has changed,
               // yet 1 is expected here: the save-as-new intent of an instance counts by itself,
               // as it does for the unchanged instance in the next case.
               s.Restricted = true;
               s.SavedAsNew = true;
               s.Type = 1;
             })},
       -1,
       1},
      {"unchanged instance child saved as new",
       unchanged(),
       {with(instance, [](State &s) { s.SavedAsNew = true; })},
       -1,
       1},
      {"unchanged instance child saved as new branch",
       unchanged(),
       {with(instance, [](State &s) { s.SavedAsNewBranch = true; })},
       -1,
       1},
      {"unchanged instance child with a version intent",
       unchanged(),
       {with(instance, [](State &s) { s.NewVersion = true; })},
       -1,
       1},
      {"unchanged reference child saved as new",
       unchanged(),
       {with({}, [](State &s) { s.SavedAsNew = true; })},
       -1,
       0},
      {"blocked child still counts",
       unchanged(),
       {with(modified(), [](State &s) { s.Blocked = true; })},
       -1,
       1},
  };
  // Each case gets a scope and a frame of its own, so no object or consent carries over to the
  // next.
  for (const auto &c : Cases) {
    ZULFakeScope scope;
    ZULFakeScopeObject *parent = scope.Add("P", c.Parent.Type);
    apply(parent, c.Parent);
    for (const State &s : c.Children) {
      ZULFakeScopeObject *child = scope.Add("C", s.Type);
      // A child's block is applied like a parent's but does not lower the parent's answer: it
      // holds for the object that is asked about, not for those above it.
      apply(child, s);
      // Being in the scope's list does not make an object a child; the judgement of the parent
      // reaches it through this link.
      ZULFakeScope::Adopt(parent, child);
    }
    // Declared after scope, so it is destroyed before the lists it points to. Neither Initialize
    // nor a fill is needed: the judgement works from the object and its children, not from rows.
    ExclusionFrame frame(Panel, &scope.List, &scope.Table);
    frame.Consent = c.Consent;
    EXPECT_EQ(frame.IsObjectExcludableOrRestorable(parent), c.Expected) << c.Desc;
  }
}

TEST_F(ExclusionFixture, shouldSkipNullAndAbsentChildrenAndAnswerZeroForNoObject) {
  ZULFakeScopeObject *parent = Add("P", unchanged());
  ZULFakeScopeObject *child = Add("C", modified());
  ZULFakeScope::Adopt(parent, child);
  // The null entry follows a real child, so the answer 1 below shows that it is passed over and
  // does not spoil what was found before it.
  parent->Children.Append(nullptr);
  ExclusionFrame &frame = Filled();
  EXPECT_EQ(frame.IsObjectExcludableOrRestorable(nullptr), 0);
  EXPECT_EQ(frame.IsObjectExcludableOrRestorable(parent), 1);
  // With no child list to read, the modified child can no longer be reached, and the unchanged
  // parent falls from 1 to 0.
  parent->NullChildren = true;
  EXPECT_EQ(frame.IsObjectExcludableOrRestorable(parent), 0);
}

// The children are changed but free, changed and restricted, and restricted but unchanged. Just
// the second meets both conditions, hence one call of the hook.
TEST_F(ExclusionFixture, shouldAskForConsentOnlyForARestrictedChangedChild) {
  ZULFakeScopeObject *parent = Add("P", unchanged());
  ZULFakeScope::Adopt(parent, Add("free", modified()));
  ZULFakeScope::Adopt(parent,
                      Add("restricted", with(modified(), [](State &s) { s.Restricted = true; })));
  ZULFakeScope::Adopt(
      parent, Add("restricted, unchanged", with({}, [](State &s) { s.Restricted = true; })));
  ExclusionFrame &frame = Filled();
  frame.IsObjectExcludableOrRestorable(parent);
  EXPECT_EQ(frame.CountCalls("CanBeExcluded"), 1);
}

// The environment variable is read once per process, so each case runs in a
// fresh process of its own.
TEST_F(ExclusionFixture, shouldRefuseAZoomedUnchangedObjectOnlyWhenPublicationForbidsIt) {
  // The threadsafe style starts the test binary anew for each EXPECT_EXIT and runs this test up to
  // that statement. A merely forked child would inherit a value its parent had already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZULScopedEnv env("PLM_NoExcludeOnPublication", "");
  // Returns two answers: one for an unchanged parent with a modified child, one for a modified
  // exclusion root. With no refusal they are 1 and 2. Call it inside EXPECT_EXIT: a call before
  // that would also run in the restarted process and fix the variable's value too early.
  auto judge = [this](int zoomed) {
    ZULFakeScope scope;
    ZULFakeScopeObject *parent = scope.Add("P");
    apply(parent, unchanged());
    ZULFakeScopeObject *child = scope.Add("C");
    apply(child, modified());
    ZULFakeScope::Adopt(parent, child);
    ZULFakeScopeObject *root = scope.Add("R");
    apply(root, modified(1));
    ExclusionFrame frame(Panel, &scope.List, &scope.Table);
    frame.Zoomed = zoomed;
    return std::vector<int>{frame.IsObjectExcludableOrRestorable(parent),
                            frame.IsObjectExcludableOrRestorable(root)};
  };
  // While the variable is set, zoom 1 turns just the first answer into 0. The root keeps 2 because
  // it is judged by its own change, and zoom 0 and 2 refuse nothing.
  auto firstReadHolds = [&judge] {
    bool ok = judge(1) == std::vector<int>{0, 2} && judge(2) == std::vector<int>{1, 2} &&
              judge(0) == std::vector<int>{1, 2};
    // The zoomed case is then judged again with the variable gone and must still give {0, 2},
    // since the value found at the first reading holds for the life of the process.
    unsetenv("PLM_NoExcludeOnPublication");
    return ok && judge(1) == std::vector<int>{0, 2};
  };
  // _Exit: the leak checker must not judge a process that stops mid-test.
  EXPECT_EXIT(std::_Exit(firstReadHolds() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  // The second child process runs this line too on its way to its own EXPECT_EXIT, so its first
  // reading finds no variable and the zoomed parent is judged as usual.
  unsetenv("PLM_NoExcludeOnPublication");
  EXPECT_EXIT(std::_Exit(judge(1) == std::vector<int>{1, 2} ? 0 : 1), ::testing::ExitedWithCode(0),
              "");
}

// The cases follow the order of the decisions in OnExclude2. Save and version intents come first
// and reach their hook even for an object that is out of scope or an exclusion root. Next, an
// object out of scope ends the matter. After that its own state, or its children's if it is
// unchanged, chooses between OnExclude and OnRestore; when the children allow both, OnExclude is
// called.
TEST_F(ExclusionFixture, shouldCallTheHookOfTheFirstSelectedRowOnDoubleClick) {
  const State instance = with({}, [](State &s) { s.Type = 1; });
  const struct {
    const char *Desc;
    State Object;
    std::vector<State> Children;
    bool Excludable;
    // The complete record in order; an empty list means that no recorded hook may be called,
    // CanBeExcluded included.
    std::vector<std::string> Expected;
  } Cases[] = {
      {"saved as new",
       with(modified(1), [](State &s) { s.SavedAsNew = true; }),
       {},
       true,
       {"SaveAsNewObjectList_Step2(1,1)"}},
      {"saved as new branch",
       with({}, [](State &s) { s.SavedAsNewBranch = true; }),
       {},
       false,
       {"SaveAsNewObjectList_Step2(2,1)"}},
      {"version intent",
       with({}, [](State &s) { s.NewVersion = true; }),
       {},
       true,
       {"OnVersionIntentB(0)"}},
      {"not excludable", modified(), {}, false, {}},
      {"modified, in scope", modified(), {}, true, {"OnExclude"}},
      {"new, in scope", created(), {}, true, {"OnExclude"}},
      {"modification status 2, in scope",
       with({}, [](State &s) { s.Modification = 2; }),
       {},
       true,
       {"OnExclude"}},
      {"exclusion root", modified(1), {}, true, {"OnRestore"}},
      {"unchanged, in scope, no children", unchanged(), {}, true, {}},
      {"unchanged, both from children", unchanged(), {modified(), created(1)}, true, {"OnExclude"}},
      {"unchanged, restorable child", unchanged(), {created(1)}, true, {"OnRestore"}},
      {"unchanged, nothing below", unchanged(), {instance}, true, {}},
      {"unknown exclusion status",
       with(modified(), [](State &s) { s.Exclusion = 3; }),
       {},
       true,
       {}},
      {"blocked root", with(modified(1), [](State &s) { s.Blocked = true; }), {}, true, {}},
      {"blocked, modified", with(modified(), [](State &s) { s.Blocked = true; }), {}, true, {}},
      {"blocked impact",
       with({},
            [](State &s) {
              s.Exclusion = 2;
              s.Blocked = true;
            }),
       {},
       true,
       {}},
  };
  for (const auto &c : Cases) {
    ZULFakeScope scope;
    ZULFakeScopeObject *object = scope.Add("O", c.Object.Type);
    apply(object, c.Object);
    // Has to follow apply, which sets the flag to 1.
    object->Excludable = c.Excludable;
    for (const State &s : c.Children) {
      // Displayed 0 keeps the child out of the rows, so row 1, selected below, is the object under
      // test however many children it has.
      ZULFakeScopeObject *child = scope.Add("C", s.Type, 0);
      apply(child, s);
      ZULFakeScope::Adopt(object, child);
    }
    ExclusionFrame frame(Panel, &scope.List, &scope.Table);
    frame.Initialize();
    const int bookkeeping = 2;
    frame.FillMultiListCells(bookkeeping);
    frame.SelectedRows().Append(1);
    frame.ClearCalls();
    frame.OnExclude2();
    EXPECT_EQ(frame.Calls, c.Expected) << c.Desc;
  }
}

TEST_F(ExclusionFixture, shouldDoNothingOnDoubleClickWithoutAValidFirstRow) {
  // A is list position 1 and takes row 1. B is position 2 and has no row, so -2 designates it.
  Add("A", modified());
  Add("B", modified(1), 0); // no row
  ExclusionFrame &frame = Filled();
  ASSERT_EQ(frame.RowObjects().Items(), std::vector<int>{1});
  // Each case but the empty one puts the valid row 1 second: OnExclude2 must look at the first
  // entry alone and not move on to the next usable one.
  const struct {
    const char *Desc;
    std::vector<int> Selection;
  } Cases[] = {{"empty", {}},
               {"object without a row", {-2, 1}},
               {"zero", {0, 1}},
               {"beyond the rows", {2, 1}}};
  for (const auto &c : Cases) {
    Select(c.Selection);
    frame.ClearCalls();
    frame.OnExclude2();
    EXPECT_TRUE(frame.Calls.empty()) << c.Desc;
  }
  // The reverse order: the valid first row is acted on and the entry after it is ignored. Calls
  // needs no clearing, as the last case left it empty.
  Select({1, -2});
  frame.OnExclude2();
  EXPECT_EQ(frame.Calls, std::vector<std::string>{"OnExclude"});
}

TEST_F(ExclusionFixture, shouldAskForAnExclusionOfAnImpactOnDoubleClick) {
  // Status 2 on a modified object answers 1, so the hook is OnExclude; status 1 on the same object
  // would lead to OnRestore.
  Add("impact", with(modified(), [](State &s) { s.Exclusion = 2; }));
  ExclusionFrame &frame = Filled();
  Select({1});
  frame.OnExclude2();
  EXPECT_EQ(frame.Calls, std::vector<std::string>{"OnExclude"});
}

// The mode chooses what is appended. 1 gives the exclusion roots of the list, selected or not,
// then the selected objects whose answer has the excludable bit; 0 gives the selected objects with
// any answer but 0; 2 and -1 give nothing. root1 and root2 answer 2, so mode 1 does not add them a
// second time when they are selected as well.
TEST_F(ExclusionFixture, shouldGatherTheRootsThenTheSelectedObjectsThatMayBeExcluded) {
  // The objects take list positions 1 to 7 in the order they are added, and the null entry takes
  // 8. As hidden has no row, the rows after it lag one behind the positions: row 3 is position 4,
  // root2.
  ZULFakeScopeObject *root1 = Add("root1", modified(1));
  ZULFakeScopeObject *free1 = Add("free1", modified());
  ZULFakeScopeObject *hidden = Add("hidden", created(), 0); // no row
  ZULFakeScopeObject *root2 = Add("root2", created(1));
  ZULFakeScopeObject *ineligible = Add("ineligible", modified());
  // Cleared after Add, which sets it. An ineligible object is dropped before its capability is
  // asked about, so it is absent from the expected Asked lists too.
  ineligible->ExclusionEligible = 0;
  ZULFakeScopeObject *unchangedOne = Add("unchanged", unchanged());
  ZULFakeScopeObject *blocked =
      Add("blocked", with(modified(), [](State &s) { s.Blocked = true; }));
  Scope.AddNull();
  ExclusionFrame &frame = Filled();
  // Rows: 1 root1, 2 free1, 3 root2, 4 ineligible, 5 unchanged, 6 blocked.
  ASSERT_EQ(frame.RowObjects().Items(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
  // One gathering from a clean start, with a fresh list. Asked stays filled afterwards, so it has
  // to be compared before the next call.
  auto gather = [&](std::vector<int> selection, int mode) {
    Select(selection);
    frame.Asked.clear();
    ZULListPtrZULIPLMListFrameObject out;
    frame.RetrieveSelectedExcluded(out, mode);
    return out.Items();
  };
  using Objects = std::vector<ZULIPLMListFrameObject *>;
  // 1 to 6 are rows and -3 is hidden. The rest is skipped: 0 designates nothing, 7 and 100 are
  // past the six rows, -8 reaches the null entry, and -9 and -100 lie beyond the eight positions.
  const std::vector<int> all = {2, 1, -3, 3, 4, 5, 6, 0, 7, -8, -9, -100, 100};
  // Every eligible selected object is asked about, in every mode, even
  // where the mode appends nothing for the selection.
  const Objects asked = {free1, root1, hidden, root2, unchangedOne, blocked};
  // A record that runs down the list (an object twice, entries that
  // designate nothing between them) is walked beside the roots.
  const std::vector<int> inOrder = {0, 1, 2, 2, -3, 100, 3, 4, 5, -9, 6, -8};
  // free1 stands twice because row 2 is recorded twice: a repeat is asked about, and gathered,
  // again.
  const Objects askedInOrder = {root1, free1, free1, hidden, root2, unchangedOne, blocked};
  const struct {
    const char *Desc;
    std::vector<int> Selection;
    int Mode;
    Objects Gathered, Asked;
  } Cases[] = {
      {"roots only", {}, 1, {root1, root2}, {}},
      {"nothing selected", {}, 0, {}, {}},
      {"roots then the excludable", all, 1, {root1, root2, free1, hidden}, asked},
      {"the excludable or restorable", all, 0, {free1, root1, hidden, root2}, asked},
      {"mode 2", all, 2, {}, asked},
      {"mode -1", all, -1, {}, asked},
      {"in the list's order: roots then the excludable", inOrder, 1,
       {root1, root2, free1, free1, hidden}, askedInOrder},
      {"in the list's order: the excludable or restorable", inOrder, 0,
       {root1, free1, free1, hidden, root2}, askedInOrder},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(gather(c.Selection, c.Mode), c.Gathered) << c.Desc;
    EXPECT_EQ(frame.Asked, c.Asked) << c.Desc;
  }

  // A sink hears of each object the request holds, of its kind, the roots in the
  // list's order and the selected objects in the record's.
  struct Heard : ExclusionFrame::ExclusionRequestSink {
    Objects Roots, Selected;
    void Take(ZULIPLMListFrameObject *object, bool currentRoot) override {
      (currentRoot ? Roots : Selected).push_back(object);
    }
  };
  for (const std::vector<int> &selection : {all, inOrder}) {
    Select(selection);
    Heard heard;
    frame.Asked.clear();
    frame.RetrieveSelectedExcluded(1, heard);
    EXPECT_EQ(heard.Roots, (Objects{root1, root2}));
    // Compared before gather runs below, because gather clears Asked and fills it again.
    EXPECT_EQ(frame.Asked, selection == all ? asked : askedInOrder);
    // Joined as roots then selected objects, what the sink heard has to equal what the list
    // overload gives in mode 1 for the same selection.
    Objects told = heard.Roots;
    told.insert(told.end(), heard.Selected.begin(), heard.Selected.end());
    EXPECT_EQ(told, gather(selection, 1));
  }

  // The list handed in is appended to, not cleared.
  Select({2});
  ZULListPtrZULIPLMListFrameObject out;
  // blocked answers 0 and would not be gathered itself, so finding it first shows that the call
  // kept the contents and added free1, row 2, behind it.
  out.Append(blocked);
  frame.RetrieveSelectedExcluded(out, 0);
  EXPECT_EQ(out.Items(), (Objects{blocked, free1}));
}

TEST_F(ExclusionFixture, shouldGatherNothingWithoutAnObjectList) {
  // Stored in the member so that the destructor deletes it. With no list, row 1 has no object
  // behind it, and mode 1 finds no roots to add either.
  Frame = new ExclusionFrame(Panel, nullptr, nullptr);
  Frame->Initialize();
  Frame->SelectedRows().Append(1);
  ZULListPtrZULIPLMListFrameObject out;
  Frame->RetrieveSelectedExcluded(out, 1);
  Frame->OnExclude2();
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(Frame->CountCalls("OnExclude"), 0);
}

} // namespace
