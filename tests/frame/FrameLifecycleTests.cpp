// The frame's life: copying the object list, sizing its tables, the first
// fill, closing and destruction, with every reference given back.

#include "ZULFakeScopeObject.h"
#include "ZULIViewModel.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Settings is a member and the panel is released in the destructor body, so the settings object
// outlives the panel and whatever the panel destroys with it. A frame made here is a child of
// Panel. Since the scope is a local of the test, the frame has to be gone before the test returns;
// otherwise it would still refer to a scope that no longer exists.
struct FrameFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ~FrameFixture() override { Panel->Release(); }
  // The caller owns the returned frame and deletes it, unless the panel is released first. The
  // frame gets the addresses of the scope's list and table, so the scope must stay in place while
  // the frame lives.
  ZULTestListFrm *MakeFrame(ZULFakeScope &scope, int level = 14330) {
    return new ZULTestListFrm(Panel, &scope.List, &scope.Table, level);
  }
};

TEST_F(FrameFixture, shouldCopyNonNullObjectsAndGiveEveryReferenceBack) {
  ZULFakeScope scope;
  ZULFakeScopeObject *a = scope.Add("A");
  // The null sits between A and B so that the copy has to close a gap: three source entries become
  // two, and B moves from position 3 to position 2. Positions in these lists start at 1.
  scope.AddNull();
  ZULFakeScopeObject *b = scope.Add("B");

  ZULTestListFrm *frame = MakeFrame(scope);
  ASSERT_NE(frame->Liste(), nullptr);
  EXPECT_EQ(frame->Liste()->Size(), 2);
  EXPECT_EQ((*frame->Liste())[1], a);
  EXPECT_EQ((*frame->Liste())[2], b);
  // Two means the reference that existed before the frame plus the one taken by the frame's own
  // list.
  EXPECT_EQ(a->GetRefCount(), 2u);
  EXPECT_EQ(b->GetRefCount(), 2u);
  EXPECT_EQ(scope.List.Size(), 3) << "the caller keeps its own list";

  // A whole life: widgets, fill, refill, close.
  frame->BuildList();
  frame->Initialize();
  frame->FillFrame();
  frame->RefreshVisu(0, 1);
  // Closing does not destroy the frame, so the delete below is still needed. The balance is read
  // only after both, when the frame can hold nothing more.
  frame->OnOK(nullptr, nullptr, nullptr);
  delete frame;
  EXPECT_TRUE(scope.ReferencesBalanced());
  // The reference an object is born with is not an AddRef call, so equal counters mean that fill,
  // refill and close returned exactly what they took.
  EXPECT_EQ(a->AddRefCalls, a->ReleaseCalls);
}

TEST_F(FrameFixture, shouldGiveReferencesBackWhenDestroyedWithoutClosing) {
  ZULFakeScope scope;
  scope.Add("A");
  ZULTestListFrm *frame = MakeFrame(scope);
  frame->BuildList();
  frame->Initialize();
  frame->FillFrame();
  // The panel, not the host, destroys the frame here.
  Panel->Release();
  // Releasing the panel destroyed its child frame, so the frame pointer is dead and must not be
  // deleted. The fixture's destructor will still release Panel, hence a new one takes its place.
  Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  EXPECT_TRUE(scope.ReferencesBalanced());
}

TEST_F(FrameFixture, shouldLeaveTablesEmptyWithoutObjectsAndAnswerTheHook) {
  auto *frame = new ZULTestListFrm(Panel, nullptr, nullptr, 14330);
  // The value comes back unchanged as the result of Initialize, which shows that the hook's answer
  // is passed on to the caller.
  frame->InitializeResult = 7;
  EXPECT_EQ(frame->Initialize(), 7);
  EXPECT_EQ(frame->Liste(), nullptr);
  EXPECT_EQ(frame->ZoomStates().Size(), 0);
  EXPECT_EQ(frame->AggregationMarks().Size(), 0);
  EXPECT_EQ(frame->RowStateLow().Size(), 0);
  EXPECT_EQ(frame->RowStateHigh().Size(), 0);
  EXPECT_EQ(frame->VisibleColumns().Size(), 11) << "the columns are defined all the same";
  // The widgets are built first so that the failure below comes from the absent list and not from
  // an absent view.
  frame->BuildList();
  EXPECT_EQ(frame->FillMultiListCells(0), E_FAIL);
  EXPECT_EQ(frame->CountCalls("GetFilterMasks"), 0) << "nothing touched without a list";
  delete frame;
}

TEST_F(FrameFixture, shouldSizePerObjectTablesAndResetThemOnInitialize) {
  ZULFakeScope scope;
  scope.Add("A");
  scope.Add("B");
  scope.Add("C");
  ZULTestListFrm *frame = MakeFrame(scope);
  frame->Initialize();
  // Non-zero marks are left in two tables at different positions, so the zeros read after the
  // second Initialize prove a reset and not just a first allocation.
  frame->ZoomStates().Set(2, 1);
  frame->AggregationMarks().Set(3, 2);
  frame->Initialize();
  for (ZULRawCollint *t : {&frame->ZoomStates(), &frame->AggregationMarks(),
                           &frame->RowStateLow(), &frame->RowStateHigh()}) {
    // The size is asserted before the loop because the loop reads positions 1 to 3.
    ASSERT_EQ(t->Size(), 3);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ((*t)[i], 0);
  }
  // CustomizeInitialize runs before the columns are defined.
  std::vector<std::string> expected = {"CustomizeInitialize", "GetPreferenceKey(1)", "DefineColumns",
                                       "GetPreferenceKey(2)"};
  // The log also holds the calls of the first Initialize, so only its last four entries are
  // compared. That needs at least four entries, which the two runs provide when the hooks are
  // called as expected.
  std::vector<std::string> tail(frame->Calls.end() - 4, frame->Calls.end());
  EXPECT_EQ(tail, expected);
  delete frame;
}

TEST_F(FrameFixture, shouldAnswerOneFromFillFrameWithoutWidgets) {
  ZULFakeScope scope;
  scope.Add("A");
  ZULTestListFrm *frame = MakeFrame(scope);
  frame->Initialize();
  // Initialize has already logged its hooks. Without clearing them, the empty log expected below
  // could not tell whether FillFrame called something.
  frame->ClearCalls();
  EXPECT_EQ(frame->FillFrame(), 1);
  EXPECT_TRUE(frame->Calls.empty()) << "nothing is called";
  delete frame;
}

TEST_F(FrameFixture, shouldNameItsResourceFilesByLevel) {
  ZULFakeScope scope;
  ZULTestListFrm *frame = MakeFrame(scope);
  EXPECT_STREQ(frame->GetResourceFilename(0), "ZULPLMListFrm");
  EXPECT_STREQ(frame->GetResourceFilename(-3), "ZULPLMListFrm");
  ZULDlgFrame base(nullptr, ZULString("Base"));
  // The frame's class uses up one level before it asks its base, so level 2 here is level 1 of a
  // plain dialog. Levels of zero or below stay with the frame's own name.
  EXPECT_STREQ(frame->GetResourceFilename(2), base.GetResourceFilename(1));
  delete frame;
}

TEST_F(FrameFixture, shouldIdentifyItselfToTheObjectModeler) {
  ZULFakeScope scope;
  ZULTestListFrm *frame = MakeFrame(scope);
  EXPECT_STREQ(ZULPLMListFrm::ClassName(), "ZULPLMListFrm");
  // The qualified call bypasses virtual dispatch, so the answer is that of ZULPLMListFrm even if
  // the test subclass overrides IsA.
  EXPECT_STREQ(frame->ZULPLMListFrm::IsA(), "ZULPLMListFrm");
  EXPECT_TRUE(frame->IsAKindOf("ZULPLMListFrm"));
  EXPECT_TRUE(frame->IsAKindOf("ZULDlgFrame"));
  EXPECT_TRUE(frame->IsAKindOf("ZULBaseUnknown"));
  EXPECT_FALSE(frame->IsAKindOf("ZULPLMListFrameViewModel"));
  EXPECT_EQ(ZULPLMListFrm::CreateItself(), nullptr);
  EXPECT_STREQ(ZULPLMListFrm::MetaObject()->Framework(), "PLMManagementServicesUI");
  EXPECT_EQ(ZULMetaClass::RegistrationCount("ZULPLMListFrm"), 1);
  delete frame;
}

TEST_F(FrameFixture, shouldDetachModelAndControllerOnCloseAndStoreTheSameWidths) {
  ZULFakeScope scope;
  scope.Add("A");
  std::string written[2];
  for (int close = 0; close < 2; ++close) {
    // Declared inside the loop so that each way of closing works with a settings object of its
    // own, and the second text is not read through the first one's.
    ZULTestSettings settings;
    ZULTestListFrm *frame = MakeFrame(scope);
    // Index 2 selects the preference under which the widths are stored; the name given here is the
    // file read back after closing.
    frame->Repository[2] = "Widths";
    frame->Key[2] = "WidthColumn";
    frame->BuildList();
    frame->Initialize();
    frame->FillFrame();
    // Rows must exist before closing, or the count of 0 checked afterwards would prove nothing.
    ASSERT_GT(frame->View()->GetRowCount(), 0);
    if (close == 0)
      frame->OnOK(nullptr, nullptr, nullptr);
    else
      frame->OnCancel(nullptr, nullptr, nullptr);
    EXPECT_FALSE(frame->View()->GetModel()) << "close " << close;
    EXPECT_FALSE(frame->View()->GetController()) << "close " << close;
    EXPECT_EQ(frame->View()->GetRowCount(), 0) << "close " << close;
    // Read before the delete, so the widths must have been written by the close itself and not by
    // the destructor.
    written[close] = settings.ReadFile("Widths");
    delete frame;
  }
  // Two empty texts would also be equal, so the first is checked for content before the
  // comparison.
  EXPECT_FALSE(written[0].empty());
  EXPECT_EQ(written[0], written[1]);
}

TEST_F(FrameFixture, shouldSubscribeOnceToEachRowEventOfItsController) {
  ZULFakeScope scope;
  scope.Add("A");
  ZULTestListFrm *frame = MakeFrame(scope);
  frame->Visible = {3, 0};
  frame->BuildList();
  frame->Initialize();
  frame->FillFrame();
  ZULCallbackManager *manager = frame->Controller()->GetCallbackManager();
  ASSERT_NE(manager, nullptr);
  for (const char *event : {"ZULPLMListFrameViewControllerRowSelectedEvt",
                            "ZULPLMListFrameViewControllerRowActivatedEvt",
                            "ZULPLMListFrameViewControllerRowRightClickedEvt"})
    EXPECT_EQ(manager->Count(event), 1) << event;
  // One subscription for each of the three events and a total of three leave no room for a
  // subscription to anything else.
  EXPECT_EQ(manager->Count(), 3);

  // A right click remembers the column under the mouse.
  frame->View()->MoveMouseOverCell(0, "Severity");
  frame->View()->RightClickRow(0);
  EXPECT_EQ(frame->ColumnBeforeRightClick().Str(), "Severity");
  delete frame;
}

/// Counts the row right-clicks that reach the frame.
struct RightClickCountingFrm : ZULTestListFrm {
  using ZULTestListFrm::ZULTestListFrm;
  // Selecting a row and then right-clicking it adds 1, not 2, because calls with a mode other than
  // 2 are left out.
  int MenuUpdates = 0;
  void UpdateCommandAndContextualMenuAvailability(int mode) override {
    // A right click updates the menu alone (2); a selection the buttons.
    MenuUpdates += mode == 2 ? 1 : 0;
    ZULTestListFrm::UpdateCommandAndContextualMenuAvailability(mode);
  }
};

TEST_F(FrameFixture, shouldLeaveTheFirstViewDeafWhenTheListIsBuiltAgain) {
  // Given a list built and filled, then built and filled again
  ZULFakeScope scope;
  scope.Add("A");
  scope.Add("B");
  auto *frame = new RightClickCountingFrm(Panel, &scope.List, &scope.Table);
  frame->Visible = {3, 0};
  frame->BuildList();
  frame->Initialize();
  frame->FillFrame();
  ZULPLMListFrameView *first = frame->View();
  ZULPLMListFrameViewController *firstController = frame->Controller();
  // The extra reference keeps the first controller alive after the frame lets go of it, so that
  // its callback manager can still be questioned below.
  firstController->AddRef();
  frame->BuildList();
  // The second fill works without another Initialize: the columns and tables from the first one
  // still serve.
  frame->FillFrame();
  // If the view were the same object, the checks on the first view would really be testing the new
  // one, so the test stops here.
  ASSERT_NE(frame->View(), first);

  // Then the first view holds neither model nor controller, and the frame
  // listens no more to the first controller
  EXPECT_FALSE(first->GetModel());
  EXPECT_FALSE(first->GetController());
  ZULCallbackManager *firstManager = firstController->GetCallbackManager();
  // A controller may have no manager at all, which counts as no subscription.
  EXPECT_EQ(firstManager ? firstManager->Count() : 0, 0);
  firstController->Release();

  // When the user selects, activates and right-clicks a row of the first view
  first->MoveMouseOverCell(0, "Name");
  // The mouse was put on a named column first, so a right click that leaked through would leave
  // "Name" in the frame and be noticed.
  first->SelectRow(0);
  first->ActivateRow(0);
  first->RightClickRow(0);
  first->SelectRow(1);

  // Then nothing reaches the frame, while the second view reaches it once
  EXPECT_EQ(frame->MenuUpdates, 0);
  EXPECT_TRUE(frame->ColumnBeforeRightClick().empty());
  // One row per object. View rows count from 0, so row 1 used below is the second object, whereas
  // the frame's lists and tables count from 1.
  ASSERT_EQ(frame->View()->GetRowCount(), 2);
  frame->View()->MoveMouseOverCell(1, "Severity");
  frame->View()->SelectRow(1);
  frame->View()->RightClickRow(1);
  EXPECT_EQ(frame->MenuUpdates, 1);
  EXPECT_EQ(frame->ColumnBeforeRightClick().Str(), "Severity");
  EXPECT_EQ(frame->Controller()->GetCallbackManager()->Count(), 3);
  delete frame;
}

TEST_F(FrameFixture, shouldBuildTheListAgainAfterTheHostDestroyedTheFirstOne) {
  // Given a list whose widgets the host destroyed
  ZULFakeScope scope;
  scope.Add("A");
  auto *frame = new RightClickCountingFrm(Panel, &scope.List, &scope.Table);
  ZULDialog *firstWidgets = nullptr;
  // The widgets are handed out through the second argument, which starts null. The test needs that
  // pointer to destroy them as a host would, while the frame itself lives on.
  frame->CreateListFrame(frame, firstWidgets, 400, 300, "TestFrame");
  frame->Initialize();
  frame->FillFrame();
  ASSERT_NE(firstWidgets, nullptr);
  delete firstWidgets;

  // When it is built again, the dead view is not touched and the new one works
  frame->BuildList();
  frame->FillFrame();
  ASSERT_EQ(frame->View()->GetRowCount(), 1);
  frame->View()->RightClickRow(0);
  EXPECT_EQ(frame->MenuUpdates, 1);
  delete frame;
}

TEST_F(FrameFixture, shouldHandOutItsOwnList) {
  ZULFakeScope scope;
  scope.Add("A");
  ZULTestListFrm *frame = MakeFrame(scope);
  ZULListPtrZULIPLMListFrameObject *list = nullptr;
  // The pointer handed out is the frame's own list and not a copy, so it is valid only as long as
  // the frame and is not deleted by the receiver.
  frame->GetListe(list);
  EXPECT_EQ(list, frame->Liste());
  EXPECT_NE(list, &scope.List);
  delete frame;
}

} // namespace
