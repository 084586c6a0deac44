// The contextual menu: its items by flag and environment, their titles,
// icons, styles and hooks, and a fresh menu on each right click.

#include "ZULCommandTestFrame.h"
#include "ZULDlgFrame.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULFakeScopeObject.h"
#include "ZULListView.h"
#include "ZULPLMListFrameView.h"
#include "ZULScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

/// The item names of the menu in order, separators as "-".
std::string namesOf(const ZULDlgContextualMenu *menu) {
  // Names are joined by single spaces with none at either end, so an empty menu gives an empty
  // string and a test can compare the whole menu with one literal.
  std::string out;
  for (ZULDialog *item : menu->GetItems()) {
    if (!out.empty())
      out += ' ';
    // The cast decides first, so a separator shows as "-" whatever name it has.
    out += dynamic_cast<ZULDlgSeparatorItem *>(item) ? "-" : item->GetName().Str();
  }
  return out;
}

// Scope is declared first and so destroyed last, after the destructor's body has deleted the frame
// that holds pointers to its list and table.
struct MenuFixture : ::testing::Test {
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ZULCommandTestFrame *Frame = nullptr;
  MenuFixture() {
    // Both objects are added before the frame is built, which gives the list the rows 0 and 1 that
    // the right click tests use.
    Scope.Add("A");
    Scope.Add("B");
    Frame = Shown(14330);
  }
  // The frame goes before the panel it was built in, while its father is still alive.
  ~MenuFixture() override {
    delete Frame;
    Panel->Release();
  }
  // Builds a frame with its list, as opposed to constructing one alone, which leaves it without a
  // list view. The calls run in the order list, initialization, rows, so that a right click finds
  // a row to land on. The caller owns the result and deletes it; only the one kept in Frame is
  // deleted by the fixture.
  ZULCommandTestFrame *Shown(int level) {
    auto *frame = new ZULCommandTestFrame(Panel, &Scope.List, &Scope.Table, level);
    frame->BuildList();
    frame->Initialize();
    frame->FillFrame();
    return frame;
  }
  // The click comes first because it is what opens the menu; the frame is then asked for the menu
  // it now holds. Use the pointer before the next right click on the same frame and before the
  // frame is deleted.
  ZULDlgContextualMenu *RightClick(ZULCommandTestFrame *frame, int row = 0) {
    frame->View()->RightClickRow(row);
    return frame->GetContextualMenu();
  }
};

// The bits are added up in each case, and the menu follows the order of the item table, not that
// of the bits. Flags 0x402 are 0x400 and 0x2: the similar item of the higher bit comes before the
// two zoom items of the lower one. Bit 0x1 shows nothing alone, but next to 0x4 it adds the two
// analysis items and a closing separator.
TEST_F(MenuFixture, shouldAddTheItemsOfEachFlagInTableOrder) {
  // The version and save items depend on the environment too, so the five variables are cleared to
  // keep the machine's own settings out of the expected names.
  unsetenv("PLM_MajorVersionForDA");
  unsetenv("PLM_PropagateSaveAsNewMajorVersion");
  unsetenv("PLM_PropagateSaveAsNewMinorAndMajorVersion");
  unsetenv("PropagateNoSaveAsNewMinorVersion");
  unsetenv("PLM_PropagateNoSaveAsNewMinorVersion");
  const char *const Exclusion = "- ID_ExcludeFromScope ID_RestoreInScope";
  struct {
    const char *Desc;
    // Level reaches the frame's constructor and matters to the 0x20 cases: 14330 gives the minor
    // version and the two revision items, 11300 the minor version alone, and 11299, one below, the
    // two revision items alone.
    int Flags, Level;
    std::string Names;
  } const Cases[] = {
      {"no flag", 0, 14330, "SelectAll"},
      {"list mode alone adds nothing", 0x1, 14330, "SelectAll"},
      {"similar and zoom", 0x402, 14330, "SelectAll ID_SelectSimilar ID_ZoomIn ID_ZoomOut"},
      {"exclusion", 0x4, 14330, std::string("SelectAll ") + Exclusion},
      {"exclusion with its analysis", 0x5, 14330,
       std::string("SelectAll ") + Exclusion + " ID_GetExclusionImpacts ID_GetExclusionRoot -"},
      {"promote and save as new", 0x50, 14330,
       "SelectAll ID_Promote ID_SaveAsNew ID_ImmediateSaveAsNew"},
      {"evolution", 0x8, 14330, "SelectAll ID_SaveAsNewEvolution ID_ImmediateSaveAsNewEvolution"},
      {"versions at a level offering both", 0x20, 14330,
       "SelectAll ID_MinorVersion ID_Version ID_ImmediateRevision"},
      {"versions at a level withholding major ones", 0x20, 11300, "SelectAll ID_MinorVersion"},
      {"versions at a level below minor ones", 0x20, 11299,
       "SelectAll ID_Version ID_ImmediateRevision"},
      {"graph", 0x200, 14330, "SelectAll - ID_CenterGraph ID_ReframeOn"},
  };
  for (const auto &c : Cases) {
    // A new frame for each case, as the level is fixed at construction and no flags may carry over
    // from the case before.
    ZULCommandTestFrame *frame = Shown(c.Level);
    frame->CreateMultiListContextualMenu(c.Flags);
    // The names are copied into a string here, before the frame is deleted on the next line.
    EXPECT_EQ(namesOf(RightClick(frame)), c.Names) << c.Desc;
    delete frame;
  }
}

// Takes one or more items from the groups of the menu and checks what the user sees and what a
// choice runs. The names of item and hook can differ: the evolution item runs the hook with Branch
// in its name.
TEST_F(MenuFixture, shouldTitleIconAndWireEveryItem) {
  // 0x7FF sets the bits 0 to 10, so one menu holds the items of all the flags the tests use.
  Frame->CreateMultiListContextualMenu(0x7FF);
  ZULDlgContextualMenu *menu = RightClick(Frame);
  struct {
    const char *Name, *Title, *Icon;
    int Style;
    const char *Hook;
  } const Items[] = {
      {"SelectAll", "Select All", "I_WEDSelectAll", 0, "SelectAll"},
      {"ID_SelectSimilar", "Select Similar", "", 16, "OnSelectSimilar"},
      {"ID_ZoomIn", "Zoom In", "I_WEDZoom", 16, "OnZoom"},
      {"ID_ExcludeFromScope", "Exclude from Save Scope", "I_WEDExcludeFromScope2", 16, "OnExclude"},
      {"ID_GetExclusionRoot", "Exclusion Roots", "", 16, "GetExclusionRoot"},
      {"ID_Promote", "Promote", "I_Promote", 16, "OnMaturity"},
      {"ID_SaveAsNew", "Save As New", "I_WEDPLMCopy", 16, "OnSaveAsNewIntent"},
      {"ID_ImmediateSaveAsNewEvolution", "Save As New Evolution Immediately",
       "I_EvolutionImmediate", 16, "OnImmediateSaveAsNewBranchIntent"},
      {"ID_MinorVersion", "New Minor Version", "I_MinorVersion", 16, "OnMinorVersionIntent"},
      {"ID_ImmediateRevision", "New Revision Immediately", "I_RevisionImmediate", 16,
       "OnImmediateRevisionIntent"},
      {"ID_ReframeOn", "Reframe On", "I_FrmReframeOn", 16, "OnReframeOn"},
  };
  for (const auto &i : Items) {
    auto *item = dynamic_cast<ZULDlgPushItem *>(menu->FindItem(ZULString(i.Name)));
    // A missing item ends the test here, since the lines below would use a null pointer.
    ASSERT_NE(item, nullptr) << i.Name;
    EXPECT_EQ(item->GetShownTitle().Str(), i.Title) << i.Name;
    EXPECT_EQ(item->GetIconName(), i.Icon) << i.Name;
    EXPECT_EQ(item->GetStyle(), i.Style) << i.Name;
    // The named items follow the (empty) selection; Select All stays usable.
    item->SetSensitivity(ZULDlgSensitivityOn);
    // The list is emptied right before the choice, so the comparison below proves that this item
    // ran its hook once and ran no other.
    Frame->ClearCalls();
    EXPECT_EQ(item->Choose(), 1) << i.Name;
    EXPECT_EQ(Frame->Calls, std::vector<std::string>{i.Hook}) << i.Name;
  }
}

// The catalog name is changed before the menu is made, so the titles are looked up in a file that
// does not exist. Zoom In reads the same either way; the save item is the one that tells the cases
// apart, as its default is "SaveAsNew" and its catalog title "Save As New".
TEST_F(MenuFixture, shouldFallBackToTheDefaultTitlesWithoutACatalog) {
  Frame->Catalog = "NoSuchCatalog";
  Frame->CreateMultiListContextualMenu(0x42);
  ZULDlgContextualMenu *menu = RightClick(Frame);
  EXPECT_EQ(menu->FindItem(ZULString("ID_ZoomIn"))->GetShownTitle().Str(), "Zoom In");
  EXPECT_EQ(menu->FindItem(ZULString("ID_SaveAsNew"))->GetShownTitle().Str(), "SaveAsNew");
}

TEST_F(MenuFixture, shouldOpenAFreshMenuOnEachRightClick) {
  Frame->CreateMultiListContextualMenu(0x2);
  RightClick(Frame, 0);
  // A copy of the names, not the menu pointer, is kept, because the second right click replaces
  // the menu.
  const std::string first = namesOf(Frame->GetContextualMenu());
  EXPECT_EQ(namesOf(RightClick(Frame, 1)), first);
  EXPECT_EQ(first, "SelectAll ID_ZoomIn ID_ZoomOut");
}

// This frame never has BuildList called. The menu stays null, yet the flags are stored all the
// same, and a later toolbar built with flags of zero picks them up.
TEST_F(MenuFixture, shouldCreateNothingWithoutAListView) {
  ZULCommandTestFrame frame(Panel, &Scope.List, &Scope.Table);
  frame.CreateMultiListContextualMenu(0x7FF);
  EXPECT_EQ(frame.GetContextualMenu(), nullptr);
  EXPECT_EQ(frame.CommandFlags(), 0x7FF);
}

TEST_F(MenuFixture, shouldOfferTheDumpAsTheFirstMenuOfTheProcessFoundTheSwitch) {
  // In this style each death test starts the program again and runs this test up to its own
  // EXPECT_EXIT, so the child has opened no menu before. A plain fork would inherit whatever the
  // parent process had already read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each process reads the switch once, at its first menu: a child process
  // per answer.
  auto dumpItems = [this](bool setFirst) {
    if (setFirst)
      setenv("KWB_RTX_OUT", "", 1);
    else
      unsetenv("KWB_RTX_OUT");
    // The dump item's title is looked up in this catalog, and the name must be set before the
    // first click.
    Frame->Catalog = "ZULPLMListFrameFilterDlg";
    std::string names = namesOf(RightClick(Frame));
    // Switched the other way after the first menu: no effect.
    if (setFirst)
      unsetenv("KWB_RTX_OUT");
    else
      setenv("KWB_RTX_OUT", "", 1);
    names += " / " + namesOf(RightClick(Frame));
    ZULDialog *dump = Frame->GetContextualMenu()->FindItem(ZULString("SaveDumpList"));
    // With no dump item there is nothing to wire, so the answer starts as true and the names alone
    // decide.
    bool wired = !dump;
    if (dump) {
      Frame->ClearCalls();
      // The conditions run from left to right, so the item is chosen only if its title is right,
      // and the recorded calls are looked at only after the choice.
      wired = dump->GetShownTitle().Str() == "Dump List" &&
              dynamic_cast<ZULDlgPushItem *>(dump)->Choose() == 1 &&
              Frame->Calls == std::vector<std::string>{"DumpList3"};
    }
    return wired ? names : names + " (not wired)";
  };
  // The lambda runs in the child alone. Its result must travel as an exit code, 0 for a match, and
  // _Exit ends the child at once without running destructors or exit handlers.
  EXPECT_EXIT(
      std::_Exit(dumpItems(true) == "SelectAll - SaveDumpList / SelectAll - SaveDumpList" ? 0 : 1),
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::_Exit(dumpItems(false) == "SelectAll / SelectAll" ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  unsetenv("KWB_RTX_OUT");
}

} // namespace
