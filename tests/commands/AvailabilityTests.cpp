// Which commands a selection allows, and how the answer reaches the toolbar
// buttons, the menu items and the immersive toolbar's command headers.

#include "ZULCAfrPanelComponent.h"
#include "ZULCmdStarter.h"
#include "ZULCommandHeader.h"
#include "ZULCommandTestFrame.h"
#include "ZULDlgFrame.h"
#include "ZULFakeScopeObject.h"
#include "ZULModelChecker.h"
#include "ZULPLMListFrameView.h"
#include "ZULScopedEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// What the availability reads of one object.
struct Obj {
  // The defaults describe an unmodified, excludable object that aggregates nothing and is not
  // deleted.
  int Modification = 0, Exclusion = 0;
  unsigned char Excludable = 1, Aggregated = 0, Deleted = 0;
  int Mark = 0; ///< its aggregation mark
};
// A modified object. Exclusion 0 leaves it in the scope, 1 makes it an exclusion root and 2 an
// excluded impact.
Obj modified(int exclusion = 0) {
  Obj o;
  o.Modification = 1;
  o.Exclusion = exclusion;
  return o;
}
// An aggregating object. It is not excludable, so the exclusion entries stay out of the zoom
// cases.
Obj part() {
  Obj o;
  o.Aggregated = 1;
  o.Excludable = 0;
  return o;
}
// An aggregated child, recognised by its mark. Whether it is deleted decides if zooming out is
// offered.
Obj child(unsigned char deleted) {
  Obj o;
  o.Mark = 1;
  o.Deleted = deleted;
  o.Excludable = 0;
  return o;
}

// NoVersionVariables clears exactly these names, so a variable that a case sets must be listed
// here, or a value from the surrounding environment could change the results of other cases.
const char *const VersionVariables[] = {
    "PLM_MajorVersionForDA", "PLM_PropagateSaveAsNewMajorVersion",
    "PLM_PropagateSaveAsNewMinorAndMajorVersion", "PropagateNoSaveAsNewMinorVersion",
    "PLM_PropagateNoSaveAsNewMinorVersion"};

/// Every versioning variable unset, for the life of the object.
struct NoVersionVariables {
  // The guards live as long as this object, so it must be declared before, and outlive, the frame
  // under test.
  std::vector<std::unique_ptr<ZULScopedEnv>> Unset;
  NoVersionVariables() {
    for (const char *v : VersionVariables)
      Unset.push_back(std::make_unique<ZULScopedEnv>(v, nullptr));
  }
};

/// The entries set, as "5 6 19".
std::string entriesOf(const unsigned char *availability) {
  // Any nonzero byte counts as set, which lets the tests find entries that were left unwritten.
  std::string out;
  for (int i = 0; i < ZULPLMListFrm::AvailabilityCount; ++i)
    if (availability[i])
      out += (out.empty() ? "" : " ") + std::to_string(i);
  return out;
}

bool sensitive(const ZULDialog *w) { return w->GetSensitivity() == ZULDlgSensitivityOn; }

/// Menu item name of each entry (empty: none).
const char *const ItemOfEntry[] = {"ID_Lock",
                                   "ID_Unlock",
                                   "ID_Version",
                                   "",
                                   "ID_Promote",
                                   "ID_ExcludeFromScope",
                                   "ID_RestoreInScope",
                                   "ID_MinorVersion",
                                   "ID_SaveAsNew",
                                   "ID_SaveAsNewEvolution",
                                   "ID_ZoomIn",
                                   "ID_ZoomOut",
                                   "ID_ReframeOn",
                                   "ID_CenterGraph",
                                   "ID_SelectSimilar",
                                   "",
                                   "ID_ImmediateRevision",
                                   "ID_ImmediateSaveAsNew",
                                   "ID_ImmediateSaveAsNewEvolution",
                                   "ID_GetExclusionImpacts",
                                   "ID_GetExclusionRoot"};

// The panel is the parent of the frames under test. It is released in the destructor, which runs
// after the test body has destroyed its own frames.
struct AvailabilityFixture : ::testing::Test {
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ~AvailabilityFixture() override { Panel->Release(); }
};

/// A shown frame over `objects`, every row filled, with the whole toolbar
/// (every slot the creators can fill) and every menu flag.
struct Shown {
  // Declared before the frame, and so destroyed after it, because the frame is given pointers to
  // the list and the table in the scope.
  ZULFakeScope Scope;
  std::unique_ptr<ZULCommandTestFrame> Frame;
  /// Checks the frame's list model after every change.
  std::unique_ptr<ZULModelTester> Tester;
  // The tester watches the frame's model, so it goes while the frame is still alive.
  ~Shown() { Tester.reset(); }
  // Builds in a fixed order: the objects of the scope, the frame over them, the list and its
  // tester, the fill, the marks and at last the toolbar. The level is handed to the frame for the
  // version rules.
  Shown(ZULDlgFrame *panel, const std::vector<Obj> &objects, int level = 14330) {
    for (size_t i = 0; i < objects.size(); ++i) {
      const Obj &s = objects[i];
      // Objects are named from O1 on, so object index 0 of the vector becomes O1 at index 1 of the
      // list.
      ZULFakeScopeObject *o = Scope.Add(("O" + std::to_string(i + 1)).c_str());
      o->ModificationStatus = s.Modification;
      o->ExclusionStatus = s.Exclusion;
      o->Excludable = s.Excludable;
      // The same for every object, so differences between cases come from the fields of Obj.
      o->ExclusionEligible = 1;
      o->AggregatedChildren = s.Aggregated;
      o->Deleted = s.Deleted;
    }
    Frame = std::make_unique<ZULCommandTestFrame>(panel, &Scope.List, &Scope.Table, level);
    Frame->BuildList();
    // The tester needs the model, so it comes after BuildList, and it comes before the fill so
    // that the fill is checked too.
    Tester = std::make_unique<ZULModelTester>(*Frame->Model(), "the frame's list model");
    Frame->Initialize();
    Frame->FillFrame();
    // Marks are numbered from 1 like the rows, hence the shift from the vector's index.
    for (size_t i = 0; i < objects.size(); ++i)
      Frame->Marks().Set(static_cast<int>(i) + 1, objects[i].Mark);
    ZULDlgFrame *toolbar = nullptr;
    Frame->CreateCommandButtonFrame(Frame.get(), toolbar, 0x7FF, nullptr, 0);
  }
  // Writes the entries as they are, without checking that they are rows, and updates no widget.
  // That lets a case select -1 or 99, and the test must start the computation itself.
  void Select(const std::vector<int> &entries) {
    Frame->SelectedRows().RemoveAll();
    for (int e : entries)
      Frame->SelectedRows().Append(e);
  }
};

// Each case is checked three ways: the computed entries, the toolbar buttons and the menu items.
// The widgets are compared with the computed array, so one expected string covers them all.
TEST_F(AvailabilityFixture, shouldFollowSelectionZoomExclusionAndEnvironment) {
  struct {
    const char *Desc;
    std::vector<Obj> Objects;
    std::vector<int> Selection;
    // The zoom state the frame answers: 1 zoomed, 0 not zoomed, 2 nothing to zoom into.
    int Zoomed = 0;
    int Hooks = -1; ///< CanBeReframedOn, CanBeCentered and CanSelectSimilar answer this
    // The save command's answer for an object that is not excludable: 1 opens the exclude entry,
    // while -1 leaves it closed.
    int Consent = -1;
    // The default lies above the levels that withhold major versions, so both version items are
    // expected unless a case changes this.
    int Level = 14330;
    const char *Variable = nullptr; ///< set for the case
    const char *Entries;
    const char *VersionItems; ///< which version items the menu holds
  } const Cases[] = {
      {"nothing selected", {modified()}, {}, 0, -1, -1, 14330, nullptr, "", "minor major"},
      {"a modified row in the scope",
       {modified()},
       {1},
       0,
       -1,
       -1,
       14330,
       nullptr,
       "5",
       "minor major"},
      {"an exclusion root", {modified(1)}, {1}, 0, -1, -1, 14330, nullptr, "6 19", "minor major"},
      {"an excluded impact", {modified(2)}, {1}, 0, -1, -1, 14330, nullptr, "5 20", "minor major"},
      {"one excludable and one restorable row",
       {modified(), modified(1)},
       {1, 2},
       0,
       -1,
       -1,
       14330,
       nullptr,
       "5 6 19",
       "minor major"},
      {"not excludable, no consent",
       {[] {
         Obj o = modified();
         // Together with the next case this isolates the consent: the object is the same, and only
         // the answer 1 opens entry 5.
         o.Excludable = 0;
         return o;
       }()},
       {1},
       0,
       -1,
       -1,
       14330,
       nullptr,
       "",
       "minor major"},
      {"not excludable, with consent",
       {[] {
         Obj o = modified();
         o.Excludable = 0;
         return o;
       }()},
       {1},
       0,
       -1,
       1,
       14330,
       nullptr,
       "5",
       "minor major"},
      {"a zoomed part", {part()}, {1}, 1, -1, -1, 14330, nullptr, "11", "minor major"},
      {"a part not zoomed", {part()}, {1}, 0, -1, -1, 14330, nullptr, "10", "minor major"},
      {"a part with nothing to zoom into",
       {part()},
       {1},
       2,
       -1,
       -1,
       14330,
       nullptr,
       "",
       "minor major"},
      {"an aggregated child", {child(0)}, {1}, 0, -1, -1, 14330, nullptr, "11", "minor major"},
      {"a deleted aggregated child", {child(1)}, {1}, 0, -1, -1, 14330, nullptr, "", "minor major"},
      {"hooks that agree", {part()}, {1}, 2, 1, -1, 14330, nullptr, "12 13 14", "minor major"},
      {"hooks that answer 2", {part()}, {1}, 2, 2, -1, 14330, nullptr, "", "minor major"},
      {"entries that are no rows",
       {modified()},
       {-1, 0, 2, 99},
       0,
       -1,
       -1,
       14330,
       nullptr,
       "",
       "minor major"},
      {"a level withholding major versions",
       {modified()},
       {1},
       0,
       -1,
       -1,
       11300,
       nullptr,
       "5",
       "minor"},
      {"major versions asked for",
       {modified()},
       {1},
       0,
       -1,
       -1,
       11300,
       "PLM_MajorVersionForDA",
       "5",
       "minor major"},
      {"minor versions refused",
       {modified()},
       {1},
       0,
       -1,
       -1,
       14330,
       "PLM_PropagateNoSaveAsNewMinorVersion",
       "5",
       "major"},
  };
  for (const auto &c : Cases) {
    // All versioning variables are cleared first and the case's own is set on top. Both steps come
    // before the frame is built, and they are undone in reverse order after it is gone.
    NoVersionVariables clean;
    std::unique_ptr<ZULScopedEnv> variable;
    if (c.Variable)
      variable = std::make_unique<ZULScopedEnv>(c.Variable, "1");
    Shown shown(Panel, c.Objects, c.Level);
    ZULCommandTestFrame &frame = *shown.Frame;
    // These fields are the answers of the test frame's hooks, so they must be set before the
    // availability is computed.
    frame.Zoomed = c.Zoomed;
    frame.Reframe = frame.Center = frame.Similar = c.Hooks;
    frame.Consent = c.Consent;
    shown.Select(c.Selection);

    unsigned char availability[ZULPLMListFrm::AvailabilityCount];
    // Filled with a nonzero value so that an entry the computation fails to write shows up as set.
    // It must clear the whole array even with nothing selected.
    std::fill(std::begin(availability), std::end(availability), 7);
    frame.ComputeCommandAvailability(availability);
    EXPECT_EQ(entriesOf(availability), c.Entries) << c.Desc;

    // The toolbar: every slot that follows the availability, the filter
    // button untouched.
    frame.UpdateCommandAndContextualMenuAvailability(1);
    // Slots without a button are skipped. A button's slot number is also its entry number, so the
    // same index serves both arrays.
    for (int i = 0; i <= 18; ++i)
      if (ZULDlgPushButton *button = frame.Buttons()[i]) {
        EXPECT_EQ(sensitive(button), availability[i] != 0) << c.Desc << ", button " << i;
      }
    EXPECT_TRUE(sensitive(frame.Buttons()[ZULPLMListFrm::FilterButtonIndex])) << c.Desc;

    // The menu of a right click: every named item.
    frame.View()->RightClickRow(0);
    // The items are compared with the array computed before the click, so the menu has to show the
    // availability of that same selection.
    ZULDlgContextualMenu *menu = frame.GetContextualMenu();
    // A version that is not offered is missing from the menu, not merely greyed, so the presence
    // of the items is tested here and their sensitivity below. The string is always built minor
    // first.
    std::string versions;
    if (menu->FindItem(ZULString("ID_MinorVersion")))
      versions += "minor";
    if (menu->FindItem(ZULString("ID_Version")))
      versions += versions.empty() ? "major" : " major";
    EXPECT_EQ(versions, c.VersionItems) << c.Desc;
    // Entries whose item the menu does not hold are passed over, among them a withheld version.
    for (int i = 0; i < ZULPLMListFrm::AvailabilityCount; ++i)
      if (ZULDialog *item = menu->FindItem(ZULString(ItemOfEntry[i]))) {
        EXPECT_EQ(sensitive(item), availability[i] != 0) << c.Desc << ", item " << i;
      }
    // This item follows no availability entry and must stay usable even when nothing is selected.
    EXPECT_TRUE(sensitive(menu->FindItem(ZULString("SelectAll")))) << c.Desc;
  }
}

TEST_F(AvailabilityFixture, shouldAskWhetherAnObjectWithoutAggregationIsDeletedBeforeItsMark) {
  // Given a selected row whose object aggregates nothing, bears no mark and
  // is not excludable, so that no exclusion rule asks about it
  Obj plain;
  // An excludable object could be asked about its deletion for another reason, which would spoil
  // the count.
  plain.Excludable = 0;
  Shown shown(Panel, {plain});
  shown.Select({1});
  ZULFakeScopeObject *object = shown.Scope.Objects[0];
  // Reset after the frame is built and filled, so that only questions from the computation below
  // are counted.
  object->IsDeletedCalls = 0;

  // When the availability is computed
  unsigned char availability[ZULPLMListFrm::AvailabilityCount];
  shown.Frame->ComputeCommandAvailability(availability);

  // Then the object was asked once whether it is deleted, as the zoom rule
  // asks before it reads the mark, and no zoom entry is set
  EXPECT_EQ(object->IsDeletedCalls, 1);
  // Both entries are unsigned bytes, so their sum is 0 only if each of them is 0.
  EXPECT_EQ(availability[10] + availability[11], 0);
}

// Mode 1 updates the buttons, mode 2 the menu items, and mode 0 both. An unknown mode such as 7
// acts like 0.
TEST_F(AvailabilityFixture, shouldTouchOnlyWhatTheModeNames) {
  Shown shown(Panel, {modified()});
  ZULCommandTestFrame &frame = *shown.Frame;
  // The menu is fetched after a right click, and the item found in it is kept for all the modes.
  // The selection is set only afterwards, so it does not depend on what the click does.
  frame.View()->RightClickRow(0);
  ZULDialog *item = frame.GetContextualMenu()->FindItem(ZULString("ID_ExcludeFromScope"));
  // Slot 5 belongs to the exclude entry, the same entry as the menu item above, and the selected
  // modified row opens it.
  ZULDlgPushButton *button = frame.Buttons()[5];
  ASSERT_TRUE(item && button);
  shown.Select({1});
  struct {
    int Mode;
    bool Button, Item;
  } const Cases[] = {{1, true, false}, {2, false, true}, {0, true, true}, {7, true, true}};
  for (const auto &c : Cases) {
    // Both widgets start off in each round. Since the entry is open, a widget found on afterwards
    // was reached by the update, and one still off was left alone.
    item->SetSensitivity(ZULDlgSensitivityOff);
    button->SetSensitivity(ZULDlgSensitivityOff);
    frame.UpdateCommandAndContextualMenuAvailability(c.Mode);
    EXPECT_EQ(sensitive(button), c.Button) << "mode " << c.Mode;
    EXPECT_EQ(sensitive(item), c.Item) << "mode " << c.Mode;
  }
}

// With an immersive component set, the toolbar mode drives the command headers found through the
// component's tree and leaves the push buttons as they are.
TEST_F(AvailabilityFixture, shouldMakeTheImmersiveHeadersFollowAndLeaveTheButtons) {
  Shown shown(Panel, {modified(), part()});
  ZULCommandTestFrame &frame = *shown.Frame;
  // The headers are looked for below a child named SaveToolBar, which is why the bare panel later
  // in the test changes nothing.
  auto *panel = new ZULCAfrPanelComponent("SavePanel");
  ZULCAfrPanelComponent *toolbar = panel->AddChild("SaveToolBar");
  const char *const Names[] = {"SaveMajorVersionHdr", "SaveExcludeHdr", "SaveRestoreHdr",
                               "SaveMinorVersionHdr", "SaveAsNewHdr",   "SaveZoomInHdr",
                               "SaveZoomOutHdr"};
  std::vector<ZULCommandHeader *> headers;
  for (const char *name : Names) {
    auto *header = new ZULCommandHeader(name);
    // A part reaches its header through a starter. The test gives up its own reference to the
    // starter once the part has it, but keeps the headers so that it can read their state.
    auto *starter = new ZULCmdStarter(header);
    toolbar->AddChild(name)->SetImplementation(starter);
    starter->Release();
    headers.push_back(header);
  }
  // A part whose implementation is no starter is passed over.
  auto *other = new ZULCommandHeader("NotAStarter");
  toolbar->AddChild("SaveZoomOutHdr")->SetImplementation(other);
  frame.SetImmersiveComponent(panel);
  // The selection below opens entry 5, so an update that reached the buttons would turn this one
  // on.
  frame.Buttons()[5]->SetSensitivity(ZULDlgSensitivityOff);

  // The two rows add up: the modified object opens the exclude command and the part opens zooming
  // in.
  shown.Select({1, 2});
  frame.UpdateCommandAndContextualMenuAvailability(1);
  std::string available;
  for (ZULCommandHeader *h : headers)
    if (h->IsAvailable())
      available += (available.empty() ? "" : " ") + h->GetName().Str();
  // Listed in the order of Names. The other five headers must be unavailable.
  EXPECT_EQ(available, "SaveExcludeHdr SaveZoomInHdr");
  EXPECT_FALSE(sensitive(frame.Buttons()[5]));

  // Without the panel's toolbar nothing changes.
  auto *bare = new ZULCAfrPanelComponent("Bare");
  // The empty selection would make every header unavailable if the update still reached them. The
  // exclude header, headers[1], must therefore keep its state from the update before.
  frame.SetImmersiveComponent(bare);
  shown.Select({});
  frame.UpdateCommandAndContextualMenuAvailability(1);
  EXPECT_TRUE(headers[1]->IsAvailable());
  // Gives back the references the test took with new. The starters were already released when they
  // were attached.
  for (ZULCommandHeader *h : headers)
    h->Release();
  other->Release();
  bare->Release();
  panel->Release();
}

// Levels 11300 to 14069 withhold the major version, and the cases test both ends and their
// neighbours. A variable can bring the major version back inside that range or refuse the minor
// one outside it.
TEST_F(AvailabilityFixture, shouldOfferVersionsByLevelAndEnvironment) {
  struct {
    const char *Desc;
    int Level;
    // Variables set together for one case. At level 11300 asking for the major version alone costs
    // the minor one, and adding the second variable brings back both.
    std::vector<const char *> Set;
    int Major, Minor;
  } const Cases[] = {
      {"below the withholding range", 11299, {}, 1, 0},
      {"first level withholding", 11300, {}, 0, 1},
      {"last level withholding", 14069, {}, 0, 1},
      {"after the range", 14070, {}, 1, 1},
      {"major asked for", 11300, {"PLM_PropagateSaveAsNewMajorVersion"}, 1, 0},
      {"major and minor asked for",
       11300,
       {"PLM_PropagateSaveAsNewMajorVersion", "PLM_PropagateSaveAsNewMinorAndMajorVersion"},
       1,
       1},
      {"minor refused", 14330, {"PropagateNoSaveAsNewMinorVersion"}, 1, 0},
  };
  // The scope stays empty and is shared by the cases, since neither answer needs an object.
  ZULFakeScope scope;
  for (const auto &c : Cases) {
    NoVersionVariables clean;
    std::vector<std::unique_ptr<ZULScopedEnv>> set;
    for (const char *v : c.Set)
      set.push_back(std::make_unique<ZULScopedEnv>(v, ""));
    // Built after the variables are in place and destroyed before they are undone, so the frame
    // sees one environment throughout.
    ZULCommandTestFrame frame(Panel, &scope.List, &scope.Table, c.Level);
    EXPECT_EQ(frame.isNewMajorVersionAvailable(), c.Major) << c.Desc;
    EXPECT_EQ(frame.isNewMinorVersionAvailable(), c.Minor) << c.Desc;
  }
}

} // namespace
