#include "ZULAdapterHUXBaseUI.h"
#include "ZULCAfrPanelComponent.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULICAfrComponent.h"
#include "ZULICAfrFormItemBehaviors.h"
#include "ZULIHUXBaseUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A tile that only knows its label: everything else is the adapter's. Out
/// of the anonymous namespace: the object modeler names it.
class ImmersiveTestTile : public ZULAdapterHUXBaseUI {
  ZUL_DECLARE_CLASS
public:
  explicit ImmersiveTestTile(std::string label) : _Label(std::move(label)) {}
  long GetLabel(const ZULString &column, ZULUnicodeString &text) override {
    text = ZULUnicodeString(_Label + "/" + column.Str());
    return S_OK;
  }

private:
  std::string _Label;
};

ZUL_IMPLEMENT_CLASS(ImmersiveTestTile, ZULAdapterHUXBaseUI, "ZULNull", "ImmersiveTests")

namespace {

/// Records each selection change of the tile view it listens to, with the
/// selection as it stands when the event arrives.
class SelectionListener : public ZULEventSubscriber {
public:
  void OnSelectionChanged(ZULCallbackInfo event, void *sender, ZULNotification *, void *,
                          ZULCallback) {
    Events.emplace_back(event);
    auto *view = static_cast<ZULHUXTreeViewFrame *>(static_cast<ZULEventSubscriber *>(sender));
    ZULListValZULBaseUnknown_var selection;
    view->GetSelection(selection, ZULHUXSelectionAllLevels);
    SizesSeen.push_back(selection.Size());
  }
  std::vector<std::string> Events;
  std::vector<int> SizesSeen;
};

class TileViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *name : {"a", "b", "c", "d"})
      Tiles.push_back(new ImmersiveTestTile(name));
    View = new ZULHUXTreeViewFrame();
    View->SetItems(List({Tiles[0], Tiles[1], Tiles[2]}));
  }
  void TearDown() override {
    View->Release();
    for (ZULBaseUnknown *tile : Tiles) {
      EXPECT_EQ(tile->GetRefCount(), 1u) << "the view gave every reference back";
      tile->Release();
    }
  }

  static ZULListValZULBaseUnknown_var List(std::initializer_list<ZULBaseUnknown *> items) {
    ZULListValZULBaseUnknown_var list;
    for (ZULBaseUnknown *item : items)
      list.Append(item);
    return list;
  }
  /// The selection as the labels of its tiles' "Name" column, joined.
  std::string Selection() const {
    ZULListValZULBaseUnknown_var selection;
    View->GetSelection(selection, ZULHUXSelectionAllLevels);
    std::string text;
    for (const ZULBaseUnknown_var &item : selection.Items()) {
      ZULIHUXBaseUI_var ui(item);
      ZULUnicodeString label;
      if (ui)
        ui->GetLabel("", label);
      text += (text.empty() ? "" : " ") + label.Str();
    }
    return text;
  }

  std::vector<ImmersiveTestTile *> Tiles;
  ZULHUXTreeViewFrame *View = nullptr;
};

TEST(AdapterHUXBaseUITest, shouldAnswerEveryOperationNotOverriddenWithItsDefault) {
  // Given an item overriding only GetLabel, reached through ZULIHUXBaseUI
  auto *tile = new ImmersiveTestTile("a");
  {
    ZULIHUXBaseUI_var ui(tile);
    ASSERT_TRUE(ui) << "a class registered under the adapter gets the adapter's TIE";
    EXPECT_EQ(tile->GetRefCount(), 2u);
    EXPECT_EQ(ui->GetImpl(), tile);

    // Then the override answers, and every other operation its default,
    // emptying what the caller passed in
    ZULUnicodeString text("stale"), icon("stale"), tooltip("stale"), image("stale");
    unsigned long style = 9, rgb = 9;
    int editable = 9;
    ZULListValZULString commands;
    commands.Append("stale");
    EXPECT_EQ(ui->GetLabel("Name", text), S_OK);
    EXPECT_EQ(text.Str(), "a/Name");
    EXPECT_EQ(ui->GetIcon("Name", icon), S_OK);
    EXPECT_EQ(icon.Str(), "");
    EXPECT_EQ(ui->GetStyle("Name", style), S_OK);
    EXPECT_EQ(style, 0u);
    EXPECT_EQ(ui->GetTooltip(tooltip), S_OK);
    EXPECT_EQ(tooltip.Str(), "");
    EXPECT_EQ(ui->IsLabelEditable("Name", editable), S_OK);
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(ui->SetLabel("Name", "x"), E_FAIL);
    EXPECT_EQ(ui->GetThumbnail(image), S_OK);
    EXPECT_EQ(image.Str(), "");
    EXPECT_EQ(ui->GetContextualMenu(commands), S_OK);
    EXPECT_EQ(commands.Size(), 0);
    EXPECT_EQ(ui->OnDoubleClick(), E_FAIL);
    EXPECT_EQ(ui->GetBackgroundColor(rgb), E_FAIL);
    EXPECT_EQ(rgb, 0u);
  }
  // And the interface gave its reference back
  EXPECT_EQ(tile->GetRefCount(), 1u);
  tile->Release();
}

TEST(AdapterHUXBaseUITest, shouldNotLendTheAdapterTieToAClassThatIsNoAdapter) {
  // A plain component does not answer ZULIHUXBaseUI at all.
  auto *plain = new ZULBaseUnknown();
  ZULIHUXBaseUI_var ui(plain);
  EXPECT_FALSE(ui);
  EXPECT_EQ(plain->GetRefCount(), 1u);
  plain->Release();
}

TEST_F(TileViewTest, shouldHoldOneReferencePerShownTileAndCountWhatItWasTold) {
  // Given the view showing a, b, c
  EXPECT_EQ(View->GetItemCount(), 3);
  EXPECT_EQ(Tiles[0]->GetRefCount(), 2u);

  // When the tiles are replaced by b, d and a null tile
  View->SetItems(List({Tiles[1], Tiles[3], nullptr}));

  // Then a and c are given back, b and d held, the null tile kept in place
  EXPECT_EQ(Tiles[0]->GetRefCount(), 1u);
  EXPECT_EQ(Tiles[1]->GetRefCount(), 2u);
  EXPECT_EQ(Tiles[2]->GetRefCount(), 1u);
  EXPECT_EQ(Tiles[3]->GetRefCount(), 2u);
  ZULListValZULBaseUnknown_var items;
  View->GetItems(items);
  ASSERT_EQ(items.Size(), 3);
  EXPECT_EQ(items[1].get(), Tiles[1]);
  EXPECT_EQ(items[2].get(), Tiles[3]);
  EXPECT_EQ(items[3].get(), nullptr);
  EXPECT_EQ(View->GetSetItemsCount(), 2);

  // And columns and mode read back as given, each call counted
  ZULListValZULString ids, extra, idsOut, extraOut;
  ZULListValZULUnicodeString titles, titlesOut;
  ids.Append("Name");
  ids.Append("Severity");
  titles.Append("Name");
  titles.Append("Status");
  extra.Append("Comment");
  View->SetColumns(ids, titles, extra);
  View->GetColumns(idsOut, titlesOut, extraOut);
  EXPECT_EQ(idsOut.Items(), ids.Items());
  EXPECT_EQ(titlesOut.Items(), titles.Items());
  EXPECT_EQ(extraOut.Items(), extra.Items());
  EXPECT_EQ(View->GetSetColumnsCount(), 1);
  EXPECT_EQ(View->GetTileMode(), 0);
  View->SetTileMode(3);
  EXPECT_EQ(View->GetTileMode(), 3);
  EXPECT_EQ(View->GetSetTileModeCount(), 1);
}

TEST_F(TileViewTest, shouldReadEachTileThroughItsItemInterface) {
  // Given tiles a, an item without the interface, and a null tile
  auto *plain = new ZULBaseUnknown();
  View->SetItems(List({Tiles[0], plain, nullptr}));
  plain->Release();

  struct {
    const char *Desc;
    int Position;
    const char *Label;
  } Cases[] = {
      {"a tile answers its label", 1, "a/Name"},
      {"an item without ZULIHUXBaseUI shows nothing", 2, ""},
      {"a null tile shows nothing", 3, ""},
      {"before the first position", 0, ""},
      {"after the last position", 4, ""},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(View->GetTileLabel(c.Position, "Name").Str(), c.Label) << c.Desc;
    EXPECT_EQ(View->GetTileIcon(c.Position, "Name").Str(), "") << c.Desc;
    EXPECT_EQ(View->GetTileStyle(c.Position, "Name"), 0u) << c.Desc;
    EXPECT_EQ(View->GetTileTooltip(c.Position).Str(), "") << c.Desc;
  }
  EXPECT_EQ(View->GetItem(1).get(), Tiles[0]);
  EXPECT_EQ(View->GetItem(4).get(), nullptr);
  EXPECT_EQ(Tiles[0]->GetRefCount(), 2u) << "reading a tile keeps no reference";
}

TEST_F(TileViewTest, shouldSelectAndDeselectTilesGivenByProgram) {
  struct {
    const char *Desc;
    std::vector<int> Select;   ///< tile numbers, -1 for null
    std::vector<int> Deselect; ///< given afterwards with flag 0
    const char *Expected;
  } Cases[] = {
      {"the order given is kept", {2, 0}, {}, "c/ a/"},
      {"a tile given twice is selected once", {1, 1, 0}, {}, "b/ a/"},
      {"null tiles and tiles not shown are passed over", {-1, 3, 1}, {}, "b/"},
      {"flag 0 deselects what it is given", {0, 1, 2}, {1}, "a/ c/"},
      {"deselecting what is not selected changes nothing", {0}, {2, 3}, "a/"},
  };
  for (const auto &c : Cases) {
    // Given an empty selection
    View->ClearSelection();
    ZULListValZULBaseUnknown_var select, deselect;
    for (int t : c.Select)
      select.Append(t < 0 ? nullptr : Tiles[static_cast<size_t>(t)]);
    for (int t : c.Deselect)
      deselect.Append(Tiles[static_cast<size_t>(t)]);
    // When the tiles are selected, then some deselected
    View->SetSelection(select, ZULHUXSelectionAllLevels, 1);
    if (!c.Deselect.empty())
      View->SetSelection(deselect, ZULHUXSelectionAllLevels, 0);
    // Then the selection holds the tiles of the case, in selection order
    EXPECT_EQ(Selection(), c.Expected) << c.Desc;
  }
  EXPECT_EQ(View->GetLastSelectionMode(), ZULHUXSelectionAllLevels);
  EXPECT_EQ(View->GetClearSelectionCount(), 5);
  View->ClearSelection();
  EXPECT_EQ(Selection(), "");
}

TEST_F(TileViewTest, shouldDropSelectedTilesThatAreNoLongerShown) {
  // Given a, b and c selected
  View->SetSelection(List({Tiles[0], Tiles[1], Tiles[2]}), ZULHUXSelectionAllLevels, 1);
  // When the view is given b and d only
  View->SetItems(List({Tiles[3], Tiles[1]}));
  // Then only b stays selected, and a and c are let go entirely
  EXPECT_EQ(Selection(), "b/");
  EXPECT_FALSE(View->IsItemSelected(1));
  EXPECT_TRUE(View->IsItemSelected(2));
  EXPECT_EQ(Tiles[0]->GetRefCount(), 1u);
  EXPECT_EQ(Tiles[2]->GetRefCount(), 1u);
}

TEST_F(TileViewTest, shouldNotifyOnlyUserSelectionGestures) {
  // Given a listener on the view's selection
  auto *listener = new SelectionListener();
  listener->AddCallback(View, ZULHUXTreeViewFrameSelectionChangedEvent,
                        static_cast<ZULSubscriberMethod>(&SelectionListener::OnSelectionChanged),
                        nullptr);

  // When the program selects and clears: no event
  View->SetSelection(List({Tiles[0]}), ZULHUXSelectionAllLevels, 1);
  View->ClearSelection();
  EXPECT_TRUE(listener->Events.empty());

  // When the user clicks b, control-clicks c, then control-clicks b again
  EXPECT_EQ(View->SelectItem(2), S_OK);
  EXPECT_EQ(View->SelectItem(3, true), S_OK);
  EXPECT_EQ(View->SelectItem(2, true), S_OK);
  // Then each gesture notified, after the selection had changed
  EXPECT_EQ(listener->Events, std::vector<std::string>(3, "ZULHUXTreeViewFrameSelectionChanged"));
  EXPECT_EQ(listener->SizesSeen, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(Selection(), "c/");

  // When the user clicks a tile alone: it replaces the selection
  EXPECT_EQ(View->SelectItem(1), S_OK);
  EXPECT_EQ(Selection(), "a/");

  // When the click misses every tile: nothing changes, nobody is told
  View->SetItems(List({Tiles[0], nullptr}));
  EXPECT_EQ(View->SelectItem(0), E_FAIL);
  EXPECT_EQ(View->SelectItem(2), E_FAIL) << "a null tile cannot be selected";
  EXPECT_EQ(View->SelectItem(3), E_FAIL);
  EXPECT_EQ(listener->Events.size(), 4u);
  EXPECT_EQ(Selection(), "a/");

  // And a listener that goes leaves no callback behind
  listener->Release();
  EXPECT_EQ(View->SelectItem(1), S_OK);
}

TEST_F(TileViewTest, shouldSelectARangeOfTilesInOneGesture) {
  View->SetItems(List({Tiles[0], Tiles[1], nullptr, Tiles[2], Tiles[3]}));
  auto *listener = new SelectionListener();
  listener->AddCallback(View, ZULHUXTreeViewFrameSelectionChangedEvent,
                        static_cast<ZULSubscriberMethod>(&SelectionListener::OnSelectionChanged),
                        nullptr);
  struct {
    const char *Desc;
    int Anchor, Tile;
    bool Extend;
    long Result;
    std::string Selection;
  } Cases[] = {
      {"forwards, over a null tile", 1, 4, false, S_OK, "a/ b/ c/"},
      {"backwards, in the view's order", 4, 2, false, S_OK, "b/ c/"},
      {"added with control", 5, 5, true, S_OK, "b/ c/ d/"},
      {"clipped to the tiles", 0, 9, false, S_OK, "a/ b/ c/ d/"},
      {"outside every tile", 6, 9, false, E_FAIL, "a/ b/ c/ d/"},
  };
  size_t events = 0;
  for (const auto &c : Cases) {
    EXPECT_EQ(View->SelectItemRange(c.Anchor, c.Tile, c.Extend), c.Result) << c.Desc;
    EXPECT_EQ(Selection(), c.Selection) << c.Desc;
    events += c.Result == S_OK;
    EXPECT_EQ(listener->Events.size(), events) << c.Desc << ": one event a gesture";
  }
  listener->Release();
}

TEST_F(TileViewTest, shouldSelectATileShownTwiceOnceAndShowItSelectedAtBothPlaces) {
  // Given a shown at places 1 and 3
  View->SetItems(List({Tiles[0], Tiles[1], Tiles[0]}));
  const auto shownSelected = [&] {
    std::string out;
    for (int i = 1; i <= 3; ++i)
      out += View->IsItemSelected(i) ? '*' : '.';
    return out;
  };
  // When the second a is clicked: a is selected, and reads so at both places
  EXPECT_EQ(View->SelectItem(3), S_OK);
  EXPECT_EQ(Selection(), "a/");
  EXPECT_EQ(shownSelected(), "*.*");
  // When the first a is control-clicked: it goes at both places
  EXPECT_EQ(View->SelectItem(1, true), S_OK);
  EXPECT_EQ(shownSelected(), "...");
  // When every place is swept or given: a is listed once
  EXPECT_EQ(View->SelectItemRange(1, 3), S_OK);
  EXPECT_EQ(Selection(), "a/ b/");
  View->ClearSelection();
  View->SetSelection(List({Tiles[0], Tiles[1], Tiles[0]}), ZULHUXSelectionAllLevels, 1);
  EXPECT_EQ(Selection(), "a/ b/");
  EXPECT_EQ(shownSelected(), "***");
}

TEST_F(TileViewTest, shouldKeepTheSelectionOrderOfTilesShownAgainElsewhere) {
  // Given c then a selected
  View->SetSelection(List({Tiles[2], Tiles[0]}), ZULHUXSelectionAllLevels, 1);
  // When the tiles are shown again in another order, with d
  View->SetItems(List({Tiles[3], Tiles[0], Tiles[1], Tiles[2]}));
  // Then c and a are still selected, in their order, where they are shown now
  EXPECT_EQ(Selection(), "c/ a/");
  EXPECT_FALSE(View->IsItemSelected(1));
  EXPECT_TRUE(View->IsItemSelected(2));
  EXPECT_TRUE(View->IsItemSelected(4));
  // And a tile given at another tile's place is still found by itself
  View->SetSelection(List({Tiles[0], Tiles[3]}), ZULHUXSelectionAllLevels, 0);
  EXPECT_EQ(Selection(), "c/");
  View->SetSelection(List({Tiles[1], Tiles[3]}), ZULHUXSelectionAllLevels, 1);
  EXPECT_EQ(Selection(), "c/ b/ d/");
}

class PanelComponentTest : public ::testing::Test {
protected:
  void SetUp() override {
    Root = new ZULCAfrPanelComponent("Root");
    Form = Root->AddChild("FormSavePanel");
    Item = Form->AddChild("SaveItem1", true);
    Form->AddChild("FormSavePanel");
    Twin = Root->AddChild("FormSavePanel");
  }
  void TearDown() override {
    for (ZULCAfrPanelComponent *c : {Root, Form, Item, Twin})
      EXPECT_EQ(c->GetRefCount(), 1u) << c->GetName().Str() << ": every reference came back";
    Root->Release();
  }

  ZULCAfrPanelComponent *Root = nullptr, *Form = nullptr, *Item = nullptr, *Twin = nullptr;
};

TEST_F(PanelComponentTest, shouldFindDirectSubComponentsByExactName) {
  struct {
    const char *Desc;
    ZULCAfrPanelComponent *AskedOf;
    const char *Name;
    ZULCAfrPanelComponent *Expected;
  } Cases[] = {
      {"the first direct child of that name", Root, "FormSavePanel", Form},
      {"a grandchild is not a sub-component", Root, "SaveItem1", nullptr},
      {"a child of the child", Form, "SaveItem1", Item},
      {"names compare case-sensitively", Root, "formsavepanel", nullptr},
      {"an empty name", Root, "", nullptr},
      {"a component without children", Item, "SaveItem1", nullptr},
  };
  for (const auto &c : Cases) {
    ZULICAfrComponent *out = Twin; // stale: must be overwritten
    long rc = c.AskedOf->GetSubComponent(out, c.Name);
    if (c.Expected) {
      EXPECT_EQ(rc, S_OK) << c.Desc;
      EXPECT_EQ(out, c.Expected) << c.Desc;
      EXPECT_EQ(c.Expected->GetRefCount(), 2u) << c.Desc << ": handed over with a reference";
      ZULRelease(out);
    } else {
      EXPECT_LT(rc, 0) << c.Desc;
      EXPECT_EQ(out, nullptr) << c.Desc;
    }
  }
}

TEST_F(PanelComponentTest, shouldAnswerOrRefuseEachInterface) {
  struct {
    const char *Desc;
    bool FormItem, RefuseComponent, RefuseFormItem;
    bool GivesComponent, GivesFormItem;
  } Cases[] = {
      {"a container", false, false, false, true, false},
      {"a form item", true, false, false, true, true},
      {"a form item refusing the component", true, true, false, false, true},
      {"a form item refusing its behaviours", true, false, true, true, false},
      {"a container refusing the component", false, true, false, false, false},
  };
  for (const auto &c : Cases) {
    // Given a component set up as in the case
    auto *panel = new ZULCAfrPanelComponent("P", c.FormItem);
    panel->SetRefusesComponent(c.RefuseComponent);
    panel->SetRefusesFormItem(c.RefuseFormItem);
    // When it is queried for each interface
    {
      ZULICAfrComponent_var component(panel);
      ZULICAfrFormItemBehaviors_var behaviors(panel);
      // Then it answers as the case says, each answer holding the panel
      EXPECT_EQ(static_cast<bool>(component), c.GivesComponent) << c.Desc;
      EXPECT_EQ(static_cast<bool>(behaviors), c.GivesFormItem) << c.Desc;
      if (component) {
        EXPECT_EQ(component.get(), static_cast<ZULICAfrComponent *>(panel)) << c.Desc;
      }
      if (behaviors) {
        EXPECT_EQ(behaviors->GetImpl(), panel) << c.Desc;
      }
      EXPECT_EQ(panel->GetRefCount(), 1u + c.GivesComponent + c.GivesFormItem) << c.Desc;
    }
    // And every reference came back
    EXPECT_EQ(panel->GetRefCount(), 1u) << c.Desc;
    panel->Release();
  }
}

TEST_F(PanelComponentTest, shouldSetTheTextOfAFormItemThroughItsBehaviours) {
  // Given the save item found under the form, and its behaviours
  ZULICAfrComponent *found = nullptr;
  ASSERT_EQ(Form->GetSubComponent(found, "SaveItem1"), S_OK);
  void *out = nullptr;
  ASSERT_EQ(found->QueryInterface(ZULICAfrFormItemBehaviors::IID(), &out), S_OK);
  auto *behaviors = static_cast<ZULICAfrFormItemBehaviors *>(out);

  // When the text is set at a position
  behaviors->SetText("Save", ZULMathPoint2Df(30.0f, 16.0f));

  // Then the item shows it, and the behaviours read it back
  EXPECT_EQ(Item->GetText().Str(), "Save");
  EXPECT_EQ(Item->GetTextPosition(), ZULMathPoint2Df(30.0f, 16.0f));
  EXPECT_EQ(Item->GetSetTextCount(), 1);
  ZULUnicodeString text;
  ZULMathPoint2Df position;
  behaviors->GetText(text, position);
  EXPECT_EQ(text.Str(), "Save");
  EXPECT_EQ(position, ZULMathPoint2Df(30.0f, 16.0f));

  // And the behaviours lead back to the component itself
  ZULICAfrComponent_var component(behaviors);
  EXPECT_EQ(component.get(), found);
  EXPECT_EQ(Item->GetRefCount(), 4u) << "lookup, behaviours and component each hold one";
  behaviors->Release();
  found->Release();
}

TEST_F(PanelComponentTest, shouldSwitchVisibilityAndCountRefreshes) {
  // A component starts shown and untouched.
  EXPECT_TRUE(Form->GetVisibility());
  EXPECT_EQ(Form->GetSetVisibilityCount(), 0);
  EXPECT_EQ(Form->GetRefreshCount(), 0);

  ZULICAfrComponent_var form(Form);
  const bool hide = false, show = true;
  form->SetVisibility(hide);
  EXPECT_FALSE(Form->GetVisibility());
  form->SetVisibility(show);
  EXPECT_TRUE(form->GetVisibility());
  EXPECT_EQ(Form->GetSetVisibilityCount(), 2) << "setting what it was is still counted";
  form->Refresh();
  form->Refresh();
  EXPECT_EQ(Form->GetRefreshCount(), 2);
  EXPECT_EQ(Root->GetRefreshCount(), 0) << "a refresh stays with its component";
}

TEST(PanelComponentLifetimeTest, shouldKeepASubComponentAliveWhileItIsStillHeld) {
  // Given a sub-component looked up and held past its parent's end
  auto *root = new ZULCAfrPanelComponent("Root");
  root->AddChild("Child");
  ZULICAfrComponent *child = nullptr;
  ASSERT_EQ(root->GetSubComponent(child, "Child"), S_OK);
  root->Release();
  // Then it still answers, and the last reference ends it (sanitizers watch)
  EXPECT_EQ(child->GetRefCount(), 1u);
  child->Refresh();
  child->Release();
}

} // namespace
