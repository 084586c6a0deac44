// Refilling after a change of the save scope, and the immersive panel that
// follows the user's dashboard preferences.

#include "ZULCAfrPanelComponent.h"
#include "ZULDlgPushButton.h"
#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

/// The panel tree that the frame looks into; the part named `missing` (and
/// what it holds) is left out, and stands in as a lone component so that
/// tests can read it unchanged.
struct Panel {
  // Parents are created before their children because Part looks at the parent to decide where a
  // child goes. Leaving out "FormSavePanel", for example, also sets apart both numbered panels,
  // the save item and the view, while the toolbar stays under the root.
  explicit Panel(const std::string &missing = "") : Missing(missing) {
    Root = new ZULCAfrPanelComponent("SavePanel");
    Form = Part(Root, "FormSavePanel");
    Toolbar = Part(Root, "SaveToolBar");
    Help = Part(Form, "FormSavePanel_1");
    Item = Part(Help, "SaveItem1", true);
    Second = Part(Form, "FormSavePanel_2");
    View = Part(Second, "MyHUXImmersiveView_SavePanel");
  }
  // Releasing the root takes the attached parts with it. The parts left out belong to no parent
  // and need a release each.
  ~Panel() {
    Root->Release();
    for (ZULCAfrPanelComponent *p : Loose)
      p->Release();
  }
  // Borrowed pointers to attached and loose parts alike, for checking reference counts; the caller
  // releases none of them.
  std::vector<ZULCAfrPanelComponent *> All() const {
    return {Root, Form, Toolbar, Help, Item, Second, View};
  }
  ZULCAfrPanelComponent *Root, *Form, *Toolbar, *Help, *Item, *Second, *View;

private:
  // Returns a borrowed pointer in both cases: an attached part belongs to its parent, a loose one
  // to the Loose list. The pointer is therefore never null and stays valid until the panel is
  // destroyed.
  ZULCAfrPanelComponent *Part(ZULCAfrPanelComponent *parent, const char *name,
                              bool formItem = false) {
    // A parent found in Loose is outside the tree, so its children are put outside too. That is
    // how one missing name removes a whole branch.
    bool inside = parent->GetRefCount() > 0 &&
                  std::find(Loose.begin(), Loose.end(), parent) == Loose.end();
    if (name == Missing || !inside) {
      Loose.push_back(new ZULCAfrPanelComponent(name, formItem));
      return Loose.back();
    }
    return parent->AddChild(name, formItem);
  }
  std::string Missing;
  std::vector<ZULCAfrPanelComponent *> Loose;
};

struct RefreshFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULFakeScope Scope;
  ZULDlgFrame *Dialog = new ZULDlgFrame(nullptr, ZULString("Dialog"));
  // Frames on a test's stack are gone by the time this runs, so the dialog is released after them.
  // The reset keeps an option switched on by one test from reaching the next.
  ~RefreshFixture() override {
    Dialog->Release();
    ZULPLMMngtSaveOptions::Reset();
  }
  // An empty optional writes nothing, so the preference stays absent, which differs from storing
  // 0. A failed assertion here leaves only this helper; the calling test goes on.
  void StoreDashboard(std::optional<int> toolbar, std::optional<int> help) {
    ZULSysPreferenceRepository *r =
        ZULSysPreferenceRepository::GetPreferenceRepository("SaveDashBoard");
    ASSERT_NE(r, nullptr);
    if (toolbar)
      r->WritePreference("DisplayToolbar", &*toolbar, 1);
    if (help)
      r->WritePreference("DisplayHelp", &*help, 1);
  }
  /// A frame without list widgets, over the immersive panel.
  ZULTestListFrm *ImmersiveFrame(Panel &panel) {
    // BuildList is left out on purpose: with a list model the frame would not touch the panel. The
    // caller deletes the frame, and must do so before counting references, since the frame holds
    // one on the root.
    auto *frame = new ZULTestListFrm(Dialog, &Scope.List, &Scope.Table);
    frame->SetImmersiveComponent(panel.Root);
    frame->Initialize();
    return frame;
  }
};

TEST_F(RefreshFixture, shouldRefillAndUpdateTheModelCallingTheHooksInOrder) {
  Scope.Add("A", 0, 2);
  ZULTestListFrm frame(Dialog, &Scope.List, &Scope.Table);
  frame.BuildList();
  frame.Initialize();
  frame.FillFrame();
  // The flag adds one hook between the two others. With 0 the log starts with ClearList,
  // GetFilterMasks; with 1 it starts with ClearList, CustomizeRefreshVisu, GetFilterMasks.
  for (int customize = 0; customize < 2; ++customize) {
    frame.ClearCalls();
    // Taken afresh in each pass, so that the check below asks for exactly one model update per
    // refresh, not a total.
    int updates = frame.Model()->GetUpdateCount();
    frame.RefreshVisu(0, static_cast<unsigned char>(customize));
    // Only the first two or three entries are compared; what the refill logs after GetFilterMasks
    // is left open.
    std::vector<std::string> head(frame.Calls.begin(), frame.Calls.begin() + 2 + customize);
    std::vector<std::string> expected = {"ClearList", "GetFilterMasks"};
    if (customize)
      expected.insert(expected.begin() + 1, "CustomizeRefreshVisu");
    EXPECT_EQ(head, expected) << "customize " << customize;
    EXPECT_EQ(frame.CountCalls("PrepareObjectList"), 0) << "a refill in mode 0";
    EXPECT_EQ(frame.Model()->GetUpdateCount(), updates + 1) << "customize " << customize;
  }
}

TEST_F(RefreshFixture, shouldGreyTheSelectionCommandsAfterTheFilterChanged) {
  Scope.Add("A", 0, 2);
  ZULTestListFrm frame(Dialog, &Scope.List, &Scope.Table);
  frame.BuildList();
  frame.Initialize();
  frame.FillFrame();
  std::vector<ZULDlgPushButton *> buttons;
  // The position in the vector is not the button's number: buttons[3] is number 19 and buttons[4]
  // is number 21. The buttons are children of the frame, and the vector merely keeps pointers for
  // reading them back.
  for (int b : {0, 7, 18, 19, 21}) {
    auto *button = new ZULDlgPushButton(&frame, ZULString("B" + std::to_string(b)));
    frame.Buttons()[b] = button;
    buttons.push_back(button);
  }
  frame.ClearCalls();
  // The callback refreshes with customization, as the second log entry shows, and then brings the
  // buttons into line with a list where nothing is selected.
  frame.OnRefreshVisu(nullptr, nullptr, nullptr);
  EXPECT_EQ(frame.Calls[0], "ClearList");
  EXPECT_EQ(frame.Calls[1], "CustomizeRefreshVisu");
  // The single object is added once, so the refill neither skips nor repeats it.
  EXPECT_EQ(frame.CountCalls("AddRow"), 1);
  EXPECT_EQ(buttons[0]->GetSensitivity(), ZULDlgSensitivityOff);
  EXPECT_EQ(buttons[1]->GetSensitivity(), ZULDlgSensitivityOff);
  EXPECT_EQ(buttons[2]->GetSensitivity(), ZULDlgSensitivityOff);
  EXPECT_EQ(buttons[3]->GetSensitivity(), ZULDlgSensitivityOn) << "19 follows no availability";
  EXPECT_EQ(buttons[4]->GetSensitivity(), ZULDlgSensitivityOn) << "the filter button stays";
}

// An absent preference and the value 1 show a part; the values 0, 2 and -1 hide it. The two
// preferences are independent, as the case with toolbar 0 and no help value shows.
TEST_F(RefreshFixture, shouldShowPanelPartsAsTheDashboardPreferencesSay) {
  struct {
    const char *Desc;
    std::optional<int> Toolbar, Help;
    bool Repository;
    bool ToolbarShown, HelpShown;
  } Cases[] = {
      {"no repository file", {}, {}, false, true, true},
      {"toolbar 0, help absent", 0, {}, true, false, true},
      {"help 2", 1, 2, true, true, false},
      {"both 1", 1, 1, true, true, true},
      {"both -1", -1, -1, true, false, false},
  };
  for (const auto &c : Cases) {
    // A settings object for each case, so that the case without a repository does not find values
    // stored by another.
    ZULTestSettings settings;
    if (c.Repository)
      StoreDashboard(c.Toolbar, c.Help);
    Panel panel;
    // Each part starts in the opposite state, so the expected one can only come from the frame.
    // With help 2, for example, the help panel starts visible and has to be hidden.
    panel.Toolbar->SetVisibility(!c.ToolbarShown);
    panel.Help->SetVisibility(!c.HelpShown);
    ZULTestListFrm *frame = ImmersiveFrame(panel);
    frame->RefreshVisu(0, 0);
    EXPECT_EQ(panel.Toolbar->GetVisibility(), c.ToolbarShown) << c.Desc;
    EXPECT_EQ(panel.Help->GetVisibility(), c.HelpShown) << c.Desc;
    EXPECT_EQ(panel.Item->GetText().Str(), "LabelSave") << c.Desc;
    EXPECT_FLOAT_EQ(panel.Item->GetTextPosition().x, 30.0f) << c.Desc;
    EXPECT_FLOAT_EQ(panel.Item->GetTextPosition().y, 16.0f) << c.Desc;
    // Exactly one refresh: Initialize adds none, and RefreshVisu does not repeat its own.
    EXPECT_EQ(panel.View->GetRefreshCount(), 1) << c.Desc;
    // The frame goes first because it holds a reference on the root, which would otherwise count
    // 2.
    delete frame;
    for (ZULCAfrPanelComponent *p : panel.All())
      EXPECT_EQ(p->GetRefCount(), 1u) << c.Desc << ": " << p->GetName().Str();
  }
}

TEST_F(RefreshFixture, shouldLabelTheSaveItemForTheNewImmersiveSave) {
  // The option alone changes the label, from "LabelSave" to "LabelSave1". It is global state,
  // undone by the fixture's destructor.
  ZULPLMMngtSaveOptions::SetActive("PLM_NewImmersiveSaveForKQ", true);
  Panel panel;
  ZULTestListFrm *frame = ImmersiveFrame(panel);
  frame->RefreshVisu(0, 0);
  EXPECT_EQ(panel.Item->GetText().Str(), "LabelSave1");
  delete frame;
}

TEST_F(RefreshFixture, shouldEndOnlyTheBranchOfAMissingOrRefusingPiece) {
  // A piece can fail by being absent or by refusing an interface, and the effects differ. Without
  // FormSavePanel even the toolbar stays untouched, but if it merely refuses the component
  // interface, the toolbar is still set and only what lies below the form is skipped. Likewise a
  // refusing FormSavePanel_1 still gets its own visibility and loses just the save item.
  struct {
    const char *Desc;
    const char *Missing;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*Break)(Panel &);
    bool ToolbarSet, HelpSet, ItemSet, ViewRefreshed;
  } Cases[] = {
      {"no FormSavePanel", "FormSavePanel", [](Panel &) {}, false, false, false, false},
      {"no SaveToolBar", "SaveToolBar", [](Panel &) {}, false, true, true, true},
      {"no FormSavePanel_1", "FormSavePanel_1", [](Panel &) {}, true, false, false, true},
      {"no SaveItem1", "SaveItem1", [](Panel &) {}, true, true, false, true},
      {"no FormSavePanel_2", "FormSavePanel_2", [](Panel &) {}, true, true, true, false},
      {"FormSavePanel refuses the component interface", "",
       [](Panel &p) { p.Form->SetRefusesComponent(true); }, true, false, false, false},
      {"FormSavePanel_1 refuses the component interface", "",
       [](Panel &p) { p.Help->SetRefusesComponent(true); }, true, true, false, true},
      {"SaveItem1 refuses the form item interface", "",
       [](Panel &p) { p.Item->SetRefusesFormItem(true); }, true, true, false, true},
      {"FormSavePanel_2 refuses the component interface", "",
       [](Panel &p) { p.Second->SetRefusesComponent(true); }, true, true, true, false},
      {"the immersive view refuses the component interface", "",
       [](Panel &p) { p.View->SetRefusesComponent(true); }, true, true, true, false},
  };
  for (const auto &c : Cases) {
    Panel panel(c.Missing);
    // Applied to the finished tree before the frame sees it, so the refusal is in force on the
    // frame's first look.
    c.Break(panel);
    ZULTestListFrm *frame = ImmersiveFrame(panel);
    frame->RefreshVisu(0, 0);
    // Calls are counted instead of reading the visibility, since setting a part to the state it
    // already has would leave no trace. A loose part is out of the frame's reach and keeps a count
    // of 0.
    EXPECT_EQ(panel.Toolbar->GetSetVisibilityCount() > 0, c.ToolbarSet) << c.Desc;
    EXPECT_EQ(panel.Help->GetSetVisibilityCount() > 0, c.HelpSet) << c.Desc;
    EXPECT_EQ(panel.Item->GetSetTextCount() > 0, c.ItemSet) << c.Desc;
    EXPECT_EQ(panel.View->GetRefreshCount() > 0, c.ViewRefreshed) << c.Desc;
    delete frame;
    // A branch that ends early must still return the references it took on the way down, so the
    // loop covers the parts beyond the break as well.
    for (ZULCAfrPanelComponent *p : panel.All())
      EXPECT_EQ(p->GetRefCount(), 1u) << c.Desc << ": " << p->GetName().Str();
  }
}

TEST_F(RefreshFixture, shouldLeaveThePanelAloneWhenAListModelExists) {
  Panel panel;
  auto *frame = new ZULTestListFrm(Dialog, &Scope.List, &Scope.Table);
  // This call makes the difference from ImmersiveFrame: it creates the list model, and RefreshVisu
  // then serves the list and leaves the panel untouched.
  frame->BuildList();
  frame->SetImmersiveComponent(panel.Root);
  frame->Initialize();
  frame->RefreshVisu(0, 0);
  EXPECT_EQ(panel.Toolbar->GetSetVisibilityCount(), 0);
  EXPECT_EQ(panel.View->GetRefreshCount(), 0);
  delete frame;
}

TEST_F(RefreshFixture, shouldHoldExactlyOneReferenceOnTheLastImmersiveComponent) {
  auto *first = new ZULCAfrPanelComponent("First");
  auto *second = new ZULCAfrPanelComponent("Second");
  auto *frame = new ZULTestListFrm(Dialog, &Scope.List, &Scope.Table);
  frame->SetImmersiveComponent(first);
  frame->SetImmersiveComponent(second);
  EXPECT_EQ(first->GetRefCount(), 1u);
  // The test's own reference plus the frame's. Replacing the component has already returned the
  // one on the first, which is back at 1.
  EXPECT_EQ(second->GetRefCount(), 2u);
  // Null is accepted and simply drops the component held so far.
  frame->SetImmersiveComponent(nullptr);
  EXPECT_EQ(second->GetRefCount(), 1u);
  // Set once more so that the frame holds something when it is deleted; after the null the
  // destructor would have nothing to give back.
  frame->SetImmersiveComponent(first);
  delete frame;
  EXPECT_EQ(first->GetRefCount(), 1u) << "the destructor gives the last one back";
  // Only the references from creation are left, and these belong to the test.
  first->Release();
  second->Release();
}

} // namespace
