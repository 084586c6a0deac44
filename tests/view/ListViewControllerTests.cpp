// The frame's list view and controller: only row nodes are selected, each
// gesture reaches exactly its row event, and the cell under the mouse decides
// the tooltip.

#include "ZULFakeScopeObject.h"
#include "ZULListViewModel.h"
#include "ZULModelChecker.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Records which row event reached it.
class RecordingSubscriber : public ZULEventSubscriber {
public:
  std::vector<std::string> Heard;
  // The ":extra" suffix appears if a notification or data comes along, so comparing with the bare
  // event name also proves that neither was sent.
  void OnSelected(const char *event, void *, ZULNotification *n, void *data, int) {
    Heard.push_back(std::string("selected:") + event + (n || data ? ":extra" : ""));
  }
  void OnActivated(const char *event, void *, ZULNotification *, void *, int) {
    Heard.push_back(std::string("activated:") + event);
  }
  void OnRightClicked(const char *event, void *, ZULNotification *, void *, int) {
    Heard.push_back(std::string("rightclicked:") + event);
  }
};

/// A list view over a model of two rows, as the frame builds it.
struct ViewFixture : ::testing::Test {
  // Declared before Model, which is given the address of Scope.Table, and so destroyed after the
  // destructor body has released the model.
  ZULFakeScope Scope;
  ZULFakeScopeObject *Bolt = Scope.Add("Bolt");
  ZULFakeScopeObject *Nut = Scope.Add("Nut");
  ZULCommand *Viewer = new ZULCommand(nullptr, ZULString("Viewer"));
  ZULPLMListFrameView *View;
  ZULPLMListFrameViewModel *Model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &Scope.Table);
  ZULPLMListFrameViewController *Controller;

  // The view is made in the body because it needs Viewer and the catalog name, and the controller
  // needs the view in turn.
  explicit ViewFixture(const char *catalog = "") {
    View = new ZULPLMListFrameView(Viewer, ZULString("PropagateTableView"), 49154, catalog);
    Controller = new ZULPLMListFrameViewController(View);
    Bolt->Version = ZULUnicodeString("A");
    Bolt->TypeLabel = ZULUnicodeString("Part");
    // Bolt is added first and becomes view row 0; Nut becomes row 1, as a child row with a variant
    // of the deleted icon. The tests rely on these positions.
    Model->AddObjectToSave(Bolt, "1", ZULPLMIconNew, ZULPLMIconModifyObj, "", ZULPLMIconNoLock, "",
                           "", "", "first line\nsecond line", 0);
    Model->AddObjectToSave(Nut, "2", ZULPLMIconDeleted2, "", "", ZULPLMIconNoLock, "", "", "", "",
                           1);
    auto *columns = new ZULColumnModel;
    for (const ZULString *id : {&ZULPLMColumnSeverity, &ZULPLMColumnName, &ZULPLMColumnComment})
      columns->AddColumn(*id, ZULUnicodeString(id->Str()), 100);
    View->SetColumnModel(columns);
    // Drops the reference from new; from here on the view's own reference keeps the columns alive.
    columns->Release();
    View->SetModel(ZULIViewModel_var(Model));
    View->SetController(ZULIViewController_var(Controller));
  }
  // Releases whatever Controller points to at the end, so a test that releases the controller must
  // put a new one in its place.
  ~ViewFixture() override {
    Controller->Release();
    Model->Release();
    Viewer->Release();
  }
  // The cast is unchecked, so ask only for rows that show a row node, not the placeholder. The
  // pointer is borrowed and carries no reference.
  ZULPLMListFrameViewNode *Node(int row) {
    return static_cast<ZULPLMListFrameViewNode *>(View->GetRowItem(row).get());
  }
  // Moves the mouse first, since the tooltip and the column under the mouse follow its last
  // position.
  std::string Hover(int row, const ZULString &column) {
    View->MoveMouseOverCell(row, column);
    return View->GetTooltipText().Str();
  }
};

TEST_F(ViewFixture, shouldSelectOnlyRowNodesOfAFrameModel) {
  auto *stranger = new ZULBaseUnknown;
  Controller->AddToSelection(nullptr, 1);
  Controller->AddToSelection(stranger, 1);
  // Neither null nor an object that is not a row node was taken.
  EXPECT_EQ(Controller->GetSelection().Size(), 0);

  Controller->AddToSelection(View->GetRowItem(1).get(), 1);
  EXPECT_EQ(Controller->GetSelection().Size(), 1);

  // A node shown by a view whose model is not a frame model is refused.
  auto *plain = new ZULListViewModel;
  View->SetModel(ZULIViewModel_var(plain));
  // Row 0's neighbour, Nut, is still selected from above; without clearing it, the final count of
  // 0 could not show that the node was refused.
  Controller->ClearSelection();
  // A genuine node of the frame model, so only the view's current model can be the reason for
  // refusing it.
  ZULBaseUnknown_var node = Model->RetrieveSaveNodeHandler(Bolt);
  Controller->AddToSelection(node.get(), 1);
  EXPECT_EQ(Controller->GetSelection().Size(), 0);
  // Detaches the plain model from the view before the test lets go of it.
  View->SetModel(ZULIViewModel_var());
  plain->Release();
  stranger->Release();
}

TEST_F(ViewFixture, shouldSendEachGestureToExactlyItsSubscriber) {
  auto *subscriber = new RecordingSubscriber;
  using M = ZULSubscriberMethod;
  // The cast turns a pointer to a RecordingSubscriber method into the base class's method type,
  // which C++ does not do implicitly. A successful subscription returns a positive number.
  EXPECT_GT(ZULPLMListFrameViewController::SubscribeToRowSelected(
                Controller, subscriber, static_cast<M>(&RecordingSubscriber::OnSelected), nullptr),
            0);
  ZULPLMListFrameViewController::SubscribeToRowActivated(
      Controller, subscriber, static_cast<M>(&RecordingSubscriber::OnActivated), nullptr);
  ZULPLMListFrameViewController::SubscribeToRowRightClicked(
      Controller, subscriber, static_cast<M>(&RecordingSubscriber::OnRightClicked), nullptr);
  // Without a subscriber the answer is 0 and nothing is registered.
  EXPECT_EQ(ZULPLMListFrameViewController::SubscribeToRowSelected(
                Controller, nullptr, static_cast<M>(&RecordingSubscriber::OnSelected), nullptr),
            0);

  View->SelectRow(1);
  // Comparing the whole list, not just its last entry, also catches an event sent twice or to the
  // wrong method.
  EXPECT_EQ(subscriber->Heard,
            (std::vector<std::string>{"selected:ZULPLMListFrameViewControllerRowSelectedEvt"}));
  EXPECT_EQ(Controller->GetSelection().Size(), 1) << "the toolkit selected first";
  View->ActivateRow(0);
  View->RightClickRow(0);
  // Activating and right-clicking add one entry each, and no further "selected" entry.
  EXPECT_EQ(subscriber->Heard,
            (std::vector<std::string>{"selected:ZULPLMListFrameViewControllerRowSelectedEvt",
                                      "activated:ZULPLMListFrameViewControllerRowActivatedEvt",
                                      "rightclicked:ZULPLMListFrameViewControllerRowRightClickedEvt"}));
  EXPECT_STREQ(ZULMetaClass::Find("ZULPLMListFrameViewControllerRowSelectedEvt")->Framework(),
               "PLMManagementServicesUI");

  // Once the controller is gone, nothing reaches the subscriber.
  View->SetController(ZULIViewController_var());
  // The view has already dropped its handle, so this gives up the fixture's own reference. The
  // replacement is there for the fixture's destructor to release.
  Controller->Release();
  Controller = new ZULPLMListFrameViewController(View);
  // Only the test's own reference is left: the three subscriptions gave theirs back along with the
  // old controller.
  EXPECT_EQ(subscriber->GetRefCount(), 1u);
  subscriber->Release();
}

TEST_F(ViewFixture, shouldStillSelectWithoutSubscribers) {
  // No callback manager exists before the first subscription, so the gestures below must cope with
  // a null one.
  EXPECT_EQ(Controller->GetCallbackManager(), nullptr);
  View->SelectRow(0);
  View->SelectRow(1);
  View->RightClickRow(0);
  ASSERT_EQ(Controller->GetSelection().Size(), 1);
  // Selection lists count from 1 and view rows from 0: entry 1 is the only selected item, and row
  // 1 is Nut. Selecting row 1 replaced row 0.
  EXPECT_TRUE(Controller->GetSelection()[1] == View->GetRowItem(1))
      << "a right click leaves the selection as it is";
}

TEST_F(ViewFixture, shouldExplainTheCellUnderTheMouse) {
  // The expected sentences come from the catalog itself, so the test does not depend on their
  // wording.
  ZULUnicodeString newSentence =
      ZULMsgCatalog::BuildMessage("ZULPLMListFrm", "I_WEDNew", nullptr, 0, "");
  ZULUnicodeString deletedSentence =
      ZULMsgCatalog::BuildMessage("ZULPLMListFrm", "I_WEDDeleted", nullptr, 0, "");
  // An empty sentence would let the comparison below pass even if the view showed no tooltip.
  ASSERT_FALSE(newSentence.empty());
  EXPECT_EQ(Hover(0, ZULPLMColumnSeverity), newSentence.Str());
  EXPECT_EQ(Hover(1, ZULPLMColumnSeverity), deletedSentence.Str()) << "a variant reads as its base";
  EXPECT_EQ(Hover(0, ZULPLMColumnComment), "first line\nsecond line");
  // A column other than severity and comment falls back to the node's own tooltip.
  EXPECT_EQ(Hover(0, ZULPLMColumnName), Node(0)->GetTooltip().Str());
  EXPECT_NE(Hover(0, ZULPLMColumnName).find('\n'), std::string::npos) << "the multi-line tooltip";
  EXPECT_EQ(View->GetColumnUnderMouse().Str(), "Name");

  // The header, the empty area below the rows and outside the view: nothing.
  View->MoveMouse(10, 5);
  EXPECT_EQ(View->GetTooltipText().Str(), "");
  EXPECT_EQ(View->GetColumnUnderMouse().Str(), "");
  // Row 7 does not exist in a view of two rows, so the column is forgotten as well as the tooltip.
  EXPECT_EQ(Hover(7, ZULPLMColumnName), "");
  EXPECT_EQ(View->GetColumnUnderMouse().Str(), "");
  View->MoveMouse(-1, 30);
  EXPECT_EQ(View->GetColumnUnderMouse().Str(), "");
}

TEST_F(ViewFixture, shouldFindTheRowOfAnItemWhereTheViewShowsIt) {
  // Checks the model through each refill and sort below, and a last time when it goes out of
  // scope, while the fixture still holds the model.
  ZULModelTester tester(*Model, "model of the view");
  struct {
    const char *Desc;
    std::vector<ZULFakeScopeObject *> Rows;
    const char *SortColumn;
  } Cases[] = {
      {"filled", {Bolt, Nut}, nullptr},
      {"refilled the other way", {Nut, Bolt}, nullptr},
      {"sorted by name, descending", {Bolt, Nut}, "Name"},
  };
  for (const auto &c : Cases) {
    // Given the model filled and maybe sorted
    Model->RemoveAllNodes();
    for (ZULFakeScopeObject *o : c.Rows)
      Model->AddObjectToSave(o, "", "", "", "", "", "", "", "", "", 0);
    Model->EndFill();
    // Order 1 sorts descending: Bolt and Nut, filled in that order, are shown as Nut in row 0 and
    // Bolt in row 1, so a lookup that returned the fill position would fail.
    if (c.SortColumn)
      Model->Sort(ZULString(c.SortColumn), 1);
    // Then every row of the view is found where the toolkit's own scan finds it
    ASSERT_EQ(View->GetRowCount(), 2) << c.Desc;
    for (int row = 0; row < View->GetRowCount(); ++row) {
      const ZULBaseUnknown_var item = View->GetRowItem(row);
      EXPECT_EQ(Controller->GetItemRowIndex(item), row) << c.Desc << ", row " << row;
      // The qualified name bypasses the override and runs the toolkit's own search, so both must
      // agree on the row.
      EXPECT_EQ(Controller->ZULListViewController::GetItemRowIndex(item), row) << c.Desc;
    }
  }
  // And items that are no row of the view have none
  ZULPLMListFrameViewModel other("ZULPLMListFrm", &Scope.Table);
  // The same Bolt object gets a different node in this model, so a lookup that went by object
  // alone would wrongly find a row.
  other.AddObjectToSave(Bolt, "", "", "", "", "", "", "", "", "", 0);
  ZULListValZULBaseUnknown_var otherRows;
  other.GetItems(ZULBaseUnknown_var(), 0, 1, otherRows);
  // Adopt takes over the reference from new, so no Release is needed.
  ZULBaseUnknown_var notANode = ZULBaseUnknown_var::Adopt(new ZULFakeComponent());
  EXPECT_EQ(Controller->GetItemRowIndex(otherRows[1]), -1) << "another model's row of Bolt";
  EXPECT_EQ(Controller->GetItemRowIndex(ZULBaseUnknown_var()), -1) << "null item";
  EXPECT_EQ(Controller->GetItemRowIndex(notANode), -1) << "not a node";
}

TEST_F(ViewFixture, shouldShowNoTooltipOverThePlaceholderRow) {
  auto *empty = new ZULPLMListFrameViewModel("ZULPLMListFrm", &Scope.Table);
  View->SetModel(ZULIViewModel_var(empty));
  // A model that was never filled still shows one row, the placeholder.
  ASSERT_EQ(View->GetRowCount(), 1);
  EXPECT_EQ(Controller->GetItemRowIndex(View->GetRowItem(0)), -1) << "the placeholder is no row";
  EXPECT_EQ(Hover(0, ZULPLMColumnName), "");
  EXPECT_EQ(Hover(0, ZULPLMColumnSeverity), "");
  EXPECT_EQ(View->GetColumnUnderMouse().Str(), "");
  View->SetModel(ZULIViewModel_var());
  empty->Release();
}

// ShowRow counts from 1 while the view records rows from 0, so 1 becomes 0 and 2 becomes 1.
TEST_F(ViewFixture, shouldScrollToTheZeroBasedRow) {
  View->ShowRow(1);
  EXPECT_EQ(View->GetLastShownRow(), 0);
  View->ShowRow(2);
  EXPECT_EQ(View->GetLastShownRow(), 1);
}

/// A view made with a catalog of its own reads the status sentences there.
struct OwnCatalogFixture : ViewFixture {
  static std::string Directory() {
    // A static local, so the directory and its catalog are written once per test process, on first
    // use.
    static std::string dir = [] {
      auto d = std::filesystem::temp_directory_path() / "zul-view-catalog";
      std::filesystem::create_directories(d);
      std::ofstream(d / "SaveCatalog.nls") << "I_WEDNew = \"Brand new here\";\n";
      return d.string();
    }();
    return dir;
  }
  // Puts the directory in front of the existing path, so the frame's own catalog can still be
  // found behind it. The temporary string lives until the constructor returns, and setenv copies
  // the value.
  ZULScopedEnv Path{"ZUL_RESOURCE_PATH",
                    (Directory() + ":" + std::string(std::getenv("ZUL_RESOURCE_PATH")
                                                         ? std::getenv("ZUL_RESOURCE_PATH")
                                                         : ""))
                        .c_str()};
  // The base fixture is built before Path changes the variable; the catalogs are reset in the
  // body, once the new path is in force.
  OwnCatalogFixture() : ViewFixture("SaveCatalog") { ZULMsgCatalog::Reset(); }
  // Runs before Path puts the old variable back, as members are destroyed after the destructor
  // body.
  ~OwnCatalogFixture() override { ZULMsgCatalog::Reset(); }
};

TEST_F(OwnCatalogFixture, shouldReadStatusSentencesFromTheViewsCatalog) {
  EXPECT_EQ(Hover(0, ZULPLMColumnSeverity), "Brand new here");
  // Nut's deleted sentence is not in SaveCatalog, and the view does not fall back to the frame's
  // catalog for it.
  EXPECT_EQ(Hover(1, ZULPLMColumnSeverity), "") << "that catalog has no such sentence";
  // The model's pseudo-column always reads the frame's catalog.
  EXPECT_EQ(Model->GetLabel(View->GetRowItem(0), ZULPLMColumnModificationTooltip).Str(),
            ZULMsgCatalog::BuildMessage("ZULPLMListFrm", "I_WEDNew", nullptr, 0, "").Str());
}

} // namespace
