// Which objects become rows, in which order, under which labels, and what a
// fill reports.

#include "ZULCAfrPanelComponent.h"
#include "ZULFakeScopeObject.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULModelChecker.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMUIListObject.h"
#include "ZULScopedEnv.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks which objects of a scope become rows, how the rows are numbered, and what a fill stores
// and returns. The fixtures build a frame over a fake scope; the tests set object answers, zoom
// states or variables, run a fill, and compare the recorded rows with the view's contents.
// FillFrame gives the result code, while FillMultiListCells runs one given mode: 0 refills, 2
// keeps the books without showing rows, other values act as a first fill. Object numbers are
// 1-based places in the scope and differ from row numbers once an object is left out.
std::vector<std::string> labels(const ZULTestListFrm &frame) {
  std::vector<std::string> out;
  for (const auto &row : frame.Rows)
    out.push_back(row.Label);
  return out;
}

// For each row in order, the number of the object it shows.
std::vector<int> rowObjects(const ZULTestListFrm &frame) { return frame.RowObjects().Items(); }

struct FillFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ZULTestListFrm *Frame = nullptr;
  /// Checks the list model of ListFrame after every change.
  std::unique_ptr<ZULModelTester> Tester;
  // The tester watches the frame's model, so it goes before the frame, and the frame goes before
  // the panel it was made with.
  ~FillFixture() override {
    Tester.reset();
    delete Frame;
    Panel->Release();
  }
  /// A frame over the scope with its list widgets, initialized.
  ZULTestListFrm &ListFrame(int level = 14330) {
    Tester.reset();
    Frame = new ZULTestListFrm(Panel, &Scope.List, &Scope.Table, level);
    Frame->BuildList();
    // The model exists only after BuildList. Attaching the tester before Initialize lets it see
    // the changes from there on.
    Tester = std::make_unique<ZULModelTester>(*Frame->Model(), "frame's list model");
    Frame->Initialize();
    // Forgets what was recorded during setup, so that a test counts the calls of its own fills.
    Frame->ClearCalls();
    return *Frame;
  }
};

// B answers 0 and gets no row. C is therefore labelled "2" although it is object 3, and the row
// objects are 1 and 3.
TEST_F(FillFixture, shouldNumberAdmittedRowsInFillOrder) {
  Scope.Add("A", 0, 2);
  Scope.Add("B", 0, 0);
  Scope.Add("C", 0, 2);
  ZULTestListFrm &frame = ListFrame();
  EXPECT_EQ(frame.FillFrame(), 1) << "nothing modified, at a level that reports it";
  EXPECT_EQ(labels(frame), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(rowObjects(frame), (std::vector<int>{1, 3}));
  EXPECT_EQ(frame.Model()->GetItemCount(ZULBaseUnknown_var()), 2);
  EXPECT_EQ(frame.LastStatisticsRows, 2);
  EXPECT_EQ(frame.LastStatisticsCounted, 3) << "every answer of 0 or more counts";
}

TEST_F(FillFixture, shouldAdmitConditionalRowsOnlyForUnmarkedRepresentationsOrOnRequest) {
  struct {
    const char *Desc;
    // The cases show the rule for conditional rows. Answers 1 and -2 admit an unmarked object of
    // type 2; a product answering 1 also needs the variable to be set, even if empty. A mark of 1
    // or 2 refuses the row in spite of that, and answers 3 and -1 give no row here.
    int Type, Answer, Mark;
    const char *AllObjects;
    bool Row;
  } Cases[] = {
      {"representation reference answering 1", 2, 1, 0, nullptr, true},
      {"representation reference answering -2", 2, -2, 0, nullptr, true},
      {"product reference answering 1", 0, 1, 0, nullptr, false},
      {"product reference answering 1, all objects shown", 0, 1, 0, "1", true},
      {"marked representation (aggregated child)", 2, 1, 1, nullptr, false},
      {"marked product, all objects shown", 0, 1, 2, "", false},
      {"representation answering 3", 2, 3, 0, nullptr, false},
      {"representation answering -1", 2, -1, 0, nullptr, false},
  };
  for (const auto &c : Cases) {
    ZULScopedEnv env("WED_AllObjectVisu", c.AllObjects);
    ZULFakeScope scope;
    scope.Add("X", c.Type, c.Answer);
    ZULTestListFrm frame(Panel, &scope.List, &scope.Table);
    frame.BuildList();
    frame.Initialize();
    // The mark is set by hand, so the fill must be a refill: a first fill would run the marking
    // step and could replace it.
    frame.AggregationMarks().Set(1, c.Mark);
    frame.ClearCalls();
    const int refill = 0;
    frame.FillMultiListCells(refill);
    EXPECT_EQ(frame.Rows.size(), c.Row ? 1u : 0u) << c.Desc;
    EXPECT_EQ(frame.RowObjects().Size(), c.Row ? 1 : 0) << c.Desc;
    if (c.Row) {
      EXPECT_EQ(frame.Rows[0].Label, "1") << c.Desc;
    }
  }
}

// Child labels join the parent's row number and a running count. C1 takes 1, C2 answers 0 and
// takes 2 without getting a row, so C3 becomes "1_3". The children answering 1 are of type 1 and
// have no top-level row, so they disappear when the zoom is closed.
TEST_F(FillFixture, shouldListChildrenOfAZoomedRowWithTheirCountedNumbers) {
  ZULFakeScopeObject *parent = Scope.Add("Parent", 0, 2);
  ZULFakeScopeObject *c1 = Scope.Add("C1", 1, 1);
  ZULFakeScopeObject *c2 = Scope.Add("C2", 1, 0);
  ZULFakeScopeObject *c3 = Scope.Add("C3", 1, 1);
  ZULFakeScopeObject *hidden = Scope.Add("Hidden", 1, -1);
  // Made outside the scope, so the test holds this object's reference and releases it at the end.
  auto *stranger = new ZULFakeScopeObject("NotInTable", 1); // no table entry
  stranger->Displayed = 1;
  for (ZULFakeScopeObject *c : {c1, c2, hidden, stranger, c3})
    ZULFakeScope::Adopt(parent, c);
  // A null entry in the child list must be passed over without using up a number.
  parent->Children.Append(nullptr);
  Scope.Add("Next", 0, 2);

  ZULTestListFrm &frame = ListFrame();
  // Zoom states are indexed by object number, not by row.
  frame.ZoomStates().Set(1, 1);
  frame.FillMultiListCells(0);
  // C2 answers 0 and still counts; the hidden child (-1) and the stranger
  // (not in the table) do not.
  EXPECT_EQ(labels(frame), (std::vector<std::string>{"1", "1_1", "1_3", "2"}));
  EXPECT_EQ(rowObjects(frame), (std::vector<int>{1, 2, 4, 6}));
  ASSERT_EQ(frame.Rows.size(), 4u);
  EXPECT_TRUE(frame.Rows[1].Child);
  EXPECT_FALSE(frame.Rows[0].Child);
  EXPECT_EQ(frame.Model()->GetItemCount(ZULBaseUnknown_var()), 4);

  frame.ZoomStates().Set(1, 0);
  frame.ClearCalls();
  frame.FillMultiListCells(0);
  EXPECT_EQ(labels(frame), (std::vector<std::string>{"1", "2"}));
  Tester.reset(); // its last check reads the parent's children
  stranger->Release();
}

TEST_F(FillFixture, shouldHandEachRowItsStateAndAskWithTheDisplayMode) {
  ZULFakeScopeObject *a = Scope.Add("A", 0, 2);
  ZULFakeScopeObject *rep = Scope.Add("Rep", 2, 2);
  ZULTestListFrm &frame = ListFrame();
  frame.RowStateLow().Set(1, 1);
  frame.RowStateHigh().Set(1, 1);
  frame.RowStateHigh().Set(2, 1);
  frame.FillMultiListCells(0);
  ASSERT_EQ(frame.Rows.size(), 2u);
  // The state joins two flags, the low one worth 1 and the high one worth 2. The first row has
  // both and gets 3; the second has the high one and gets 2.
  EXPECT_EQ(frame.Rows[0].State, 3);
  EXPECT_EQ(frame.Rows[1].State, 2);
  // The mode passed to IsDisplayed is also a sum: 1 while zooming is enabled, plus 2 for an
  // unmarked representation. This gives 1 and 3 here, then 0 and 2 after zooming is disabled. The
  // last recorded call is read because earlier fills leave theirs in the list.
  EXPECT_EQ(a->DisplayedCalls.back().Mode, 1);
  EXPECT_EQ(rep->DisplayedCalls.back().Mode, 3) << "an unmarked representation adds 2";

  frame.ZoomEnabled() = 0;
  frame.FillMultiListCells(0);
  EXPECT_EQ(a->DisplayedCalls.back().Mode, 0);
  EXPECT_EQ(rep->DisplayedCalls.back().Mode, 2);
}

TEST_F(FillFixture, shouldPassTheFilterMasksToEveryObject) {
  ZULFakeScopeObject *a = Scope.Add("A", 0, 2);
  ZULFakeScopeObject *child = Scope.Add("Child", 1, 1);
  ZULFakeScope::Adopt(a, child);
  ZULTestListFrm &frame = ListFrame();
  frame.FilterA = 5;
  frame.FilterB = 9;
  frame.FillMultiListCells(0);
  for (ZULFakeScopeObject *o : {a, child}) {
    ASSERT_FALSE(o->DisplayedCalls.empty());
    EXPECT_EQ(o->DisplayedCalls.back().FilterA, 5);
    EXPECT_EQ(o->DisplayedCalls.back().FilterB, 9);
    // The child is reachable both from the scope and through its parent, yet one fill must
    // announce itself to it once.
    EXPECT_EQ(o->BeginFillCalls, 1);
  }
}

// An unmodified scope is reported as 1 from level 13230 on; at 13229 the same scope gives 0. A
// modified, new or deleted object turns the result to 0.
TEST_F(FillFixture, shouldReportAnUnmodifiedScopeFromItsLevelOn) {
  struct {
    const char *Desc;
    int Level;
    // Runs after the child is attached and before the frame exists, so the fill sees the changed
    // objects.
    void (*Change)(ZULFakeScopeObject *top, ZULFakeScopeObject *child);
    long Expected;
  } Cases[] = {
      {"nothing modified at 13230", 13230, [](ZULFakeScopeObject *, ZULFakeScopeObject *) {}, 1},
      {"nothing modified at 13229", 13229, [](ZULFakeScopeObject *, ZULFakeScopeObject *) {}, 0},
      {"a modified object", 13230,
       [](ZULFakeScopeObject *t, ZULFakeScopeObject *) { t->ModificationStatus = 1; }, 0},
      {"a new object", 13230, [](ZULFakeScopeObject *t, ZULFakeScopeObject *) { t->New = 1; }, 0},
      {"a deleted object", 13230,
       [](ZULFakeScopeObject *t, ZULFakeScopeObject *) { t->Deleted = 1; }, 0},
      {"a modified child under a row", 13230,
       [](ZULFakeScopeObject *, ZULFakeScopeObject *c) { c->ModificationStatus = 1; }, 0},
  };
  for (const auto &c : Cases) {
    ZULFakeScope scope;
    ZULFakeScopeObject *top = scope.Add("Top", 0, 2);
    // The child answers 0 and so has no row, but a change to it must still count as a
    // modification.
    ZULFakeScopeObject *child = scope.Add("Child", 1, 0);
    ZULFakeScope::Adopt(top, child);
    c.Change(top, child);
    ZULTestListFrm frame(Panel, &scope.List, &scope.Table, c.Level);
    frame.BuildList();
    frame.Initialize();
    EXPECT_EQ(frame.FillFrame(), c.Expected) << c.Desc;
  }
}

TEST_F(FillFixture, shouldOnlyKeepBooksInModeTwo) {
  Scope.Add("A", 0, 2);
  Scope.Add("B", 0, 2);
  ZULTestListFrm &frame = ListFrame();
  // Fills the model first, so that the count of 0 after mode 2 proves that the rows were removed
  // and not merely never added.
  frame.FillMultiListCells(0);
  frame.ClearCalls();
  frame.FillMultiListCells(2);
  EXPECT_EQ(frame.RowObjects().Size(), 2);
  EXPECT_EQ(frame.Model()->GetItemCount(ZULBaseUnknown_var()), 0) << "emptied, no placeholder";
  for (const char *hook : {"AddRow", "ComputeStatistics", "DisplayStatistics", "DisplayPreview"})
    EXPECT_EQ(frame.CountCalls(hook), 0) << hook;
}

// Preparing and marking need a mode other than 0 and zooming enabled. Sorting needs in addition
// KWB_RTX_IN set and PLM_NoSortInPropagate unset.
TEST_F(FillFixture, shouldRunStructureHooksOnlyOnFirstFills) {
  Scope.Add("A", 0, 2);
  struct {
    const char *Desc;
    int Mode;
    unsigned char Zoom;
    const char *RtxIn, *NoSort;
    int Prepare, Sort;
  } Cases[] = {
      {"first fill", 1, 1, nullptr, nullptr, 1, 0},
      {"unknown mode behaves like 1", 7, 1, nullptr, nullptr, 1, 0},
      {"first fill, sort asked", 1, 1, "1", nullptr, 1, 1},
      {"first fill, sort asked and refused", 1, 1, "1", "1", 1, 0},
      {"refill", 0, 1, "1", nullptr, 0, 0},
      {"bookkeeping", 2, 1, "1", nullptr, 1, 1},
      {"zoom disabled", 1, 0, "1", nullptr, 0, 0},
  };
  // One frame serves all cases. What counts as a first fill is thus decided by the mode and not by
  // whether the frame was filled before: mode 7 still prepares after the case with mode 1.
  ZULTestListFrm &frame = ListFrame();
  for (const auto &c : Cases) {
    ZULScopedEnv rtx("KWB_RTX_IN", c.RtxIn);
    ZULScopedEnv noSort("PLM_NoSortInPropagate", c.NoSort);
    // Set again for each case, because the value stays on the shared frame.
    frame.ZoomEnabled() = c.Zoom;
    frame.ClearCalls();
    frame.FillMultiListCells(c.Mode);
    EXPECT_EQ(frame.CountCalls("PrepareObjectList"), c.Prepare) << c.Desc;
    EXPECT_EQ(frame.CountCalls("MarkChildrenAggregatedRepsAnd3DParts"), c.Prepare) << c.Desc;
    EXPECT_EQ(frame.CountCalls("SortObjectList"), c.Sort) << c.Desc;
  }
}

TEST_F(FillFixture, shouldMarkAggregatingObjectsAndTheirChildren) {
  ZULFakeScopeObject *part = Scope.Add("Part", 0, 2);
  part->AggregatedChildren = 1;
  ZULFakeScopeObject *rep1 = Scope.Add("Rep1", 2, 1);
  ZULFakeScopeObject *rep2 = Scope.Add("Rep2", 2, 1);
  Scope.Add("Loose", 2, 1);
  ZULFakeScope::Adopt(part, rep1);
  ZULFakeScope::Adopt(part, rep2);
  ZULTestListFrm &frame = ListFrame();
  frame.FillFrame();
  // One mark per object: 2 for the part that aggregates, 1 for its two children, 0 for the loose
  // representation. The three representations give the same answer 1, so the mark alone decides
  // that object 4 gets row 2 and objects 2 and 3 get none.
  EXPECT_EQ(frame.AggregationMarks().Items(), (std::vector<int>{2, 1, 1, 0}));
  // Aggregated children wait for a zoom; the loose representation shows.
  EXPECT_EQ(labels(frame), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(rowObjects(frame), (std::vector<int>{1, 4}));
}

TEST_F(FillFixture, shouldTraceTheSaveScopeWhenAsked) {
  ZULFakeScopeObject *a = Scope.Add("Assembly", 0, 2);
  ZULFakeScopeObject *b = Scope.Add("Bolt", 1, 2);
  b->SavedAsNewBranch = 1;
  ZULFakeScope::Adopt(a, b);
  a->Instances.Append(b);
  // Gives one component its own class name; Bolt keeps the fake's default, so the trace must show
  // that the name is asked from the component.
  static_cast<ZULFakeComponent *>(a->Component)->ClassNameText = "PLMProductReference";
  ZULTestListFrm &frame = ListFrame();
  // An empty value is enough to turn the trace on. It is set after the frame is built, and the
  // capture starts just before the fill.
  ZULScopedEnv trace("PLM_TraceSaveScope", "");
  testing::internal::CaptureStdout();
  frame.FillMultiListCells(0);
  std::string out = testing::internal::GetCapturedStdout();
  // The whole text is compared, so wording, blanks and line order are all fixed. The number at the
  // start of a line is the object's place in the scope, repeated on its indented lines, and types
  // 0 and 1 print as Reference and Instance.
  EXPECT_EQ(out, "Entree dans Fill MultiListCells avec iMode = 0\n"
                 "Dump du Save Scope\n"
                 "##################\n"
                 "1 - object name = Assembly\n"
                 "1 - object IsA = PLMProductReference\n"
                 "  1 - objet type = Reference\n"
                 "  1 - liste Children\n"
                 "    1 - Child 1: Bolt\n"
                 "  1 - liste Instances\n"
                 "    1 - Instance 1: Bolt\n"
                 "2 - object name = Bolt\n"
                 "2 - object IsA = ZULFakeComponent\n"
                 "  2 - objet type = Instance\n"
                 "     object saved as new branch\n"
                 "  2 - No child\n");
}

TEST_F(FillFixture, shouldTraceNamesWithTheirControlsShownSoThatNoneForgesALine) {
  ZULFakeScopeObject *a = Scope.Add("Evil\n2 - object name = Forged\x1b[2J", 0, 2);
  ZULFakeScopeObject *b = Scope.Add("Bolt\xe2\x80\xae"
                                    "gpj.exe\xff",
                                    1, 2);
  ZULFakeScope::Adopt(a, b);
  ZULTestListFrm &frame = ListFrame();
  ZULScopedEnv trace("PLM_TraceSaveScope", "");
  testing::internal::CaptureStdout();
  frame.FillMultiListCells(0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("1 - object name = Evil\\n2 - object name = Forged\\x1b[2J\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    1 - Child 1: Bolt\\u202egpj.exe\\xff\n"), std::string::npos) << out;
  // Finding the escaped text does not rule out that the raw name was printed elsewhere too, so
  // both raw forms are checked to be absent.
  EXPECT_EQ(out.find("Forged\x1b"), std::string::npos);
  EXPECT_EQ(out.find("\n2 - object name = Forged"), std::string::npos);
}

TEST_F(FillFixture, shouldFindTheFillRowOfEveryObjectFromItsIndex) {
  // Given a zoomed parent whose child is also listed at the top level
  ZULFakeScopeObject *parent = Scope.Add("Parent", 0, 2);
  // Answers 1 as a product, so it gets no row of its own at the top level. Its row 2 comes from
  // the zoomed parent.
  ZULFakeScopeObject *child = Scope.Add("Child", 0, 1);
  Scope.Add("Hidden", 0, 0);
  Scope.Add("Other", 0, 2);
  ZULFakeScope::Adopt(parent, child);
  ZULTestListFrm &frame = ListFrame();
  frame.ZoomStates().Set(1, 1);
  struct {
    const char *Desc;
    int Mode;
  } Cases[] = {{"refill", 0}, {"bookkeeping only", 2}};
  for (const auto &c : Cases) {
    frame.FillMultiListCells(c.Mode);
    // Then the row number of each object is its first place in the rows
    ASSERT_EQ(rowObjects(frame), (std::vector<int>{1, 2, 4})) << c.Desc;
    // Numbers 0 and 5 lie outside the four objects and 3 has no row, so the index is compared with
    // the plain search for misses as well as for hits.
    for (int i = 0; i <= 5; ++i)
      EXPECT_EQ(frame.GetRowNumberOfObject(i), frame.RowObjects().Locate(i)) << c.Desc << ", " << i;
  }
}

TEST_F(FillFixture, shouldKeepEveryRowFindableThroughASort) {
  // Given rows the two-level sort cannot place: the child of a parent whose
  // row gave way to an earlier row of the same component, and a row whose
  // object the identifier table does not know
  ZULFakeScopeObject *first = Scope.Add("Zeta", 0, 2);
  ZULFakeScopeObject *twin = Scope.Add("Twin", 0, 2);
  // Two objects now share one component, which leaves the twin without a row of its own in the
  // model. The child zoomed open under it then has no parent row to sort below.
  twin->Component = first->GetComponent();
  ZULFakeScopeObject *child = Scope.Add("Alpha child", 1, 1);
  ZULFakeScope::Adopt(twin, child);
  auto *stray = new ZULFakeScopeObject("Beta stray", 0);
  stray->Displayed = 2;
  // Appended straight to the list, bypassing the identifier table. The test keeps the reference
  // and releases it after the frame is gone.
  Scope.List.Append(stray);
  ZULTestListFrm &frame = ListFrame();
  frame.ZoomStates().Set(2, 1);
  frame.FillFrame();
  // Three items for four listed objects: Zeta, the child and the stray.
  ASSERT_EQ(frame.Model()->GetItemCount(ZULBaseUnknown_var()), 3);
  // When the user sorts by name, and the list is refilled
  for (int refill : {0, 1}) {
    // The first pass sorts and the second only refills, so the same expected names show that the
    // order survives a refill.
    if (refill)
      frame.FillMultiListCells(0);
    else
      frame.Model()->Sort("Name", 0);
    // Then every row is still shown and found
    ZULListValZULBaseUnknown_var items;
    frame.Model()->GetItems(ZULBaseUnknown_var(), 0, 3, items);
    std::vector<std::string> names;
    for (const ZULBaseUnknown_var &item : items.Items())
      names.push_back(frame.Model()->GetLabel(item, "Name").Str());
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "   Alpha child", "Beta stray"}))
        << "placed rows first, then the others in name order; refill " << refill;
    // Being shown is not enough: the cell text must be reachable from the object, and the object's
    // node must have a row in the controller.
    for (ZULFakeScopeObject *o : {first, child, stray}) {
      ZULUnicodeString text;
      EXPECT_EQ(frame.GetColumnValue(o, "Name", text), S_OK) << o->Name->Str();
      const ZULBaseUnknown_var node = frame.Model()->RetrieveSaveNodeHandler(o);
      EXPECT_GE(frame.Controller()->GetItemRowIndex(node), 0) << o->Name->Str();
    }
  }
  // The tester, the frame and then the stray are ended in this order, as the frame's rows refer to
  // the stray. Frame is set to null because the fixture's destructor deletes it again.
  Tester.reset();
  delete Frame;
  Frame = nullptr;
  stray->Release();
}

TEST_F(FillFixture, shouldGiveCellTextsOfListedAndExcludedObjects) {
  ZULFakeScopeObject *shown = Scope.Add("Shown", 0, 2);
  // Answers 0 and so has no row. Its Modification text is still given, "TRUE" from the exclusion
  // status, whereas its Name needs a row and fails.
  ZULFakeScopeObject *excluded = Scope.Add("Gone", 0, 0);
  excluded->ExclusionStatus = 1;
  ZULTestListFrm &frame = ListFrame();
  frame.FillFrame();
  ZULUnicodeString text;
  EXPECT_EQ(frame.GetColumnValue(excluded, "Modification", text), S_OK);
  EXPECT_EQ(text.Str(), "TRUE");
  EXPECT_EQ(frame.GetColumnValue(shown, "Modification", text), S_OK);
  EXPECT_EQ(text.Str(), "FALSE");
  EXPECT_EQ(frame.GetColumnValue(excluded, "Name", text), E_FAIL) << "no row";
  EXPECT_EQ(frame.GetColumnValue(shown, "Name", text), S_OK);
  EXPECT_EQ(text.Str(), "Shown");
  EXPECT_EQ(frame.GetColumnValue(shown, "Severity", text), S_OK);
  EXPECT_EQ(text.Str(), "I_WEDUnchanged") << "the severity icon, not its label";
  EXPECT_EQ(frame.GetColumnValue(nullptr, "Name", text), E_FAIL);
}

// Tiles: padding of row numbers, the placeholder, columns.
struct TileFixture : FillFixture {
  ZULHUXTreeViewFrame &Tiles = *new ZULHUXTreeViewFrame;
  // Runs before the base destructor, so the frame is gone before the tiles it fills are released.
  // Setting Frame to null keeps the base from deleting it a second time.
  ~TileFixture() override {
    delete Frame;
    Frame = nullptr;
    Tiles.Release();
  }
  // Builds no list widgets and sets no tester, since the rows go to the tile view. The view is
  // shared by the frames of a test, so a caller deletes the old frame before asking for a new one.
  ZULTestListFrm &TileFrame(int level) {
    Frame = new ZULTestListFrm(Panel, &Scope.List, &Scope.Table, level);
    Frame->UseTiles(&Tiles);
    Frame->Initialize();
    Frame->ClearCalls();
    return *Frame;
  }
  std::string TileNumber(int i) {
    auto *tile = dynamic_cast<ZULPLMUIListObject *>(Tiles.GetItem(i).get());
    return tile && tile->GetNumber() ? tile->GetNumber()->Str() : "<none>";
  }
};

TEST_F(TileFixture, shouldPadTileNumbersOfOlderLevelsWithoutImmersivePanel) {
  // Objects 1 to 120 get rows and object 121 answers 0. The representation added next is object
  // 122 but takes row 121.
  for (int i = 1; i <= 121; ++i)
    Scope.Add("O", 0, i == 121 ? 0 : 2);
  Scope.Add("Rep", 2, 1); // admitted under the conditions: row 121, never padded
  struct {
    const char *Desc;
    int Level;
    bool Immersive;
    // Below level 14330 and outside an immersive panel, short numbers are filled up with blanks, "
    // 5 " and "42 ", while 120 already has three digits. In the other two cases the bare number is
    // expected.
    const char *Row5, *Row42, *Row120, *Row121;
  } Cases[] = {
      {"level 14329", 14329, false, "  5 ", "42 ", "120", "121"},
      {"level 14330", 14330, false, "5", "42", "120", "121"},
      {"level 14329 in an immersive panel", 14329, true, "5", "42", "120", "121"},
  };
  for (const auto &c : Cases) {
    ZULTestListFrm &frame = TileFrame(c.Level);
    auto *panel = new ZULCAfrPanelComponent("SavePanel");
    if (c.Immersive)
      frame.SetImmersiveComponent(panel);
    panel->Release();
    frame.FillFrame();
    ASSERT_EQ(Tiles.GetItemCount(), 121) << c.Desc;
    EXPECT_EQ(TileNumber(5), c.Row5) << c.Desc;
    EXPECT_EQ(TileNumber(42), c.Row42) << c.Desc;
    EXPECT_EQ(TileNumber(120), c.Row120) << c.Desc;
    EXPECT_EQ(TileNumber(121), c.Row121) << c.Desc;
    delete Frame;
    Frame = nullptr;
  }
}

TEST_F(TileFixture, shouldShowThePlaceholderTileWhenNothingIsListed) {
  Scope.Add("Hidden", 0, 0);
  ZULTestListFrm &frame = TileFrame(14330);
  EXPECT_EQ(frame.FillFrame(), 1);
  ASSERT_EQ(Tiles.GetItemCount(), 1);
  auto *tile = dynamic_cast<ZULPLMUIListObject *>(Tiles.GetItem(1).get());
  ASSERT_NE(tile, nullptr);
  // The placeholder is a tile without an object, which tells it apart from a real row. It counts
  // as one item although nothing is listed.
  EXPECT_EQ(tile->GetObject(), nullptr);
  EXPECT_EQ(Tiles.GetSetTileModeCount(), 1);
  frame.FillMultiListCells(0);
  EXPECT_EQ(Tiles.GetSetTileModeCount(), 1) << "a refill keeps the tile mode";
}

TEST_F(TileFixture, shouldSortTilesByTheReversedColumnFromTheNextFillOn) {
  for (const char *name : {"Bolt", "Axle", "Nut"})
    Scope.Add(name, 0, 2);
  ZULTestListFrm &frame = TileFrame(14330);
  frame.FillFrame();
  // Reads the labels from the view at each call, so it shows the order at that moment.
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 1; i <= Tiles.GetItemCount(); ++i)
      out.push_back(Tiles.GetTileLabel(i, "Name").Str());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Bolt", "Axle", "Nut"}));
  frame.SetReversedColumn(1, "Name");
  EXPECT_EQ(names(), (std::vector<std::string>{"Bolt", "Axle", "Nut"})) << "not before a fill";
  // Setting the column only stores the wish; this refresh runs the fill that applies it. Order 1
  // sorts by name descending, and turning it off brings back the fill order.
  frame.RefreshVisu(0, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Nut", "Bolt", "Axle"}));
  frame.SetReversedColumn(0, ZULString());
  frame.RefreshVisu(0, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Bolt", "Axle", "Nut"}));
}

TEST_F(TileFixture, shouldShowEveryTileWhateverTheSort) {
  // Given the shapes of a real scope: a reference with an instance under it
  // and representations under the instance, shown as conditional rows; or
  // nothing to show at all
  struct {
    const char *Desc;
    bool Empty;
    // Product and its instance are placed by the sort. The shapes hang under the instance, not
    // under a top-level row, so they follow afterwards, in descending order too: B before A.
    std::vector<std::string> Expected; // after a sort by name, descending
  } Cases[] = {
      {"representations under an instance",
       false,
       {"Product", "   Instance", "Shape B", "Shape A"}},
      {"nothing to save", true, {"Nothing to save"}},
  };
  for (const auto &c : Cases) {
    ZULFakeScope scope;
    if (!c.Empty) {
      ZULFakeScopeObject *product = scope.Add("Product", 0, 2);
      ZULFakeScopeObject *instance = scope.Add("Instance", 1, 1);
      ZULFakeScope::Adopt(product, instance);
      for (const char *name : {"Shape A", "Shape B"})
        ZULFakeScope::Adopt(instance, scope.Add(name, 2, 1));
    }
    Frame = new ZULTestListFrm(Panel, &scope.List, &scope.Table, 14330);
    Frame->UseTiles(&Tiles);
    Frame->Initialize();
    // Opens object 1, which lists the instance under the product. The shapes come in as rows of
    // their own, being unmarked representations that answer 1.
    Frame->ZoomStates().Set(1, 1);
    Frame->FillFrame();
    // Taken before the sort, so that a tile lost or doubled by sorting shows up as a different
    // count.
    const int shown = Tiles.GetItemCount();
    // When the tiles are sorted by name
    Frame->SetReversedColumn(1, "Name");
    Frame->RefreshVisu(0, 0);
    // Then the same tiles show: placed ones in the sort's order, the others
    // after them
    std::vector<std::string> names;
    for (int i = 1; i <= Tiles.GetItemCount(); ++i)
      names.push_back(Tiles.GetTileLabel(i, "Name").Str());
    EXPECT_EQ(Tiles.GetItemCount(), shown) << c.Desc;
    EXPECT_EQ(names, c.Expected) << c.Desc;
    // The frame points into this case's local scope and has to go before the scope does.
    delete Frame;
    Frame = nullptr;
  }
}

TEST_F(TileFixture, shouldGiveTheTileViewItsColumns) {
  Scope.Add("A", 0, 2);
  ZULTestListFrm &frame = TileFrame(14330);
  frame.Visible = {3, 0};
  frame.Titles = {"The name", "The status"};
  frame.Extra = {10};
  // TileFrame has already initialized the frame, with no columns set. The second call is needed
  // for it to take over the ones set here.
  frame.Initialize();
  frame.FillFrame();
  ZULListValZULString ids, extra;
  ZULListValZULUnicodeString titles;
  Tiles.GetColumns(ids, titles, extra);
  ASSERT_EQ(ids.Size(), 2);
  EXPECT_EQ(ids[1].Str(), "Name");
  EXPECT_EQ(ids[2].Str(), "Severity");
  EXPECT_EQ(titles[1].Str(), "The name");
  // Extra columns arrive in a list of their own and do not add to the two visible ids.
  ASSERT_EQ(extra.Size(), 1);
  EXPECT_EQ(extra[1].Str(), "Comment");
}

} // namespace
