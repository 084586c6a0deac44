// The toolbar: which buttons each command flag places, where, with which
// icon, sensitivity and callback; the versioning creators; the dialogs.

#include "ZULCommandTestFrame.h"
#include "ZULDlgFrame.h"
#include "ZULDlgLabel.h"
#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameFilterDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// "name@column" for each control of the toolbar, in creation order.
std::string layoutOf(const ZULDlgFrame *toolbar) {
  // The order is that of creation, which can differ from the columns: a creator that makes its
  // second button first gives "ImmediateRevision@7 Version@6". Children that are not dialogs are
  // skipped, as they have no place in the grid.
  std::string out;
  for (ZULCommand *child : toolbar->GetChildren()) {
    auto *w = dynamic_cast<ZULDialog *>(child);
    if (!w)
      continue;
    if (!out.empty())
      out += ' ';
    out += w->GetName().Str() + "@" + std::to_string(w->GetGridConstraints().Column);
  }
  return out;
}

// The frame is only constructed, without list or rows, which is enough to build toolbars. As in
// the menu tests, it is deleted before the panel and before the scope it points to.
struct ToolbarFixture : ::testing::Test {
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ZULCommandTestFrame *Frame = new ZULCommandTestFrame(Panel, &Scope.List, &Scope.Table);
  ~ToolbarFixture() override {
    delete Frame;
    Panel->Release();
  }
  /// The toolbar inside the frame, as a save command places it: its buttons
  /// find their titles in the frame's resource file.
  ZULDlgFrame *Build(int flags, unsigned char stretch = 0) {
    // The toolbar comes back through this reference. The null name passed below makes the frame
    // use its default, IDD_ButtonFrm, and flags of zero or less make it use the flags it stored
    // last.
    ZULDlgFrame *toolbar = nullptr;
    Frame->CreateCommandButtonFrame(Frame, toolbar, flags, nullptr, stretch);
    return toolbar;
  }
  // Reads the frame's button table by index; a slot whose button was not made holds null, so check
  // before use.
  ZULDlgPushButton *Slot(int i) { return Frame->Buttons()[i]; }
};

// 0x187 is 0x100 + 0x80 + 0x4 + 0x2 + 0x1: filter, log, exclusion, zoom and list mode. The test
// follows that one toolbar through its layout, slots, spacers, stretching area and dialogs.
TEST_F(ToolbarFixture, shouldLayOutTheWorkedExampleOfFlags0x187) {
  ZULDlgFrame *toolbar = Build(0x187, 1);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->GetName(), "IDD_ButtonFrm");
  EXPECT_EQ(toolbar->GetStyle(), ZULDlgFrameStyleGrid);
  EXPECT_EQ(toolbar->GetFather(), Frame);
  EXPECT_EQ(Frame->CommandFlags(), 0x187);
  EXPECT_EQ(Frame->CountCalls("DefineListModeDlg(1,IID_Seprator)"), 1);
  // The list mode takes the columns 1 and 2 although its creator makes no control here, so zoom
  // starts at 3 and 4. Spacer 5 follows, then filter 6, spacer 7, exclusion 8 and 9, spacer 10,
  // log 11, and the stretching area takes 12.
  EXPECT_EQ(layoutOf(toolbar),
            "IDD_ZoomButton@3 IDD_ZoomOutButton@4 IID_Seprator1@5 IDD_FilterButton@6 "
            "IID_Seprator2@7 IDD_ExcludeButton@8 IDD_RestoreButton@9 IID_Seprator3@10 "
            "IDD_lOGButton@11 IDD_Essai2Frm@12");

  struct {
    int Slot;
    const char *Name, *Icon;
    // Of these buttons only the filter starts usable; the others start insensitive.
    int Sensitivity;
  } const Buttons[] = {
      {10, "IDD_ZoomButton", "I_WEDZoom", ZULDlgSensitivityOff},
      {11, "IDD_ZoomOutButton", "I_WEDZoomOut", ZULDlgSensitivityOff},
      {21, "IDD_FilterButton", "I_WEDFilter", ZULDlgSensitivityOn},
      {5, "IDD_ExcludeButton", "I_WEDExcludeFromScope2", ZULDlgSensitivityOff},
      {6, "IDD_RestoreButton", "I_WEDRestoreInScope", ZULDlgSensitivityOff},
      {3, "IDD_lOGButton", "I_WEDLogInfo", ZULDlgSensitivityOff},
  };
  for (const auto &b : Buttons) {
    ZULDlgPushButton *button = Slot(b.Slot);
    ASSERT_NE(button, nullptr) << b.Name;
    EXPECT_EQ(button->GetName(), b.Name);
    EXPECT_EQ(button->GetIconName(), b.Icon) << b.Name;
    // Look 0 is the icon checked above; the looks 1 to 3 must have none of their own.
    for (int look = 1; look < 4; ++look)
      EXPECT_TRUE(button->GetIconName(look).empty()) << b.Name;
    EXPECT_EQ(button->GetSensitivity(), b.Sensitivity) << b.Name;
    const ZULGridConstraints &g = button->GetGridConstraints();
    EXPECT_EQ(g.Row, 0) << b.Name;
    // Both spans are whole numbers of cells, so a product of 1 means one row and one column.
    EXPECT_EQ(g.RowSpan * g.ColumnSpan, 1) << b.Name;
    EXPECT_EQ(g.Attachment, ZULDlgGridAttachAll) << b.Name;
    // The toolkit finds the title in the frame's resource file by the name.
    EXPECT_FALSE(button->GetShownTitle().empty()) << b.Name;
  }
  EXPECT_EQ(Slot(21)->GetShownTitle().Str(), "Filter");
  // Together with the six slots above, these cover the indices 0 to 22, so a button stored in a
  // wrong slot is caught here.
  for (int unused : {0, 1, 2, 4, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22})
    EXPECT_EQ(Slot(unused), nullptr) << unused;

  auto *spacer = dynamic_cast<ZULDlgLabel *>(toolbar->FindChild(ZULString("IID_Seprator2")));
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetShownTitle().Str(), "   ");
  EXPECT_EQ(spacer->GetGridConstraints().Attachment, ZULDlgGridAttachAll);

  auto *area = dynamic_cast<ZULDlgFrame *>(toolbar->FindChild(ZULString("IDD_Essai2Frm")));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetStyle(), ZULDlgFrameStyleGrid);
  // The last column takes the spare width and the log button's column beside it does not, so the
  // buttons keep their size when the panel grows.
  EXPECT_TRUE(toolbar->IsGridColumnResizable(12));
  EXPECT_FALSE(toolbar->IsGridColumnResizable(11));
  EXPECT_TRUE(area->IsGridColumnResizable(0));
  // The area holds an untitled label in its own resizable column 0, one level below the toolbar,
  // which is why it is looked up in the area.
  auto *blank = dynamic_cast<ZULDlgLabel *>(area->FindChild(ZULString("IID_Seprator10")));
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetGridConstraints().Column, 0);
  EXPECT_TRUE(blank->GetShownTitle().empty());

  ASSERT_NE(Frame->FilterDialog(), nullptr);
  ASSERT_NE(Frame->ExcludeDialog(), nullptr);
  // One build asks for the filter's preference key, number 0, and for the masks a single time
  // each.
  EXPECT_EQ(Frame->CountCalls("GetPreferenceKey(0)"), 1);
  EXPECT_EQ(Frame->CountCalls("GetFilterMasks"), 1);
}

// Each group starts at the column the groups before it have reached: zoom alone starts at 1, and
// behind the list mode at 3. In the 0x78 case the columns without a control, such as 2, 4 and 5,
// stay empty because the test creators get a spacer name but make no spacer.
TEST_F(ToolbarFixture, shouldPlaceEachFlagsButtonsFromTheColumnItReaches) {
  struct {
    const char *Desc;
    int Flags;
    unsigned char Stretch;
    const char *Layout;
    // The calls expected from the creators, in order, with the column each was given; empty where
    // the frame makes its buttons itself.
    std::vector<std::string> Creators;
  } const Cases[] = {
      {"zoom only", 0x2, 0, "IDD_ZoomButton@1 IDD_ZoomOutButton@2 IID_Seprator1@3", {}},
      {"list mode first",
       0x3,
       0,
       "IDD_ZoomButton@3 IDD_ZoomOutButton@4 IID_Seprator1@5",
       {"DefineListModeDlg(1,IID_Seprator)"}},
      {"nothing", 0, 0, "", {}},
      {"nothing but the stretch", 0, 1, "IDD_Essai2Frm@1", {}},
      {"exclusion and log",
       0x84,
       0,
       "IDD_ExcludeButton@1 IDD_RestoreButton@2 IID_Seprator3@3 IDD_lOGButton@4",
       {}},
      {"every versioning creator",
       0x78,
       1,
       "Promote@1 MinorVersion@3 ImmediateRevision@7 Version@6 ImmediateSaveAsNew@11 "
       "SaveAsNew@10 ImmediateSaveAsNewEvolution@14 SaveAsNewEvolution@13 IDD_Essai2Frm@16",
       {"CreatePromoteCommand(1,IID_Seprator5)", "CreateMinorVersionCommand(3)",
        "CreateRevisionCommands(6,IID_Seprator6)", "CreateSaveAsNewCommands(0,10,IID_Seprator7)",
        "CreateSaveAsNewCommands(1,13,IID_Seprator4)"}},
  };
  for (const auto &c : Cases) {
    // A new frame for each case is needed: flags of 0 mean the stored ones, so the "nothing" case
    // would otherwise repeat the toolbar of the case before it.
    ZULCommandTestFrame frame(Panel, &Scope.List, &Scope.Table);
    ZULDlgFrame *toolbar = nullptr;
    frame.CreateCommandButtonFrame(Panel, toolbar, c.Flags, "Any", c.Stretch);
    EXPECT_EQ(layoutOf(toolbar), c.Layout) << c.Desc;
    std::vector<std::string> creators;
    // The frame records other calls too, such as those for filter masks, so only the names that
    // start as a creator's do are compared.
    for (const std::string &call : frame.Calls)
      if (call.starts_with("Define") || call.starts_with("Create"))
        creators.push_back(call);
    EXPECT_EQ(creators, c.Creators) << c.Desc;
  }
}

// A creator of two buttons returns one and hands the other back by reference. The returned ones
// land in 2, 8 and 9, their immediate partners in 16, 17 and 18.
TEST_F(ToolbarFixture, shouldStoreWhatTheCreatorsReturnInTheirSlots) {
  Build(0x78);
  struct {
    int Slot;
    const char *Name;
  } const Slots[] = {{4, "Promote"},
                     {7, "MinorVersion"},
                     {2, "Version"},
                     {16, "ImmediateRevision"},
                     {8, "SaveAsNew"},
                     {17, "ImmediateSaveAsNew"},
                     {9, "SaveAsNewEvolution"},
                     {18, "ImmediateSaveAsNewEvolution"}};
  for (const auto &s : Slots) {
    ASSERT_NE(Slot(s.Slot), nullptr) << s.Name;
    EXPECT_EQ(Slot(s.Slot)->GetName(), s.Name);
  }
  // A later toolbar whose creators make nothing leaves no stale button.
  Frame->MakeVersioningButtons = false;
  Build(0x78);
  for (const auto &s : Slots)
    EXPECT_EQ(Slot(s.Slot), nullptr) << s.Name;
}

// Toolbar and menu share one stored value. Build(-1) repeats the zoom buttons of 0x2 and leaves
// the value alone; then the menu stores 0x80, and Build(0) gives the log button without any zoom.
TEST_F(ToolbarFixture, shouldKeepTheStoredFlagsForFlagsNotAboveZero) {
  Build(0x2);
  EXPECT_EQ(layoutOf(Build(-1)), "IDD_ZoomButton@1 IDD_ZoomOutButton@2 IID_Seprator1@3");
  EXPECT_EQ(Frame->CommandFlags(), 0x2);
  const int menuFlags = 0x80;
  Frame->CreateMultiListContextualMenu(menuFlags);
  EXPECT_EQ(layoutOf(Build(0)), "IDD_lOGButton@1");
}

TEST_F(ToolbarFixture, shouldRunTheDerivedHookOfAPressedSensitiveButtonOnly) {
  Build(0x187);
  struct {
    int Slot;
    const char *Hook;
  } const Buttons[] = {{10, "OnZoom"},   {11, "OnZoomOut"}, {21, "OnFilter"},
                       {5, "OnExclude"}, {6, "OnRestore"},  {3, "OnLogInfo"}};
  for (const auto &b : Buttons) {
    Frame->ClearCalls();
    // Slot 21, the filter, is the one button that answers its first press. It is pressed twice
    // with effect and records its hook two times; the others ignore the first press, returning 0,
    // and record one.
    const bool sensitive = b.Slot == 21;
    EXPECT_EQ(Slot(b.Slot)->Press(), sensitive ? 1 : 0) << b.Hook;
    Slot(b.Slot)->SetSensitivity(ZULDlgSensitivityOn);
    EXPECT_EQ(Slot(b.Slot)->Press(), 1) << b.Hook;
    EXPECT_EQ(Frame->Calls, std::vector<std::string>(sensitive ? 2 : 1, b.Hook)) << b.Hook;
  }
}

// The exclusion dialog is made whatever the flags, the filter dialog only when its bit is set.
// Sending the OK notification stands for the user's click and must reach the submit hook once.
TEST_F(ToolbarFixture, shouldCreateTheExcludeDialogEvenWithoutButtons) {
  ZULDlgFrame *toolbar = Build(0);
  EXPECT_TRUE(toolbar->GetChildren().empty());
  ASSERT_NE(Frame->ExcludeDialog(), nullptr);
  EXPECT_EQ(Frame->ExcludeDialog()->GetFather(), Frame);
  EXPECT_EQ(Frame->FilterDialog(), nullptr);
  Frame->ExcludeDialog()->SendNotification(ZULDlgDialogOKNotification);
  EXPECT_EQ(Frame->CountCalls("SubmitExclude"), 1);
}

TEST_F(ToolbarFixture, shouldRunEachDialogsOKHookOnceAfterAnyNumberOfToolbars) {
  // Three builds with filter and exclusion, 0x100 + 0x4. If each build connected the OK hooks
  // again, the single notifications below would record every hook three times.
  for (int builds = 0; builds < 3; ++builds)
    Build(0x104);
  ZULPLMListFrameExcludeDlg *exclude = Frame->ExcludeDialog();
  ZULPLMListFrameFilterDlg *filter = Frame->FilterDialog();
  ASSERT_NE(exclude, nullptr);
  ASSERT_NE(filter, nullptr);
  // Clears what the builds recorded, so the list compared below holds the two OK hooks alone, in
  // the order they were sent.
  Frame->ClearCalls();
  exclude->SendNotification(ZULDlgDialogOKNotification);
  filter->SendNotification(ZULDlgDialogOKNotification);
  EXPECT_EQ(Frame->Calls, (std::vector<std::string>{"SubmitExclude", "OnRefreshVisu"}));
  // A toolbar without the exclusion bit still reuses the dialogs it made.
  Build(0x2);
  EXPECT_EQ(Frame->ExcludeDialog(), exclude);
}

TEST_F(ToolbarFixture, shouldCreateNoButtonInANullFrame) {
  // Without a frame to hold it no button is made, and the caller gets null instead of a button
  // with no father.
  EXPECT_EQ(Frame->Make(nullptr, "Nothing", 1, nullptr), nullptr);
}

} // namespace
