// Reading the cells of the list: a table of a million rows is read cell by
// cell, twice when it is printed, so a read must cost no allocation.

#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostVisibleText.h"
#include "ZULListView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Counts what this program allocates while `counting` is on.
void *operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed))
    allocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too: a library's temporary buffer taken with one of them
// must not be given back to a delete that another allocator answers.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

/// A panel over a small scope, with a settings directory of its own.
struct CellReadFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-cell-read");
  void SetUp() override { setenv("ZUL_SETTINGS_DIR", Dir.c_str(), 1); }
  void TearDown() override {
    unsetenv("ZUL_SETTINGS_DIR");
    std::filesystem::remove_all(Dir);
  }
};

TEST_F(CellReadFixture, shouldReadEveryCellOfTheListWithoutAllocating) {
  // Given a panel over objects whose texts and icon names are short: the
  // model answers each text as a string of its own, which only a short text
  // fills without an allocation
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(
      R"({"objects": [
          {"id": "A", "type": 0, "name": "Bike", "version": "B", "modified": true,
           "lock": {"owner": "me", "text": "mine"}},
          {"id": "B", "type": 1, "name": "Wheel", "maturity": "IN_WORK", "new": true},
          {"id": "C", "type": 2, "name": "Frame", "comment": "one\ntwo", "deleted": true}]})",
      "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostSavePanel panel(*scope, false);
  ZULListView *view = panel.Command().GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetRowCount(), 3);
  const ZULColumnModel *columns = view->GetColumnModel();
  ASSERT_GT(columns->GetColumnCount(), 0);
  auto readAll = [&] {
    size_t bytes = 0;
    for (int r = 0; r < view->GetRowCount(); ++r)
      for (int c = 0; c < columns->GetColumnCount(); ++c) {
        const ZULString &id = columns->GetColumn(c).Id;
        bytes += static_cast<size_t>(view->GetCellLabel(r, id).GetLengthInByte());
        bytes += static_cast<size_t>(view->GetCellIcon(r, id).GetLengthInByte());
        ZULBaseUnknown_var item = view->GetRowItem(r);
        bytes += static_cast<size_t>(view->GetItemLabel(item, id).GetLengthInByte());
      }
    return bytes;
  };
  const size_t first = readAll(); // the view may make its room once
  ASSERT_GT(first, 0u);
  // When every cell is read again
  allocations = 0;
  counting = true;
  const size_t again = readAll();
  counting = false;
  // Then the same texts come back and nothing was allocated: no interface
  // object made per cell, no list per row
  EXPECT_EQ(again, first);
  EXPECT_EQ(allocations.load(), 0);
}

TEST_F(CellReadFixture, shouldWriteLongLabelsIntoTheReadersTextWithoutAllocating) {
  // Given objects whose names, type labels and comments are longer than any
  // string holds without an allocation, one of them shown under a prefix
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(
      R"({"objects": [
          {"id": "A", "type": 0, "name": "Rear wheel assembly, 28 inch, disc brake",
           "typeLabel": "Physical Product of the bicycle line", "modified": true,
           "comment": "Checked against the supplier's drawing of March\nsecond line",
           "children": ["B"]},
          {"id": "B", "type": 1, "name": "Spoke set of thirty-six, stainless steel",
           "typeLabel": "Product Instance of the wheel", "new": true, "parent": "A"}]})",
      "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostSavePanel panel(*scope, false);
  ZULListView *view = panel.Command().GetView();
  ASSERT_NE(view, nullptr);
  const ZULColumnModel *columns = view->GetColumnModel();
  ZULUnicodeString label;
  auto readAll = [&](std::string &texts) {
    for (int r = 0; r < view->GetRowCount(); ++r) {
      const ZULBaseUnknown_var item = view->GetRowItem(r);
      for (int c = 0; c < columns->GetColumnCount(); ++c) {
        view->ReadItemLabel(item, columns->GetColumn(c).Id, label);
        texts += label.Str();
        texts += '|';
      }
    }
  };
  // Each label is the one GetItemLabel answers
  std::string expected;
  for (int r = 0; r < view->GetRowCount(); ++r) {
    const ZULBaseUnknown_var item = view->GetRowItem(r);
    for (int c = 0; c < columns->GetColumnCount(); ++c)
      expected += view->GetItemLabel(item, columns->GetColumn(c).Id).Str() + '|';
  }
  std::string first;
  readAll(first); // the text grows to the longest label once
  EXPECT_EQ(first, expected);
  ASSERT_NE(first.find("Spoke set of thirty-six"), std::string::npos);

  // When every cell is read again into the same text
  std::string again;
  again.reserve(first.size());
  allocations = 0;
  counting = true;
  readAll(again);
  counting = false;

  // Then the same labels come back and nothing was allocated
  EXPECT_EQ(again, first);
  EXPECT_EQ(allocations.load(), 0);
}

/// Objects whose cells take every way a label or an icon is read: texts the
/// row keeps, the object's own, a name under a prefix, a revision, an icon
/// name longer than a string holds in place, a comment of two lines.
constexpr const char *EveryKindOfCell = R"({"objects": [
    {"id": "A", "type": 0, "name": "Rear wheel assembly, 28 inch, disc brake", "version": "B",
     "revision": "B.3", "modified": true, "icon": "I_PLMPhysicalProductWithALongName",
     "lock": {"owner": "me", "text": "mine"}, "comment": "Checked\nsecond line",
     "children": ["B"]},
    {"id": "B", "type": 1, "name": "Spoke", "maturity": "IN_WORK", "new": true, "parent": "A",
     "typeLabel": "Product Instance of the wheel \u00e9\u0001"},
    {"id": "C", "type": 2, "name": "Frame", "version": "A", "revision": "A.1",
     "lock": {"owner": "other", "text": "theirs"}, "deleted": true, "collabSpace": "Design"}]})";

TEST_F(CellReadFixture, shouldReadThroughTheCellReaderWhatTheViewShows) {
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(EveryKindOfCell, "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostSavePanel panel(*scope, false);
  ZULListView *view = panel.Command().GetView();
  ZULPLMListFrameViewModel *model = panel.Command().GetModel();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(model, nullptr);
  const ZULColumnModel *columns = view->GetColumnModel();
  std::vector<ZULString> ids;
  for (int c = 0; c < columns->GetColumnCount(); ++c)
    ids.push_back(columns->GetColumn(c).Id);
  // The pseudo-columns of the tooltips are read like any column
  ids.push_back(ZULPLMColumnTooltip);
  ids.push_back(ZULPLMColumnModificationTooltip);

  // The reader reads the option when it is made: one made after the option
  // changes shows the revision, as the view then does
  for (const bool singleRevision : {false, true}) {
    ZULPLMMngtSaveOptions::SetActive(ZULPLMSingleRevisionOption, singleRevision);
    const ZULPLMListFrameViewModel::CellReader reader(*model, ids);
    ASSERT_TRUE(reader.Usable());
    ZULUnicodeString scratch, expected;
    std::string shown, shownByRow, wanted;
    std::vector<std::string_view> labels(ids.size()), icons(ids.size());
    for (int r = 0; r < view->GetRowCount(); ++r) {
      const ZULBaseUnknown_var item = view->GetRowItem(r);
      // A whole row at once: the labels made up on the way (a prefixed
      // name, both tooltips) must all still hold once the row is read
      ASSERT_TRUE(reader.ReadRow(item.get(), labels.data(), icons.data()));
      for (size_t c = 0; c < ids.size(); ++c)
        shownByRow += std::string(labels[c]) + '[' + std::string(icons[c]) + "]|";
      for (size_t c = 0; c < ids.size(); ++c) {
        std::string_view label, icon;
        ASSERT_TRUE(reader.Read(item, c, scratch, label, icon));
        view->ReadItemLabel(item, ids[c], expected);
        shown += std::string(label) + '[' + std::string(icon) + "]|";
        wanted += expected.Str() + '[' + view->GetItemIcon(item, ids[c]).Str() + "]|";
      }
    }
    EXPECT_EQ(shown, wanted) << "single revision " << singleRevision;
    EXPECT_EQ(shownByRow, wanted) << "single revision " << singleRevision;
    EXPECT_NE(shown.find("I_PLMPhysicalProductWithALongName"), std::string::npos);
    EXPECT_EQ(shown.find("B.3") != std::string::npos, singleRevision);
  }
  ZULPLMMngtSaveOptions::SetActive(ZULPLMSingleRevisionOption, false);

  // An item that is not a row of the model is left to the view
  const ZULPLMListFrameViewModel::CellReader reader(*model, ids);
  ZULUnicodeString scratch;
  std::string_view label = "untouched", icon = "untouched";
  EXPECT_FALSE(reader.Read(ZULBaseUnknown_var(), 0, scratch, label, icon));
  EXPECT_EQ(label, "untouched");
  EXPECT_FALSE(reader.ReadRow(nullptr, &label, &icon));
  EXPECT_EQ(label, "untouched");
  EXPECT_EQ(icon, "untouched");
}

/// The table part of what Show printed: the lines from the one of the
/// titles to the last row.
std::vector<std::string> tableLines(const std::string &shown, int rows) {
  std::vector<std::string> lines;
  std::istringstream in(shown);
  bool inTable = false;
  for (std::string line; std::getline(in, line) && lines.size() < size_t(rows) + 2;) {
    inTable |= line.rfind("   | ", 0) == 0; // the gutter's empty title
    if (inTable)
      lines.push_back(line);
  }
  return lines;
}

TEST_F(CellReadFixture, shouldPadEveryColumnToItsWidestCellWhateverTheOrderOfTheRows) {
  // Given a scope whose widest cell of each column lies in the first or
  // the last object made, printed in fill order and sorted both ways, so
  // that the widest cells are on the first, the last and inner rows
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(EveryKindOfCell, "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostSavePanel panel(*scope, false);
  const std::vector<std::pair<const char *, int>> orders = {{"", 0}, {"Name", 0}, {"Name", 1}};
  std::vector<std::string> titles;
  for (const auto &[column, order] : orders) {
    if (*column) {
      ASSERT_EQ(panel.Sort(column, order), "");
    }
    std::ostringstream out;
    panel.Show(out);
    const int rows = panel.Command().GetView()->GetRowCount();
    const std::vector<std::string> lines = tableLines(out.str(), rows);
    ASSERT_EQ(lines.size(), size_t(rows) + 2) << out.str();
    // Then the columns are as wide in every order, each title line padded
    // to the widest cell of its column: every separator of every row
    // stands where the dashes of the second line break
    if (titles.empty())
      titles = {lines[0], lines[1]};
    EXPECT_EQ(lines[0], titles[0]) << column << order;
    EXPECT_EQ(lines[1], titles[1]) << column << order;
    // (in display columns: a letter of two bytes takes one)
    const auto separators = [](const std::string &line) {
      std::vector<size_t> at;
      for (size_t k = line.find(" | "); k != std::string::npos; k = line.find(" | ", k + 1))
        at.push_back(ZULHostDisplayWidth(std::string_view(line).substr(0, k)));
      return at;
    };
    const std::vector<size_t> breaks = separators(lines[1]);
    ASSERT_GT(breaks.size(), 3u);
    for (size_t r = 2; r < lines.size(); ++r)
      EXPECT_EQ(separators(lines[r]), breaks) << lines[r];
  }
}

TEST_F(CellReadFixture, shouldPrintEachRowsOwnTextWhereRowsShareTextsOrLabelsAreMadeUp) {
  // Given child rows whose names, made up under the prefix, are as long as
  // one another, between rows that share the scope's texts and own copies
  // of the same texts
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(
      R"({"objects": [
          {"id": "A", "type": 0, "name": "Wheel", "children": ["B", "C", "D"],
           "aggregatedChildren": true, "maturity": "FROZEN", "comment": "Trued"},
          {"id": "B", "type": 1, "name": "Spoke", "parent": "A", "maturity": "FROZEN"},
          {"id": "C", "type": 1, "name": "Rim01", "parent": "A", "comment": "Trued"},
          {"id": "D", "type": 1, "name": "Hub42", "parent": "A", "maturity": "FROZEN"},
          {"id": "E", "type": 0, "name": "Crank", "comment": "Trued"}]})",
      "scope.json", error);
  ASSERT_TRUE(scope) << error;
  scope->Find("E")->SetComment("Greased");
  scope->Find("D")->SetMaturity("IN_WORK");
  ZULHostSavePanel panel(*scope, false);
  ASSERT_EQ(panel.Select({1}), "");
  panel.Zoom(1);
  ASSERT_EQ(panel.SetPrintedColumns({"Name", "Maturity", "Comment"}), "");
  // When the table is printed
  std::ostringstream out;
  panel.Show(out);
  const int rows = panel.Command().GetView()->GetRowCount();
  const std::vector<std::string> lines = tableLines(out.str(), rows);
  ASSERT_EQ(lines.size(), size_t(rows) + 2) << out.str();
  // Then every row shows its own texts, whatever the row before it showed
  std::string table;
  for (size_t r = 2; r < lines.size(); ++r) {
    std::string line = lines[r];
    line.erase(line.find_last_not_of(' ') + 1);
    table += line + '\n';
  }
  for (const char *expected : {"|    Spoke ", "|    Rim01 ", "|    Hub42 ", "| IN_WORK ",
                               "| Greased", "| FROZEN "})
    EXPECT_NE(table.find(expected), std::string::npos) << expected << " in\n" << table;
  EXPECT_EQ(table.find("| Trued", table.find("Crank")), std::string::npos) << table;
}

TEST_F(CellReadFixture, shouldPrintEachRowsOwnIconBesideALabelTheRowsShare) {
  // Given rows that share the scope's one copy of a lock text, each with the
  // icon of its own lock owner, in an order where a shared text follows
  // another
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(
      R"({"objects": [
          {"id": "A", "type": 0, "lock": {"owner": "me", "text": "Held"}},
          {"id": "B", "type": 0, "lock": {"owner": "me", "text": "Kept"}},
          {"id": "C", "type": 0, "lock": {"owner": "other", "text": "Held"}},
          {"id": "D", "type": 0, "lock": {"owner": "other", "text": "Kept"}},
          {"id": "E", "type": 0, "lock": {"text": "Held"}}]})",
      "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostSavePanel panel(*scope, false);
  ASSERT_EQ(panel.SetPrintedColumns({"Lock"}), "");
  // When the table is printed
  std::ostringstream out;
  panel.Show(out);
  const std::vector<std::string> lines = tableLines(out.str(), 5);
  ASSERT_EQ(lines.size(), size_t(7)) << out.str();
  // Then each row shows its own text and icon
  const char *expected[] = {"   | Held [I_PEDLockedByMe]", "   | Kept [I_PEDLockedByMe]",
                            "   | Held [I_PEDLockedByOther]", "   | Kept [I_PEDLockedByOther]",
                            "   | Held [I_RMVEmpty]"};
  for (size_t r = 0; r < 5; ++r)
    EXPECT_EQ(lines[r + 2], expected[r]) << out.str();
}

} // namespace

TEST_F(CellReadFixture, shouldShowTheScopesSharedTextsAndKeepACopyOfAnObjectsOwn) {
  // Given two objects sharing the scope's lock text, space and comment, and
  // a third whose lock text and comment are its own copies, set after the
  // load: the rows may view the shared texts, never the object's own
  std::string error;
  auto scope = ZULHostSaveScope::LoadText(
      R"({"objects": [
          {"id": "A", "type": 0, "name": "Bike", "collabSpace": "Bicycle Design",
           "lock": {"owner": "other", "text": "Locked by anna"}, "comment": "Mass reduced"},
          {"id": "B", "type": 0, "name": "Frame", "collabSpace": "Bicycle Design",
           "lock": {"owner": "other", "text": "Locked by anna"}, "comment": "Mass reduced"},
          {"id": "C", "type": 0, "name": "Fork", "collabSpace": "Bicycle Design"}]})",
      "scope.json", error);
  ASSERT_TRUE(scope) << error;
  ZULHostScopeObject *own = scope->Find("C");
  own->SetLockText("Locked by the workshop");
  own->SetComment("Painted twice");
  // When the panel fills its rows
  ZULHostSavePanel panel(*scope, false);
  ZULPLMListFrameViewModel *model = panel.Command().GetModel();
  ASSERT_NE(model, nullptr);
  auto cells = [&](const char *id) {
    const ZULBaseUnknown_var item = model->RetrieveSaveNodeHandler(scope->Find(id));
    return model->GetLabel(item, ZULPLMColumnLock).Str() + "|" +
           model->GetLabel(item, ZULPLMColumnComment).Str();
  };
  // Then every row shows its texts
  for (const char *id : {"A", "B"})
    EXPECT_EQ(cells(id), "Locked by anna|Mass reduced") << id;
  EXPECT_EQ(cells("C"), "Locked by the workshop|Painted twice");
  // and a change of an object's own texts shows once the list is refilled,
  // not before: the row kept copies of them
  own->SetLockText("Locked by the paint shop");
  own->SetComment("Painted three times");
  EXPECT_EQ(cells("C"), "Locked by the workshop|Painted twice");
  panel.Refresh();
  EXPECT_EQ(cells("C"), "Locked by the paint shop|Painted three times");
}
