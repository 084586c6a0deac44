// Column widths: defaults, stored values, and writing them back on close.

#include "ZULFakeScopeObject.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMMngtSavePreferences.h"
#include "ZULScopedEnv.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

// Checks how a frame gets its eleven column widths, passes them with the titles to a list view or
// tile view, and writes them back on closing. Store puts a text into the repository file,
// WidthsRead lets a new frame read it, and StoredText reads the file again after a close. The
// tests share the fixture's scope and panel, while frames are local to a test and end before the
// panel is released. Slot 2 of a test frame's Repository and Key names the place of the widths.
struct ColumnsFixture : ::testing::Test {
  ZULTestSettings Settings;
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ~ColumnsFixture() override { Panel->Release(); }

  /// Stores `value` under Columns/`key` through a real repository file.
  void Store(const char *key, const char *value) {
    ZULSysPreferenceRepository *r = ZULSysPreferenceRepository::GetPreferenceRepository("Columns");
    // A failed ASSERT leaves only this helper. The calling test records the failure and goes on.
    ASSERT_NE(r, nullptr);
    ZULString text(value);
    ASSERT_EQ(r->WritePreference(key, &text), S_OK);
    ASSERT_EQ(r->SaveRepository(), S_OK);
    // Drops the repository object after saving, so that the next reader starts from the file and
    // not from this instance.
    ZULSysPreferenceRepository::Reset();
  }
  std::vector<int> WidthsRead(const char *key, const char *repository = "Columns") {
    ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
    frame.Repository[2] = repository;
    frame.Key[2] = key;
    frame.Initialize();
    // Copies the eleven widths while the local frame still exists. Initialize alone is enough to
    // read them; no list widgets and no fill are needed.
    return std::vector<int>(frame.ColumnWidths(), frame.ColumnWidths() + 11);
  }
  std::string StoredText(const char *key) {
    // Without this reset the text could come from the repository object still in memory and prove
    // nothing about the file. A missing repository or key gives an empty string.
    ZULSysPreferenceRepository::Reset();
    ZULSysPreferenceRepository *r = ZULSysPreferenceRepository::GetPreferenceRepository("Columns");
    ZULString text;
    if (r)
      r->ReadPreference(key, &text);
    return text.Str();
  }
};

// Widths are fields joined by "&", one per column index. In "10&&abc&-4&20" the fields 0 and 4 are
// usable and give 10 and 20; the empty, non-numeric and negative ones leave the defaults 3, 4 and
// 12, as do the columns past the last field.
TEST_F(ColumnsFixture, shouldReadStoredWidthsAndKeepDefaultsForBadFields) {
  struct {
    const char *Desc;
    // The key picks the set of defaults. Exactly "WidthColumn" gives the small ones, such as 4, 3,
    // 4, 12; other keys give the same numbers times 17, so 68, 51, 68, 204. Stored values are not
    // multiplied.
    const char *Key;
    const char *Stored; // null: nothing stored
    // A set variable, even an empty one, lowers the default of column 0 from 4 to 3, or from 68 to
    // 51 when scaled. Null leaves it unset.
    const char *RtxOut;
    std::vector<int> Expected;
  } Cases[] = {
      {"unscaled key, mixed fields", "WidthColumn", "10&&abc&-4&20",
       nullptr, {10, 3, 4, 12, 20, 5, 5, 3, 6, 5, 9}},
      {"scaled key, nothing stored", "Widths", nullptr, nullptr,
       {68, 51, 68, 204, 85, 85, 85, 51, 102, 85, 153}},
      {"scaled key, RTX out", "Widths", nullptr, "1",
       {51, 51, 68, 204, 85, 85, 85, 51, 102, 85, 153}},
      {"unscaled key, RTX out", "WidthColumn", nullptr, "",
       {3, 3, 4, 12, 5, 5, 5, 3, 6, 5, 9}},
      {"stored values are taken as they are", "Widths", "1&2", nullptr,
       {1, 2, 68, 204, 85, 85, 85, 51, 102, 85, 153}},
      {"extra fields ignored", "WidthColumn", "1&1&1&1&1&1&1&1&1&1&1&99&99",
       nullptr, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"too large for an int keeps the default", "WidthColumn", "99999999999&7",
       nullptr, {4, 7, 4, 12, 5, 5, 5, 3, 6, 5, 9}},
      {"zero keeps the default; leading blanks and trailing text as %d reads",
       "WidthColumn", "0& 8&9px", nullptr, {4, 8, 9, 12, 5, 5, 5, 3, 6, 5, 9}},
      {"letter case of the key matters", "widthcolumn", nullptr, nullptr,
       {68, 51, 68, 204, 85, 85, 85, 51, 102, 85, 153}},
  };
  for (const auto &c : Cases) {
    // Fresh settings for each case keep stored widths from leaking: the first case stores 10 under
    // WidthColumn, and the fourth expects the plain defaults under the same key.
    ZULTestSettings settings;
    ZULScopedEnv env("KWB_RTX_OUT", c.RtxOut);
    if (c.Stored)
      Store(c.Key, c.Stored);
    EXPECT_EQ(WidthsRead(c.Key), c.Expected) << c.Desc;
  }
}

TEST_F(ColumnsFixture, shouldUseDefaultsWithoutRepositoryOrKey) {
  // With either name empty nothing is read. An empty key is not "WidthColumn", so the second call
  // also gets the scaled defaults.
  EXPECT_EQ(WidthsRead("Widths", ""), (std::vector<int>{68, 51, 68, 204, 85, 85, 85, 51, 102, 85, 153}));
  EXPECT_EQ(WidthsRead("", "Columns"), (std::vector<int>{68, 51, 68, 204, 85, 85, 85, 51, 102, 85, 153}));
}

// On closing, shown columns take their width from the view and the others keep what was read.
// Columns 3 and 10 are shown; resizing Name, which is column 3, changes 13 to 300, and column 10
// comes back from the view as 20.
TEST_F(ColumnsFixture, shouldWriteTheViewsWidthsOfShownColumnsAndKeepTheOthers) {
  Scope.Add("A", 0, 2);
  Store("WidthColumn", "10&11&12&13&14&15&16&17&18&19&20");
  ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
  frame.Repository[2] = "Columns";
  frame.Key[2] = "WidthColumn";
  frame.Visible = {3, 10};
  frame.BuildList();
  frame.Initialize();
  // The view has no column model until the first fill, so the resize has to come after it.
  frame.FillFrame();
  frame.View()->ResizeColumn("Name", 300);
  frame.OnOK(nullptr, nullptr, nullptr);
  EXPECT_EQ(StoredText("WidthColumn"), "10&11&12&300&14&15&16&17&18&19&20");

  // Read back by a new frame: the round trip keeps every width.
  ZULTestListFrm again(Panel, &Scope.List, &Scope.Table);
  again.Repository[2] = "Columns";
  again.Key[2] = "WidthColumn";
  again.Initialize();
  EXPECT_EQ(again.ColumnWidths()[3], 300);
  EXPECT_EQ(again.ColumnWidths()[10], 20);
}

TEST_F(ColumnsFixture, shouldKeepTheWidthsReadWhenTheViewHasNoColumnsYet) {
  // Given stored widths and a list view that was never given its columns
  Store("WidthColumn", "10&11&12&13&14&15&16&17&18&19&20");
  ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
  frame.Repository[2] = "Columns";
  frame.Key[2] = "WidthColumn";
  frame.Visible = {3, 10};
  frame.BuildList();
  frame.Initialize();
  // Guards the premise: with a column model present, the widths would come from the view and the
  // case under test would not arise.
  ASSERT_EQ(frame.View()->GetColumnModel(), nullptr);
  // When the panel closes
  frame.OnOK(nullptr, nullptr, nullptr);
  // Then the shown columns keep the widths read, not the view's zeros
  EXPECT_EQ(StoredText("WidthColumn"), "10&11&12&13&14&15&16&17&18&19&20");
}

TEST_F(ColumnsFixture, shouldWriteNothingWithoutRepository) {
  ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
  frame.Key[2] = "WidthColumn";
  frame.Initialize();
  frame.OnOK(nullptr, nullptr, nullptr);
  // Checks for the file itself, because StoredText gives an empty string both for a missing file
  // and for an empty value.
  EXPECT_FALSE(std::filesystem::exists(Settings.FileOf("Columns")));
}

TEST_F(ColumnsFixture, shouldStoreTheTileColumnsEvenWithoutWidthKey) {
  // These values are static and outlive a frame. They are reset here so that the checks see this
  // frame's values, and again at the end so that later tests start clear.
  ZULPLMMngtSavePreferences::Reset();
  auto *tiles = new ZULHUXTreeViewFrame;
  {
    ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
    frame.Repository[2] = "Columns";
    frame.Visible = {3, 2, 0};
    frame.Extra = {8, 10};
    frame.UseTiles(tiles);
    frame.Initialize();
    frame.FillFrame();
    // Cancelling stores the tile columns as well; this is not reserved for OnOK.
    frame.OnCancel(nullptr, nullptr, nullptr);
  }
  // Value 6 holds the visible columns and value 7 the extra ones, as ids in the given order:
  // indexes 3, 2, 0 become Name, Lock, Severity.
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(6), "Name&Lock&Severity");
  EXPECT_EQ(ZULPLMMngtSavePreferences::GetStringValue(7), "Type&Comment");
  EXPECT_TRUE(std::filesystem::exists(Settings.FileOf("Columns"))) << "the repository is saved";
  EXPECT_EQ(StoredText(""), "");
  tiles->Release();
  ZULPLMMngtSavePreferences::Reset();
}

TEST_F(ColumnsFixture, shouldHandTitlesAndWidthsToTheListView) {
  Scope.Add("A", 0, 2);
  ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
  // The key is set without a repository: nothing can be read, but the key still selects the small
  // defaults, hence 12 for Name and 4 for Severity.
  frame.Key[2] = "WidthColumn";
  frame.Visible = {3, 0};
  frame.Titles = {"Object", "State"};
  frame.BuildList();
  frame.Initialize();
  frame.FillFrame();
  ZULColumnModel *columns = frame.View()->GetColumnModel();
  ASSERT_NE(columns, nullptr);
  ASSERT_EQ(columns->GetColumnCount(), 2);
  EXPECT_EQ(columns->GetColumn(0).Id.Str(), "Name");
  EXPECT_EQ(columns->GetColumn(0).Title.Str(), "Object");
  EXPECT_EQ(columns->GetColumn(0).Width, 12);
  EXPECT_EQ(columns->GetColumn(1).Id.Str(), "Severity");
  EXPECT_EQ(columns->GetColumn(1).Width, 4);
}

/// The columns a list view shows, as "id:title:width" joined by "|".
std::string shownColumns(ZULColumnModel *columns) {
  std::string out;
  // A null model gives an empty string, so a view without columns shows up as a failed comparison
  // and not as a crash.
  for (int k = 0; columns && k < columns->GetColumnCount(); ++k) {
    const auto &c = columns->GetColumn(k);
    out += (k ? "|" : "") + c.Id.Str() + ":" + c.Title.Str() + ":" + std::to_string(c.Width);
  }
  return out;
}

/// The columns a tile view shows, as "id:title" joined by "|".
std::string shownColumns(const ZULHUXTreeViewFrame &tiles) {
  ZULListValZULString ids, extra;
  ZULListValZULUnicodeString titles;
  tiles.GetColumns(ids, titles, extra);
  std::string out;
  // These lists count from 1, unlike the column model above. A column without a title prints "?",
  // which matches no expected text.
  for (int p = 1; p <= ids.Size(); ++p)
    out += (p > 1 ? "|" : "") + ids[p].Str() + ":" + (p <= titles.Size() ? titles[p].Str() : "?");
  return out;
}

TEST_F(ColumnsFixture, shouldShowEachColumnOnceAtItsFirstPlace) {
  struct {
    const char *Desc;
    // Valid indexes run from 0 to 10, so -1 and 11 are dropped. Dropping an entry does not shift
    // titles: in {-1, 3, 11, 4} Name stands at place 1 and Version at place 3, and they keep T1
    // and T3.
    std::vector<int> Visible;
    const char *ListView; // id:title:width per shown column
    const char *Tiles;    // id:title per shown column
  } Cases[] = {
      {"one column three times", {3, 3, 3}, "Name:T0:12", "Name:T0"},
      {"a repeat around another",
       {3, 5, 3},
       "Name:T0:12|MinorVersion:T1:5",
       "Name:T0|MinorVersion:T1"},
      {"a repeat after two", {3, 4, 3}, "Name:T0:12|Version:T1:5", "Name:T0|Version:T1"},
      {"the later title of a repeat is not used",
       {4, 3, 4, 0},
       "Version:T0:5|Name:T1:12|Severity:T3:4",
       "Version:T0|Name:T1|Severity:T3"},
      {"indexes that name no column",
       {-1, 3, 11, 4},
       "Name:T1:12|Version:T3:5",
       "Name:T1|Version:T3"},
      {"no repeat", {0, 10}, "Severity:T0:4|Comment:T1:9", "Severity:T0|Comment:T1"},
  };
  for (const auto &c : Cases) {
    std::vector<std::string> titles;
    // Each title carries its place in the list, which lets the expected strings show where a
    // column took its title from.
    for (size_t p = 0; p < c.Visible.size(); ++p)
      titles.push_back("T" + std::to_string(p));

    // Given a save command whose column list repeats columns
    ZULFakeScope scope;
    scope.Add("A", 0, 2);
    ZULTestListFrm frame(Panel, &scope.List, &scope.Table);
    frame.Key[2] = "WidthColumn";
    frame.Visible = c.Visible;
    frame.Titles = titles;
    frame.BuildList();
    frame.Initialize();

    // When the list is filled, the list view shows each column once
    frame.FillFrame();
    EXPECT_EQ(shownColumns(frame.View()->GetColumnModel()), c.ListView) << c.Desc;
    EXPECT_EQ(frame.View()->GetCellLabel(0, "Name").Str(), "A") << c.Desc;
    // And the save command's list is kept as it gave it
    std::vector<int> kept;
    // The repeats and the invalid indexes are left out in the view alone; the frame's own list
    // must still equal the input, entry for entry.
    for (int p = 1; p <= frame.VisibleColumns().Size(); ++p)
      kept.push_back(frame.VisibleColumns()[p]);
    EXPECT_EQ(kept, c.Visible) << c.Desc;

    // And so does a tile view
    auto *tiles = new ZULHUXTreeViewFrame;
    ZULTestListFrm tileFrame(Panel, &scope.List, &scope.Table);
    tileFrame.Visible = c.Visible;
    tileFrame.Titles = titles;
    tileFrame.UseTiles(tiles);
    tileFrame.Initialize();
    tileFrame.FillFrame();
    EXPECT_EQ(shownColumns(*tiles), c.Tiles) << c.Desc;
    tiles->Release();
  }
}

// Order 0 with an empty name turns the sort off and clears the column. No fill is run, so this
// covers the stored setting and not its effect on tiles.
TEST_F(ColumnsFixture, shouldKeepTheTileSortUntilTurnedOff) {
  ZULTestListFrm frame(Panel, &Scope.List, &Scope.Table);
  EXPECT_TRUE(frame.ReversedColumn().empty());
  frame.SetReversedColumn(1, "Name");
  EXPECT_EQ(frame.ReversedColumn().Str(), "Name");
  EXPECT_EQ(frame.ReversedOrder(), 1);
  frame.SetReversedColumn(0, ZULString());
  EXPECT_TRUE(frame.ReversedColumn().empty());
}

} // namespace
