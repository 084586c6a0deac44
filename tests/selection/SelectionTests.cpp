#include "SelectionFixture.h"

#include "ZULHUXTreeViewFrame.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULIPLMNavOccurrence.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULScopedEnv.h"
#include "ZULTIE.h"

#include <algorithm>

using Fixture = SelectionFixture;

TEST_F(Fixture, shouldEmptyTheRecordAndStillUpdateAvailabilityForAnEmptyOutsideSelection) {
  Build(3);
  Frame->SetRecord({2});
  Frame->MakeRowSelected(ZULListPtrZULBaseUnknown());
  EXPECT_TRUE(Frame->Record().empty());
  EXPECT_EQ(SelectedInView(), "");
  EXPECT_EQ(Frame->View()->GetLastShownRow(), -1) << "nothing scrolled";
  EXPECT_EQ(Frame->AvailabilityModes, std::vector<int>({0}));
  EXPECT_EQ(Frame->CountCalls("DisplayPreview"), 1) << "only the fill's own preview";
}

TEST_F(Fixture, shouldRecordObjectsWithoutRowsUntilARowIsSelected) {
  // Given B a reference without a row
  Scope.Add("A");
  Scope.Add("B")->Displayed = 0;
  Scope.Add("C");
  Start();

  // When B and C are selected from outside
  Frame->MakeRowSelected(Components({2, 3}));
  EXPECT_EQ(Frame->Record(), std::vector<int>({-2, 2}));
  EXPECT_EQ(Selected(), "~B C");
  EXPECT_EQ(SelectedInView(), "C");

  // Then an emptied list selection keeps B; a selected row drops it
  Frame->Controller()->ClearSelection();
  Frame->UpdateSelectRowsList();
  EXPECT_EQ(Selected(), "~B");
  Frame->View()->SelectRow(0);
  EXPECT_EQ(Selected(), "A");
}

TEST_F(Fixture, shouldSelectTheRowOfTheNearestShownParentOfAnObjectWithoutRow) {
  struct {
    const char *Desc;
    int Type;
    const char *Expected;
  } Cases[] = {
      {"a representation instance: two levels up", ZULPLMRepresentationInstance, "Ref"},
      {"a product instance: its parent", ZULPLMProductInstance, "~Inst"},
      {"a product reference: no parent tried", ZULPLMProductReference, "~Leaf"},
  };
  ZULFakeScopeObject *ref = Scope.Add("Ref");
  ZULFakeScopeObject *inst = Scope.Add("Inst", ZULPLMProductInstance, 0);
  ZULFakeScopeObject *leaf = Scope.Add("Leaf", 0, 0);
  inst->Parent = ref;
  leaf->Parent = inst;
  Start();
  for (const auto &c : Cases) {
    leaf->Type = c.Type;
    Frame->MakeRowSelected(Components({3}));
    EXPECT_EQ(Selected(), c.Expected) << c.Desc;
  }
}

TEST_F(Fixture, shouldScrollToWhereTheFirstObjectIsShownAfterASort) {
  Build(4);
  Frame->View()->ClickColumnHeader(ZULString("Name"));
  Frame->View()->ClickColumnHeader(ZULString("Name")); // D C B A
  Frame->MakeRowSelected(Components({2, 4}));
  EXPECT_EQ(Frame->Record(), std::vector<int>({2, 4}));
  EXPECT_EQ(Frame->View()->GetLastShownRow(), 2) << "B is shown third";
  EXPECT_EQ(SelectedInView(), "D B");
}

TEST_F(Fixture, shouldScrollNowhereWhenTheFirstObjectHasNoRow) {
  // Object 3 has no row: its entry is -3, which is not a display row.
  Build(2);
  Scope.Add("Hidden", 0, 0);
  Scope.Add("Shown");
  Frame = new ZULSelectionTestFrm(Panel, &Scope.List, &Scope.Table);
  Frame->BuildList();
  Frame->Initialize();
  Frame->FillFrame();
  Frame->MakeRowSelected(Components({3, 4}));
  EXPECT_EQ(Selected(), "~Hidden Shown");
  EXPECT_EQ(Frame->View()->GetLastShownRow(), -1);
}

TEST_F(Fixture, shouldActOnADoubleClickByTheColumnUnderTheMouse) {
  struct {
    const char *Column;
    unsigned char Major;
    const char *Call; ///< the hook called, or "" for none
  } Cases[] = {
      {"Modification", 0, "OnExclude2"},
      {"Maturity", 0, "OnMaturity"},
      {"Version", 1, "OnVersionIntentB 0"},
      {"Version", 2, "OnVersionIntentB 0"}, // any nonzero answer is yes
      {"Version", 0, ""},
      {"Comment", 0, ""},
      {"Name", 0, "OnZoomOut"},
      {"Severity", 0, "OnZoomOut"},
  };
  Build(2);
  for (const auto &c : Cases) {
    Frame->View()->SelectRow(1);
    Frame->MajorVersionAvailable = c.Major;
    Frame->ClearCalls();
    Frame->View()->MoveMouseOverCell(1, ZULString(c.Column));
    Frame->View()->ActivateRow(1);
    std::string calls;
    for (const std::string &call : Frame->Calls)
      if (call.rfind("On", 0) == 0)
        calls += call;
    EXPECT_EQ(calls, c.Call) << c.Column << " " << int(c.Major);
  }
}

TEST_F(Fixture, shouldKeepTheClickOrderOrTheAscendingOrderUnderLogInfo) {
  struct {
    const char *LogInfo;
    std::vector<int> Record;
  } Cases[] = {{nullptr, {7, 2, 5}}, {"1", {2, 5, 7}}};
  Build(8);
  for (const auto &c : Cases) {
    ZULScopedEnv env("PLM_LogInfo", c.LogInfo);
    Frame->View()->SelectRow(6);
    Frame->View()->SelectRow(1, true);
    Frame->View()->SelectRow(4, true);
    EXPECT_EQ(Frame->Record(), c.Record) << (c.LogInfo ? "set" : "unset");
  }
}

TEST_F(Fixture, shouldSkipStaleEntriesOfTheRecord) {
  Build(3);
  Frame->SetRecord({9, -7, 3, -1, 0});
  Frame->RestoreSelectedRows();
  EXPECT_EQ(SelectedInView(), "A C");
  Frame->ZoomSelectedObjects(1);
  EXPECT_EQ(Frame->CountCalls("OnZoom"), 0) << "a first entry past the rows designates nothing";
}

TEST_F(Fixture, shouldKeepTheSelectionAcrossASort) {
  Build(4);
  Frame->View()->SelectRow(0);
  Frame->View()->SelectRow(2, true);
  Frame->View()->ClickColumnHeader(ZULString("Name"));
  Frame->View()->ClickColumnHeader(ZULString("Name"));
  Frame->RestoreSelectedRows();
  EXPECT_EQ(Selected(), "A C");
  EXPECT_EQ(SelectedInView(), "C A");
}

TEST_F(Fixture, shouldDesignateTheSameObjectsAfterARefillThatShiftsRows) {
  // Given C and D selected, then A hidden and C filtered out
  Build(4);
  Frame->View()->SelectRow(2);
  Frame->View()->SelectRow(3, true);
  ASSERT_EQ(Selected(), "C D");
  Scope.Objects[0]->Displayed = 0;
  Scope.Objects[2]->Displayed = 0;

  // When the list is refilled
  Frame->Refill();

  // Then D is selected at its new row and C without a row
  EXPECT_EQ(Frame->Record(), std::vector<int>({-3, 2}));
  EXPECT_EQ(Selected(), "~C D");
  Frame->RestoreSelectedRows();
  EXPECT_EQ(SelectedInView(), "D");

  // And when C comes back, its entry stays until the list selection changes
  Scope.Objects[2]->Displayed = 2;
  Frame->Refill();
  EXPECT_EQ(Selected(), "~C D");
}

TEST_F(Fixture, shouldRecordTheRowsThatTheTableNamesAsTheHostLeftIt) {
  // Given a host that maps A's component to C's index, without a refill
  Build(3);
  Scope.Table.Clear();
  Scope.Table.Insert(Scope.Objects[0]->Component, 3);
  Scope.Table.Insert(Scope.Objects[1]->Component, 2);
  Scope.Table.Insert(Scope.Objects[2]->Component, 3);

  // When A's row is selected, then all rows
  Frame->View()->SelectRow(0);
  EXPECT_EQ(Selected(), "C");
  Frame->SelectAllb();

  // Then the record holds the rows of the indexes the table gives now
  EXPECT_EQ(Selected(), "C B C");
}

/// An interface object in front of a component, as a query hands one out.
class FrontOf : public ZULTIE<ZULIPLMNavOccurrence> {
public:
  using ZULTIE::ZULTIE;
  long GetParent(ZULIPLMNavOccurrence *&parent) override {
    parent = nullptr;
    return E_FAIL;
  }
};

TEST_F(Fixture, shouldRecordARowSelectedThroughAnInterfaceInFrontOfItsNode) {
  for (const char *name : {"A", "B", "C"})
    Scope.Add(name);
  const struct {
    const char *Desc;
    bool Table;
  } Cases[] = {{"with the identifier table", true}, {"without a table", false}};
  for (const auto &c : Cases) {
    // Given rows A, B, C and the controller holding an interface object in
    // front of B's node, which it lets into the selection as a node
    Frame = new ZULSelectionTestFrm(Panel, &Scope.List, c.Table ? &Scope.Table : nullptr);
    Frame->BuildList();
    Frame->Initialize();
    Frame->FillFrame();
    ZULBaseUnknown_var node = Frame->Model()->RetrieveSaveNodeHandler(Scope.Objects[1]);
    ASSERT_TRUE(node) << c.Desc;
    auto *front = new FrontOf(node.get());
    Frame->Controller()->AddToSelection(front, 0);
    front->Release();
    ASSERT_EQ(Frame->Controller()->Selection().Size(), 1) << c.Desc;

    // When the selection is reported
    Frame->ClearCalls();
    Frame->OnRowSelected(nullptr, nullptr, nullptr, nullptr, 0);

    // Then B is previewed, highlighted and recorded
    EXPECT_EQ(Frame->CountCalls("DisplayPreview"), 1) << c.Desc;
    EXPECT_EQ(Frame->Highlighted, std::vector<ZULBaseUnknown *>{Scope.Objects[1]->Component})
        << c.Desc;
    EXPECT_EQ(Selected(), "B") << c.Desc;
  }
}

TEST_F(Fixture, shouldFindARowWithoutATableByTheImplementationBehindItsComponent) {
  // Given B's component an interface object in front of A's, and no table
  for (const char *name : {"A", "B", "C"})
    Scope.Add(name);
  auto *front = new FrontOf(Scope.Objects[0]->Component);
  ZULBaseUnknown *own = Scope.Objects[1]->Component;
  Scope.Objects[1]->Component = front;
  Frame = new ZULSelectionTestFrm(Panel, &Scope.List, nullptr);
  Frame->BuildList();
  Frame->Initialize();
  Frame->FillFrame();

  // When B's row and then C's are selected
  Frame->View()->SelectRow(1);
  const std::string b = Selected();
  Frame->View()->SelectRow(2);
  const std::string c = Selected();

  // Then B's row stands for the first object whose component is A's, as the
  // list lookup of the object services answers
  EXPECT_EQ(ZULIPLMListFrameObjectServices::RetrieveIndexObjectInListe(front, Scope.List), 1);
  EXPECT_EQ(b, "A");
  EXPECT_EQ(c, "C");
  Panel->Release();
  Panel = nullptr;
  Scope.Objects[1]->Component = own;
  front->Release();
}

TEST_F(Fixture, shouldSelectEveryRowAndReportItAsAUserSelection) {
  Build(3);
  Frame->AvailabilityModes.clear();
  Frame->SelectAll(nullptr, nullptr, nullptr);
  EXPECT_EQ(Frame->Record(), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(SelectedInView(), "A B C");
  EXPECT_EQ(Frame->HighlightCount, 1);
  EXPECT_EQ(Frame->AvailabilityModes, std::vector<int>({1}));
}

TEST_F(Fixture, shouldRecordASelectAllInTheOrderTheSortedListShowsIt) {
  // Given rows shown in reverse fill order
  Build(4);
  Frame->Model()->Sort(ZULString("Name"), 1);

  // When every row is selected
  Frame->SelectAllb();

  // Then the record follows the display order, each entry a fill row
  EXPECT_EQ(Frame->Record(), std::vector<int>({4, 3, 2, 1}));
  EXPECT_EQ(Selected(), "D C B A");
}

TEST_F(Fixture, shouldHighlightTheWholeSelectionEvenWhenThePreviewChangesIt) {
  // Given a derived frame whose preview empties the list selection
  Build(3);
  Frame->OnPreview = [this] { Frame->Controller()->ClearSelection(); };

  // When every row is selected
  Frame->SelectAllb();

  // Then the highlight still gets every component that was selected, and
  // the record follows what the list holds afterwards
  EXPECT_EQ(Frame->Highlighted,
            std::vector<ZULBaseUnknown *>({Scope.Objects[0]->Component, Scope.Objects[1]->Component,
                                           Scope.Objects[2]->Component}));
  EXPECT_EQ(Frame->Record(), std::vector<int>());
}

TEST_F(Fixture, shouldSelectObjectsInTheWidgetOnly) {
  Build(3);
  Frame->SetRecord({1});
  ZULListPtrZULIPLMListFrameObject objects;
  objects.Append(Scope.Objects[2]);
  objects.Append(nullptr);
  Frame->SelectRows(objects);
  EXPECT_EQ(SelectedInView(), "C");
  EXPECT_EQ(Selected(), "A");
}

TEST_F(Fixture, shouldRememberTheColumnOfARightClickAndUpdateTheMenuOnly) {
  Build(2);
  Frame->AvailabilityModes.clear();
  Frame->View()->MoveMouseOverCell(0, ZULString("Lock"));
  Frame->View()->RightClickRow(0);
  EXPECT_EQ(Frame->ColumnBeforeRightClick().Str(), "Lock");
  EXPECT_EQ(Frame->AvailabilityModes.back(), 2);
}

TEST_F(Fixture, shouldHighlightWhatTheMenuOfARightClickActsOn) {
  Build(3);
  Frame->View()->SelectRowRange(0, 1);
  for (int row : {2, 0}) {
    Frame->View()->RightClickRow(row);
    EXPECT_EQ(SelectedInView(), "A B") << "right click on row " << row;
    EXPECT_EQ(Frame->Record(), std::vector<int>({1, 2})) << "right click on row " << row;
  }
}

/// The frame over tiles.
struct TileSelectionFixture : SelectionFixture {
  ZULHUXTreeViewFrame *Tiles = new ZULHUXTreeViewFrame;
  ~TileSelectionFixture() override {
    Panel->Release();
    Panel = nullptr;
    Tiles->Release();
  }
  void BuildTiles() {
    Frame = new ZULSelectionTestFrm(Panel, &Scope.List, &Scope.Table);
    Frame->UseTiles(Tiles);
    Frame->Initialize();
    Frame->FillFrame();
  }
  std::string SelectedTiles() const {
    ZULListValZULBaseUnknown_var selection;
    Tiles->GetSelection(selection, ZULHUXSelectionAllLevels);
    std::string out;
    for (int i = 1; i <= Tiles->GetItemCount(); ++i)
      if (Tiles->IsItemSelected(i))
        out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
  }
};

TEST_F(TileSelectionFixture, shouldSelectTilesFromOutsideAndFromTheUser) {
  for (const char *name : {"A", "B", "C"})
    Scope.Add(name);
  BuildTiles();
  Frame->MakeRowSelected(Components({3, 1}));
  EXPECT_EQ(SelectedTiles(), "1 3");
  EXPECT_EQ(Frame->PendingTileSelections(), 2);
  EXPECT_EQ(Tiles->GetLastSelectionMode(), 3);
  EXPECT_EQ(Tiles->GetLastSelectionFlag(), 1);

  Tiles->SelectItem(2, true);
  Frame->UpdateSelectRowsList();
  EXPECT_EQ(Selected(), "C A B");
  EXPECT_EQ(Frame->PendingTileSelections(), 1);
}

TEST_F(TileSelectionFixture, shouldTellATileBehindItsInterfaceObject) {
  // Given tiles that reach the tile view as their interface objects, B modified
  for (const char *name : {"A", "B", "C"})
    Scope.Add(name);
  Scope.Objects[1]->ModificationStatus = 1;
  Frame = new ZULSelectionTestFrm(Panel, &Scope.List, &Scope.Table);
  Frame->TilesThroughInterface = true;
  Frame->UseTiles(Tiles);
  Frame->Initialize();
  Frame->FillFrame();

  // Then the selection from outside, the user's and the one by status all
  // find the tiles behind them
  Frame->MakeRowSelected(Components({3, 1}));
  EXPECT_EQ(SelectedTiles(), "1 3");
  Tiles->SelectItem(2, true);
  Frame->UpdateSelectRowsList();
  EXPECT_EQ(Selected(), "C A B");
  Frame->SelectRows(Scope.List);
  EXPECT_EQ(SelectedTiles(), "1 2 3");
  Frame->SelectAllAccordingStatus(1);
  EXPECT_EQ(SelectedTiles(), "2");
}

TEST_F(TileSelectionFixture, shouldSelectTilesByTheirFirstStatus) {
  struct {
    int Status;
    const char *Tiles;
  } Cases[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, ""}, {0, ""}};
  Scope.Add("Modified")->ModificationStatus = 1;
  Scope.Add("New")->New = 1;
  ZULFakeScopeObject *excluded = Scope.Add("ExcludedNew");
  excluded->ExclusionStatus = 1;
  excluded->New = 1;
  ZULFakeScopeObject *flagged = Scope.Add("FlaggedNew");
  flagged->Flagged = 1;
  flagged->New = 1;
  Scope.Add("Plain");
  BuildTiles();
  for (const auto &c : Cases) {
    Tiles->SelectItem(5);
    Frame->SelectAllAccordingStatus(c.Status);
    EXPECT_EQ(SelectedTiles(), c.Tiles) << "status " << c.Status;
  }
}

TEST_F(TileSelectionFixture, shouldSelectAllTilesWithoutTouchingTheRecord) {
  for (const char *name : {"A", "B"})
    Scope.Add(name);
  BuildTiles();
  Frame->SetRecord({2});
  Frame->SelectAllb();
  EXPECT_EQ(SelectedTiles(), "1 2");
  EXPECT_EQ(Frame->Record(), std::vector<int>({2}));
}

TEST_F(Fixture, shouldSelectARangeOfRowsAsOneUserSelection) {
  struct {
    const char *Desc;
    bool SortedDescending;
    int Anchor, Row;
    bool Extend;
    const char *Expected; ///< the objects of the record after the gesture
    int Events;           ///< row selections the frame heard from the gesture
  } Cases[] = {
      {"replaces the row selected before", false, 2, 4, false, "C D E", 1},
      {"either order, the same rows in row order", false, 4, 2, false, "C D E", 1},
      {"with control, added to what was selected", false, 2, 4, true, "A C D E", 1},
      {"clipped to the rows there are", false, -3, 99, false, "A B C D E F", 1},
      {"one row", false, 3, 3, false, "D", 1},
      {"beyond the last row: nothing", false, 7, 9, false, "A", 0},
      {"rows as shown after a sort", true, 0, 2, false, "F E D", 1},
  };
  Build(6);
  for (const auto &c : Cases) {
    Frame->Model()->Sort(ZULString("Name"), c.SortedDescending ? 1 : 0);
    Frame->View()->SelectRow(c.SortedDescending ? 5 : 0); // A
    const int before = Frame->HighlightCount;
    Frame->AvailabilityModes.clear();
    Frame->View()->SelectRowRange(c.Anchor, c.Row, c.Extend);
    EXPECT_EQ(Selected(), c.Expected) << c.Desc;
    EXPECT_EQ(Frame->HighlightCount - before, c.Events) << c.Desc;
    EXPECT_EQ(Frame->AvailabilityModes.size(), static_cast<size_t>(c.Events)) << c.Desc;
  }
}

TEST_F(Fixture, shouldTakeOneRowOutOfAWholeSelectionKeepingTheOthersInOrder) {
  Build(5);
  Frame->View()->SelectAllRows();
  ASSERT_EQ(Selected(), "A B C D E");
  Frame->View()->SelectRow(1, true);
  Frame->View()->SelectRow(3, true);
  EXPECT_EQ(Selected(), "A C E");
  Frame->View()->SelectRow(1, true);
  EXPECT_EQ(Selected(), "A C E B") << "a row added again comes last";
  Frame->RestoreSelectedRows();
  EXPECT_EQ(SelectedInView(), "A B C E");
}

TEST_F(Fixture, shouldKeepDesignatingTheSameObjectsThroughRefills) {
  struct {
    const char *Desc;
    std::initializer_list<int> Selected; ///< object indexes selected from outside
    std::initializer_list<int> Hidden;   ///< objects without a row at the refill
    bool SortDescending;                 ///< sorted by name, descending, before it
    const char *Record;                  ///< the objects the record designates after it
    const char *InView;                  ///< selected in the list once it is pushed back
  } Cases[] = {
      {"rows shifted up", {3, 4}, {1}, false, "C D", "C D"},
      {"an object losing its row", {2, 4}, {4}, false, "B ~D", "B"},
      {"rows shifted and one lost", {1, 5}, {1, 2}, false, "~A E", "E"},
      {"a sort in between", {2, 5}, {1}, true, "B E", "E B"},
      {"nothing left with a row", {2}, {2}, true, "~B", ""},
  };
  Build(5);
  for (const auto &c : Cases) {
    for (ZULFakeScopeObject *o : Scope.Objects)
      o->Displayed = 2;
    Frame->Model()->Sort(ZULString("Name"), c.SortDescending ? 1 : 0);
    Frame->Refill();
    Frame->MakeRowSelected(Components(c.Selected));
    for (int i : c.Hidden)
      Scope.Objects[static_cast<size_t>(i - 1)]->Displayed = 0;
    Frame->Refill();
    EXPECT_EQ(Selected(), c.Record) << c.Desc;
    Frame->RestoreSelectedRows();
    EXPECT_EQ(SelectedInView(), c.InView) << c.Desc;
  }
}

TEST_F(Fixture, shouldPushABigRecordBackWholeAndInRecordOrder) {
  // Given a record of more rows than one pass of the widget's add takes,
  // running up the list, with entries that designate nothing and a row twice
  const int rows = 5000;
  for (int k = 1; k <= rows; ++k)
    Scope.Add(("o" + std::to_string(k)).c_str());
  Start();
  std::vector<int> record;
  std::vector<std::string> expected;
  for (int r = rows; r >= 1; r -= 2) {
    record.push_back(r);
    expected.push_back("o" + std::to_string(r));
    if (r % 997 == 0)
      record.insert(record.end(), {rows + 1, 0, -(rows + 7)});
  }
  record.push_back(rows); // already selected: stays where it was first added
  Frame->SetRecord(record);

  // When it is pushed back into the list
  Frame->RestoreSelectedRows();

  // Then the list holds every row it designates, once, in record order
  ZULPLMListFrameView *view = Frame->View();
  std::vector<std::string> inView;
  for (const ZULBaseUnknown_var &item : view->ListController()->Selection().Items())
    inView.push_back(view->GetItemLabel(item, ZULString("Name")).Str());
  EXPECT_EQ(inView, expected);
}

TEST_F(Fixture, shouldGiveTheRecordBackAsItStandsAfterARefillThatLetTheListsSelectionGo) {
  // A host lets the list's selection go before a refill and gives the
  // record back after it; the refill gathers the nodes of the selected
  // rows as it makes them, which must never stand for a record they are
  // not.
  struct {
    const char *Desc;
    std::initializer_list<int> Selected; ///< object indexes selected from outside
    std::initializer_list<int> Hidden;   ///< objects without a row at the refill
    bool SortDescending;
    std::function<void()> Between; ///< run between the refill and the give-back
    const char *InOrder;           ///< the list's selection, in its own order
  } Cases[] = {
      {"in the list's order", {2, 3, 5}, {}, false, nullptr, "B C E"},
      {"sorted", {2, 5}, {}, true, nullptr, "B E"},
      {"an object losing its row", {2, 4}, {4}, false, nullptr, "B"},
      {"the record rewritten",
       {2, 3, 5},
       {},
       false,
       [&] {
         Frame->SetRecord({5, 1});
       },
       "E A"},
      {"the same rows, another order",
       {2, 3},
       {},
       false,
       [&] {
         Frame->SetRecord({3, 2});
       },
       "C B"},
      {"a row twice",
       {2, 3},
       {},
       false,
       [&] {
         Frame->SetRecord({2, 3, 3});
       },
       "B C"},
      {"the rows let go", {1, 2}, {}, false, [&] { Frame->Model()->RemoveAllNodes(); }, ""},
  };
  Build(5);
  ZULBasicViewController *controller = Frame->View()->ListController();
  for (const auto &c : Cases) {
    for (ZULFakeScopeObject *o : Scope.Objects)
      o->Displayed = 2;
    Frame->Model()->Sort(ZULString("Name"), c.SortDescending ? 1 : 0);
    Frame->Refill();
    Frame->MakeRowSelected(Components(c.Selected));
    for (int i : c.Hidden)
      Scope.Objects[static_cast<size_t>(i - 1)]->Displayed = 0;
    controller->ClearSelection();
    Frame->Refill();
    if (c.Between)
      c.Between();
    Frame->RestoreSelectedRows();
    std::string inOrder;
    for (const ZULBaseUnknown_var &item : controller->Selection().Items())
      inOrder +=
          (inOrder.empty() ? "" : " ") + Frame->View()->GetItemLabel(item, ZULString("Name")).Str();
    EXPECT_EQ(inOrder, c.InOrder) << c.Desc;
  }
}

TEST_F(Fixture, shouldKeepAnObjectWithoutRowSelectedWhenItGainsItsRowBack) {
  // Given D selected while it has no row
  Build(5);
  Scope.Objects[3]->Displayed = 0;
  Frame->Refill();
  Frame->MakeRowSelected(Components({4}));
  ASSERT_EQ(Frame->Record(), std::vector<int>({-4}));

  // When D gets its row back
  Scope.Objects[3]->Displayed = 2;
  Frame->Refill();

  // Then the entry stays as it was, and pushed back it selects D's row
  EXPECT_EQ(Frame->Record(), std::vector<int>({-4}));
  Frame->RestoreSelectedRows();
  EXPECT_EQ(SelectedInView(), "D");
}

TEST_F(TileSelectionFixture, shouldKeepDesignatingTheSameTilesThroughARefill) {
  for (const char *name : {"A", "B", "C", "D"})
    Scope.Add(name);
  BuildTiles();
  Frame->MakeRowSelected(Components({2, 4}));
  Scope.Objects[0]->Displayed = 0;
  Scope.Objects[1]->Displayed = 0;
  Frame->Refill();
  EXPECT_EQ(Selected(), "~B D");
  Frame->RestoreSelectedRows();
  EXPECT_EQ(SelectedTiles(), "2") << "D is the second tile now";
}

TEST_F(TileSelectionFixture, shouldAskTheTableAgainOnceItChangedSinceTheTilesWereMade) {
  for (const char *name : {"A", "B", "C"})
    Scope.Add(name);
  const auto number = [&](std::vector<int> indexes) {
    Scope.Table.Clear();
    for (size_t k = 0; k < indexes.size(); ++k)
      Scope.Table.Insert(Scope.Objects[k]->Component, indexes[k]);
  };
  // Given the objects renumbered in the table after the tiles were made: A
  // now stands for index 3, C for 1
  BuildTiles();
  number({3, 2, 1});
  // When the user clicks A's tile
  Tiles->SelectItem(1);
  Frame->UpdateSelectRowsList();
  // Then the record holds the row of the object the table names now
  EXPECT_EQ(Frame->Record(), std::vector<int>({3})) << "changed after the fill";

  // The same when the table changes while the tiles are being made
  number({1, 2, 3});
  Frame->AfterAddRow = [&](ZULIPLMListFrameObject *object) {
    if (object == Scope.Objects[2])
      number({3, 2, 1});
  };
  Frame->Refill();
  Tiles->SelectItem(1);
  Frame->UpdateSelectRowsList();
  EXPECT_EQ(Frame->Record(), std::vector<int>({3})) << "changed during the fill";
}

TEST_F(Fixture, shouldTakeAClickFromAShiftClicksListenerAsAGestureOfItsOwn) {
  // Given a derived frame whose preview clicks row E once
  Build(5);
  bool clicked = false;
  Frame->OnPreview = [&] {
    if (!clicked) {
      clicked = true;
      Frame->View()->SelectRow(4);
    }
  };

  // When rows A to C are shift-clicked
  Frame->View()->SelectRowRange(0, 2);

  // Then the click replaced the range: it was no part of it
  EXPECT_EQ(SelectedInView(), "E");
  EXPECT_EQ(Selected(), "E");
}

TEST_F(Fixture, shouldPushTheRecordBackOntoTheNodesTheHostsAddRowMade) {
  struct {
    const char *Desc;
    int ExtraFor;   ///< the object whose AddRow also adds the next object's node
    int NothingFor; ///< the object whose AddRow adds no node
    const char *InView;
  } Cases[] = {
      {"every row its own node", 0, 0, "B D E"},
      {"B's AddRow adds C's node as well", 2, 0, "B D E"},
      {"D's AddRow adds E's node as well", 4, 0, "B D E"},
      {"D's AddRow adds nothing", 0, 4, "B E"},
      {"C's AddRow adds D's node, D's adds nothing", 3, 4, "B D E"},
  };
  Build(5);
  for (const auto &c : Cases) {
    // Given a refill whose AddRow calls add one node, none or two
    Frame->AfterAddRow = [&](ZULIPLMListFrameObject *object) {
      const auto i =
          static_cast<int>(std::find(Scope.Objects.begin(), Scope.Objects.end(), object) -
                           Scope.Objects.begin() + 1);
      if (i == c.ExtraFor)
        Frame->Model()->AddObjectToSave(Scope.Objects[static_cast<size_t>(i)], "x",
                                        ZULPLMIconUnchanged, ZULString(), ZULUnicodeString(),
                                        ZULPLMIconNoLock, ZULString(), ZULString(),
                                        ZULUnicodeString(), ZULUnicodeString(), 0);
      // The next row's AddRow adds nothing when it is the one.
      Frame->AddRowsToWidget = i + 1 != c.NothingFor;
    };
    Frame->Refill();
    Frame->AfterAddRow = nullptr;
    Frame->AddRowsToWidget = true;

    // When B, D and E are selected and pushed back into the list
    Frame->MakeRowSelected(Components({2, 4, 5}));
    Frame->RestoreSelectedRows();

    // Then each has the node the model shows for it, wherever it was added
    EXPECT_EQ(SelectedInView(), c.InView) << c.Desc;
  }
}
