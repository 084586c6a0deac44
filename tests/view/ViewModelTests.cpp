// The list view model: rows, placeholder, labels and icons per column,
// styles, row lookup, copies and references.

#include "ZULFakeScopeObject.h"
#include "ZULIListViewModel.h"
#include "ZULMetaClass.h"
#include "ZULModelChecker.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTIEDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the eleven identifiers that ZULPLMColumnId walks in the label test below, plus the two
// tooltip pseudo-columns, which have neither label nor icon. A loop over this array therefore also
// proves that the model answers a pseudo-column with an empty text.
const ZULString AllColumns[] = {ZULPLMColumnSeverity,
                                ZULPLMColumnModification,
                                ZULPLMColumnLock,
                                ZULPLMColumnName,
                                ZULPLMColumnVersion,
                                ZULPLMColumnMinorVersion,
                                ZULPLMColumnMaturity,
                                ZULPLMColumnGel,
                                ZULPLMColumnType,
                                ZULPLMColumnCollabSpace,
                                ZULPLMColumnComment,
                                ZULPLMColumnTooltip,
                                ZULPLMColumnModificationTooltip};

/// What the save command passes for one row, with distinct texts so that a
/// label read from the wrong member shows.
struct RowTexts {
  // Four of these members have a counterpart on the fake object or in another member, so a mix-up
  // shows. The lock label here is "lock label" against the object's "locked by me", and the
  // collaborative space is "row space" against "object space". The model labels Lock from the row
  // but CollabSpace from the object.
  ZULUnicodeString SeverityLabel = "severity label";
  ZULString SeverityIcon = ZULPLMIconModified;
  ZULString ModificationIcon = ZULPLMIconModifyObj;
  ZULUnicodeString LockLabel = "lock label";
  ZULString LockIcon = ZULPLMIconLockedByMe;
  ZULString VersionIcon = ZULPLMIconPLMEvolution;
  ZULString MinorVersionIcon = ZULPLMIconEvolution;
  ZULUnicodeString CollabSpace = "row space";
  // Two lines, because the Comment column shows only the text before the first line feed, here
  // "first line".
  ZULUnicodeString Comment = "first line\nsecond line";
  unsigned char ChildRow = 0;
};

// Passes the texts in the positional order AddObjectToSave expects. Several neighbours share a
// type, so two swapped arguments would still compile; keep the order when adding a member. The
// result is S_OK for a new row and also for a component that already has one, so callers that care
// must check the item count too.
long AddRow(ZULPLMListFrameViewModel &model, ZULIPLMListFrameObject *object,
            const RowTexts &texts = RowTexts()) {
  return model.AddObjectToSave(object, texts.SeverityLabel, texts.SeverityIcon,
                               texts.ModificationIcon, texts.LockLabel, texts.LockIcon,
                               texts.VersionIcon, texts.MinorVersionIcon, texts.CollabSpace,
                               texts.Comment, texts.ChildRow);
}

// Marks the row as a child but does not link the objects. A test that needs a real parent must
// also call ZULFakeScope::Adopt and add the child straight after its parent.
long AddChildRow(ZULPLMListFrameViewModel &model, ZULIPLMListFrameObject *object) {
  RowTexts texts;
  texts.ChildRow = 1;
  return AddRow(model, object, texts);
}

// Takes a row number counted from 1, while GetItems counts its first item from 0 and the returned
// list counts from 1 again: row 2 asks for one item from position 1 and reads items[1]. A row
// outside the model gives a null item rather than a failure, and so does the placeholder row.
ZULBaseUnknown_var Row(ZULPLMListFrameViewModel &model, int row) {
  ZULListValZULBaseUnknown_var items;
  model.GetItems(ZULBaseUnknown_var(), row - 1, 1, items);
  return items[1];
}

// Every label of a row in one text, so that one comparison shows every
// column.
std::string Labels(ZULPLMListFrameViewModel &model, const ZULBaseUnknown_var &item) {
  std::string text;
  for (const ZULString &column : AllColumns)
    text += column.Str() + "=" + model.GetLabel(item, column).Str() + "|";
  return text;
}

// Sets the texts that Scope.Add leaves unset; the name already came with Add. Version "A" and
// Revision "A.2" differ so that the single-revision option shows in the Version label.
void FillObject(ZULFakeScopeObject &o) {
  o.LockText = ZULUnicodeString("locked by me");
  o.Version = ZULUnicodeString("A");
  o.MinorVersion = ZULUnicodeString("2");
  o.Revision = ZULUnicodeString("A.2");
  o.Maturity = ZULUnicodeString("IN_WORK");
  o.TypeLabel = ZULUnicodeString("Physical Product");
  o.Gel = ZULUnicodeString("gel");
  o.CollabSpace = ZULUnicodeString("object space");
  o.IconName = ZULUnicodeString("I_Product");
}

class ViewModelTest : public ::testing::Test {
protected:
  // The save options are static state shared by the whole test program, so an option left active
  // would change the labels of later tests. The reference check comes here because models local to
  // the test body are already destroyed by then.
  void TearDown() override {
    ZULPLMMngtSaveOptions::Reset();
    EXPECT_TRUE(Scope.ReferencesBalanced()) << "the model takes no reference on objects";
  }
  // Keeps the objects for the whole test. Rows hold bare pointers to them, so the scope has to
  // outlive the models, which it does as a fixture member.
  ZULFakeScope Scope;
};

} // namespace

TEST_F(ViewModelTest, shouldShowOnePlaceholderRowUntilTheFirstObjectIsAdded) {
  // Given a fresh model named after the frame's catalog
  ZULPLMListFrameViewModel model(ZULPLMListFrmCatalog, &Scope.Table);
  // Declared after the model, so it is destroyed first and never outlives the model it checks. The
  // other tests keep the same order.
  ZULModelTester tester(model, "placeholder model");

  // Then it shows one null item whose only texts are the placeholder's
  ASSERT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 1);
  const ZULBaseUnknown_var item = Row(model, 1);
  EXPECT_FALSE(item);
  const ZULUnicodeString nothing = ZULMsgCatalog::BuildMessage(
      ZULPLMListFrmCatalog, "NothingToOperateOn", nullptr, 0, ZULUnicodeString());
  for (const ZULString &column : AllColumns) {
    const bool name = column == ZULPLMColumnName, severity = column == ZULPLMColumnSeverity;
    EXPECT_EQ(model.GetLabel(item, column).Str(), name ? nothing.Str() : "") << column.Str();
    EXPECT_EQ(model.GetIcon(item, column).Str(), severity ? "I_RMVWarning" : "") << column.Str();
  }
  // And a real node asked meanwhile is not looked at
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  // The second model supplies a valid node with the name "Bolt". The first model still answers
  // with its placeholder text, because in the placeholder state the item passed in plays no part.
  ZULPLMListFrameViewModel other(ZULPLMListFrmCatalog, &Scope.Table);
  AddRow(other, o);
  EXPECT_EQ(model.GetLabel(Row(other, 1), ZULPLMColumnName).Str(), nothing.Str());
  // And sorting it does nothing, not even a notification
  model.Sort(ZULPLMColumnName, 0);
  EXPECT_EQ(model.GetUpdateCount(), 0);
  EXPECT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 1);
  tester.Check("placeholder");
}

// Tells two empty states apart: a fresh model counts one null item, the placeholder, while a model
// emptied by RemoveAllNodes counts none and gives empty texts. The placeholder does not come back.
TEST_F(ViewModelTest, shouldStayEmptyWithoutPlaceholderAfterRemoveAllNodes) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "emptied model");
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  ASSERT_EQ(AddRow(model, o), S_OK);

  model.RemoveAllNodes();

  EXPECT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 0);
  EXPECT_EQ(model.GetLabel(ZULBaseUnknown_var(), ZULPLMColumnName).Str(), "");
  EXPECT_EQ(model.GetIcon(ZULBaseUnknown_var(), ZULPLMColumnSeverity).Str(), "");
  EXPECT_FALSE(model.RetrieveSaveNodeHandler(o));
  // The component is free again: the key map went with the rows
  EXPECT_EQ(AddRow(model, o), S_OK);
  EXPECT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 1);
  tester.Check("refilled");
}

// The null object has to be refused before the model leaves its placeholder state. Otherwise the
// list would be left with no row and no placeholder.
TEST_F(ViewModelTest, shouldNotLeaveThePlaceholderForANullObject) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model refusing a null object");

  EXPECT_EQ(AddRow(model, nullptr), E_FAIL);

  EXPECT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 1);
  EXPECT_EQ(model.GetIcon(ZULBaseUnknown_var(), ZULPLMColumnSeverity).Str(), "I_RMVWarning");
}

TEST_F(ViewModelTest, shouldAnswerItemRangesWithNullItemsOutsideTheRows) {
  // Given a two-row model
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "two-row model");
  AddRow(model, Scope.Add("first"));
  AddRow(model, Scope.Add("second"));
  // The null entry at index 0 makes the array index equal to the row number, and lets 0 stand for
  // a null item in the cases below.
  const ZULBaseUnknown_var rows[] = {ZULBaseUnknown_var(), Row(model, 1), Row(model, 2)};
  // Without this check two missing rows would compare equal to null items, and the range cases
  // would pass for nothing.
  ASSERT_TRUE(rows[1] && rows[2]);

  // Item k of a result is row First + k when that lies within 1 to 2, else null. For First 1 and
  // Count 3 that gives rows 2, 3 and 4, so {2, 0, 0}; for First -1 and Count 2 it gives 0 and 1,
  // so {0, 1}. The list has Count entries even past the end, and a count of zero or less gives an
  // empty list.
  struct {
    const char *Desc;
    int First, Count;
    std::vector<int> Expected; // row numbers, 0 for a null item
  } Cases[] = {
      {"all rows", 0, 2, {1, 2}},          {"second row only", 1, 1, {2}},
      {"past the end", 2, 3, {0, 0, 0}},   {"straddling the end", 1, 3, {2, 0, 0}},
      {"before the start", -1, 2, {0, 1}}, {"count 0", 0, 0, {}},
      {"negative count", 0, -2, {}},
  };
  for (const auto &c : Cases) {
    ZULListValZULBaseUnknown_var items;
    items.Append(rows[1]); // the output list is emptied first
    model.GetItems(ZULBaseUnknown_var(), c.First, c.Count, items);
    ASSERT_EQ(items.Size(), static_cast<int>(c.Expected.size())) << c.Desc;
    for (int k = 1; k <= items.Size(); ++k)
      EXPECT_EQ(items[k].get(), rows[c.Expected[k - 1]].get()) << c.Desc << ", item " << k;
  }
  tester.Check("two rows");
}

TEST_F(ViewModelTest, shouldKeepTheFirstRowOfAComponent) {
  // Given a row for an object
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model of one component");
  ZULFakeScopeObject *first = Scope.Add("first");
  ZULFakeScopeObject *second = Scope.Add("second");
  // Rows are keyed by component, not by object, so sharing the component is enough to make the
  // second object a duplicate.
  second->Component = first->Component;
  ASSERT_EQ(AddRow(model, first), S_OK);

  // When another object with the same component is added
  RowTexts texts;
  texts.SeverityLabel = "other label";
  const long result = AddRow(model, second, texts);

  // Then it succeeds without a second row, and the first row keeps its texts
  EXPECT_EQ(result, S_OK);
  ASSERT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 1);
  EXPECT_EQ(model.GetLabel(Row(model, 1), ZULPLMColumnSeverity).Str(), "severity label");
  EXPECT_EQ(model.GetLabel(Row(model, 1), ZULPLMColumnName).Str(), "first");
  tester.Check("duplicate component");
}

TEST_F(ViewModelTest, shouldLabelEachColumnFromItsSource) {
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  FillObject(*o);
  // With a null name even a child row stays empty: the three blanks are put in front of an
  // existing name only.
  ZULFakeScopeObject *bare = Scope.Add(nullptr); // every text null

  struct {
    const char *Desc;
    ZULFakeScopeObject *Object;
    unsigned char ChildRow;
    bool SingleRevision;
    std::string Expected;
  } Cases[] = {
      {"top-level row", o, 0, false,
       "Severity=severity label|Modification=|Lock=lock label|Name=Bolt|Version=A|"
       "MinorVersion=2|Maturity=IN_WORK|Gel=gel|Type=Physical Product|CollabSpace=object space|"
       "Comment=first line|"},
      {"child row", o, 1, false,
       "Severity=severity label|Modification=|Lock=lock label|Name=   Bolt|Version=A|"
       "MinorVersion=2|Maturity=IN_WORK|Gel=gel|Type=Physical Product|CollabSpace=object space|"
       "Comment=first line|"},
      {"single revision column", o, 0, true,
       "Severity=severity label|Modification=|Lock=lock label|Name=Bolt|Version=A.2|"
       "MinorVersion=2|Maturity=IN_WORK|Gel=gel|Type=Physical Product|CollabSpace=object space|"
       "Comment=first line|"},
      {"object without texts, child row: no prefix either", bare, 1, false,
       "Severity=severity label|Modification=|Lock=lock label|Name=|Version=|MinorVersion=|"
       "Maturity=|Gel=|Type=|CollabSpace=|Comment=first line|"},
  };
  for (const auto &c : Cases) {
    ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", c.SingleRevision);
    ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
    ZULModelTester tester(model, c.Desc);
    RowTexts texts;
    texts.ChildRow = c.ChildRow;
    ASSERT_EQ(AddRow(model, c.Object, texts), S_OK) << c.Desc;
    const ZULBaseUnknown_var item = Row(model, 1);

    // Builds the text from ZULPLMColumnId instead of AllColumns, so the comparison also fixes the
    // number of columns and their order. The pseudo-columns are not among them.
    std::string labels;
    for (int k = 0; k < ZULPLMColumnCount; ++k)
      labels += ZULPLMColumnId(k).Str() + "=" + model.GetLabel(item, ZULPLMColumnId(k)).Str() + "|";
    EXPECT_EQ(labels, c.Expected) << c.Desc;
    EXPECT_EQ(model.GetLabel(item, "severity").Str(), "") << c.Desc << ": not a column";
  }
}

TEST_F(ViewModelTest, shouldShowTheRowsIconsAndTheObjectsNameIcon) {
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  FillObject(*o);
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model with icons");
  AddRow(model, o);
  const ZULBaseUnknown_var item = Row(model, 1);

  struct {
    const char *Desc;
    ZULString Column;
    const char *Expected;
  } Cases[] = {
      {"severity", ZULPLMColumnSeverity, "I_WEDModified"},
      {"modification, which has no label", ZULPLMColumnModification, "I_ModifyObj"},
      {"lock", ZULPLMColumnLock, "I_PEDLockedByMe"},
      {"version", ZULPLMColumnVersion, "I_WEDPLMEvolution"},
      {"minor version", ZULPLMColumnMinorVersion, "I_Evolution"},
      {"name: the object's icon", ZULPLMColumnName, "I_Product"},
      {"maturity has none", ZULPLMColumnMaturity, ""},
      {"comment has none", ZULPLMColumnComment, ""},
      {"tooltip pseudo-column has none", ZULPLMColumnTooltip, ""},
      {"case differs: not a column", "SEVERITY", ""},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(model.GetIcon(item, c.Column).Str(), c.Expected) << c.Desc;

  // The name icon is read from the object at each call, not copied into the row when it is added.
  // Clearing it on the object therefore changes the answer for the same item, while the other
  // icons stay those given to AddRow.
  o->IconName.reset();
  EXPECT_EQ(model.GetIcon(item, ZULPLMColumnName).Str(), "") << "null icon name";
}

TEST_F(ViewModelTest, shouldGiveEmptyCellsForItemsThatAreNotNodes) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model asked about other items");
  AddRow(model, Scope.Add("Bolt"));
  // Adopt takes over the reference that the new object starts with, so the handle's destructor is
  // the one release it needs.
  ZULBaseUnknown_var notANode = ZULBaseUnknown_var::Adopt(new ZULFakeComponent());
  // A node without object shows nothing either.
  ZULBaseUnknown_var orphan = ZULBaseUnknown_var::Adopt(new ZULPLMListFrameViewNode(nullptr));
  // The node gets a label and an icon so that empty cells can only come from the missing object,
  // not from texts that were never set.
  static_cast<ZULPLMListFrameViewNode *>(orphan.get())->SetSeverityLabel("label");
  static_cast<ZULPLMListFrameViewNode *>(orphan.get())->SetSeverityIcon(ZULPLMIconNew);

  struct {
    const char *Desc;
    ZULBaseUnknown_var Item;
  } Cases[] = {{"null item", ZULBaseUnknown_var()},
               {"component that is not a node", notANode},
               {"node without object", orphan}};
  for (const auto &c : Cases) {
    for (const ZULString &column : AllColumns) {
      EXPECT_EQ(model.GetLabel(c.Item, column).Str(), "") << c.Desc << ", " << column.Str();
      EXPECT_EQ(model.GetIcon(c.Item, column).Str(), "") << c.Desc << ", " << column.Str();
    }
    // The style does not depend on the item, so even an item that shows nothing gets the value of
    // its column.
    EXPECT_EQ(model.GetStyle(c.Item, ZULPLMColumnSeverity), 512) << c.Desc;
    EXPECT_EQ(model.GetStyle(c.Item, ZULPLMColumnName), 256) << c.Desc;
  }
  EXPECT_EQ(model.GetNode(notANode), nullptr);
  EXPECT_EQ(model.GetNode(ZULBaseUnknown_var()), nullptr);
}

// The style follows from the column identifier alone: an exact match with Severity gives 512,
// anything else 256, whether or not the identifier is known. These are not the 40 and 4 that the
// tiles of ZULPLMUIListObject answer for the same column names.
TEST_F(ViewModelTest, shouldStyleTheSeverityColumnApart) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model of styles");
  AddRow(model, Scope.Add("Bolt"));
  struct {
    const char *Desc;
    ZULString Column;
    int Expected;
  } Cases[] = {{"severity", ZULPLMColumnSeverity, 512},
               {"name", ZULPLMColumnName, 256},
               {"modification", ZULPLMColumnModification, 256},
               {"comment", ZULPLMColumnComment, 256},
               {"unknown identifier", "Bogus", 256},
               {"severity in other letter case", "severity", 256},
               {"empty identifier", "", 256}};
  for (const auto &c : Cases) {
    EXPECT_EQ(model.GetStyle(Row(model, 1), c.Column), c.Expected) << c.Desc;
    EXPECT_EQ(model.GetStyle(ZULBaseUnknown_var(), c.Column), c.Expected) << c.Desc << ", null";
  }
}

// The call answers 0 and writes nothing, so a caller has to set the mask and both coordinates
// beforehand. The preset values differ from each other and from zero, so that a write or a swap
// would show.
TEST_F(ViewModelTest, shouldLeaveIconMaskOutputsUntouched) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model of icon masks");
  AddRow(model, Scope.Add("Bolt"));
  ZULUnicodeString mask("unchanged");
  int x = 7, y = 9;

  EXPECT_EQ(model.GetIconMask(Row(model, 1), 3, mask, x, y), 0);

  EXPECT_EQ(mask.Str(), "unchanged");
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

// Follows the update count through 0, 1, 1, 2 and 3: adding rows leaves it alone, UpdateModel and
// a real sort each raise it by one, and order -1 raises it only when there is an earlier sort to
// repeat. Code that adds rows must call UpdateModel itself for the views to notice.
TEST_F(ViewModelTest, shouldNotifyViewsOnlyWhenAskedOrSorted) {
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "notifying model");
  AddRow(model, Scope.Add("Bolt"));
  EXPECT_EQ(model.GetUpdateCount(), 0) << "adding a row notifies nobody";

  model.UpdateModel();
  EXPECT_EQ(model.GetUpdateCount(), 1);

  model.Sort(ZULPLMColumnName, -1);
  EXPECT_EQ(model.GetUpdateCount(), 1) << "no sort to repeat yet";
  model.Sort(ZULPLMColumnName, 1);
  EXPECT_EQ(model.GetUpdateCount(), 2);
  // The last sort survives a refill and is repeated by order -1.
  model.RemoveAllNodes();
  // The rows go in as Nut, then Washer, so finding Washer first afterwards proves that the
  // remembered descending sort by name was applied. It outlived RemoveAllNodes, which drops the
  // rows but not the last column and order.
  AddRow(model, Scope.Add("Nut"));
  AddRow(model, Scope.Add("Washer"));
  model.Sort(ZULString(), -1);
  EXPECT_EQ(model.GetUpdateCount(), 3);
  EXPECT_EQ(model.GetLabel(Row(model, 1), ZULPLMColumnName).Str(), "Washer") << "descending";
  EXPECT_EQ(model.GetLabel(Row(model, 2), ZULPLMColumnName).Str(), "Nut");
  tester.Check("re-sorted");
}

// Four parents with two children each make twelve rows. A sort may reorder the parents, but each
// child has to stay below its own.
TEST_F(ViewModelTest, shouldKeepChildRowsUnderTheirParentAfterASort) {
  // Given parents, each followed by its children, named against the order
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "parents and children");
  const char *parents[] = {"delta", "alpha", "charlie", "bravo"};
  for (const char *name : parents) {
    ZULFakeScopeObject *parent = Scope.Add(name);
    AddRow(model, parent);
    for (const char *childName : {"z-child", "a-child"}) {
      ZULFakeScopeObject *child = Scope.Add((std::string(name) + "/" + childName).c_str());
      // Both marks are set here: this links the two objects, and AddChildRow flags the row.
      ZULFakeScope::Adopt(parent, child);
      AddChildRow(model, child);
    }
  }
  tester.Check("filled");

  // Each sort starts from the result of the one before, fifteen in all, and order -1 repeats the
  // descending sort just done. Only Name gives differing labels; the other four columns read the
  // same on every row, so those passes test a sort in which all labels tie.
  for (const char *column : {"Name", "Modification", "Lock", "Version", "Severity"})
    for (int order : {0, 1, -1}) {
      model.Sort(column, order);
      tester.Check(
          (std::string("sorted by ") + column + ", order " + std::to_string(order)).c_str());
    }
}

// Runs the same lookups on a model with an identifier table and on one without, as a row can be
// found with or without table indexes. Both must answer null alike in the placeholder state, for a
// null object and for one never added, and must return the very node of row 1 for the listed
// object.
TEST_F(ViewModelTest, shouldFindNoRowForANullObjectOrAnObjectWithoutRow) {
  ZULPLMListFrameViewModel withTable("ZULPLMListFrm", &Scope.Table);
  ZULPLMListFrameViewModel withoutTable("ZULPLMListFrm", nullptr);
  ZULModelTester withTableTester(withTable, "with table");
  ZULModelTester withoutTableTester(withoutTable, "without table");
  ZULFakeScopeObject *listed = Scope.Add("listed");
  ZULFakeScopeObject *unlisted = Scope.Add("unlisted");
  for (ZULPLMListFrameViewModel *model : {&withTable, &withoutTable}) {
    EXPECT_FALSE(model->RetrieveSaveNodeHandler(listed)) << "placeholder model";
    AddRow(*model, listed);
    EXPECT_FALSE(model->RetrieveSaveNodeHandler(nullptr));
    EXPECT_FALSE(model->RetrieveSaveNodeHandler(unlisted));
    EXPECT_EQ(model->RetrieveSaveNodeHandler(listed).get(), Row(*model, 1).get());
  }
}

TEST_F(ViewModelTest, shouldNeverFindTheRowOfAnotherObject) {
  // Objects the identifier table does not know all share index 0; an index
  // may also be given to a second component. Neither may lead to another
  // object's row.
  ZULFakeScope outside; // its objects are not in Scope's table
  ZULFakeScopeObject *a = Scope.Add("a");
  ZULFakeScopeObject *x1 = outside.Add("x1");
  ZULFakeScopeObject *x2 = outside.Add("x2");
  ZULFakeScopeObject *b = Scope.Add("b");
  ZULFakeScopeObject *sharesIndex = outside.Add("shares a's index");
  // Objects of Scope are numbered from 1 in the order they were added, so a has index 1 and b has
  // index 2. This gives a second component index 1, and the insert below does the same with index
  // 2 for an object that never gets a row.
  Scope.Table.Insert(sharesIndex->GetComponent(), 1);
  ZULFakeScopeObject *noRow = outside.Add("shares b's index, no row");
  Scope.Table.Insert(noRow->GetComponent(), 2);
  ZULFakeScopeObject *noComponent = outside.Add("no component");
  noComponent->Component = nullptr;
  ZULFakeScopeObject *alsoNoComponent = outside.Add("no component either");
  alsoNoComponent->Component = nullptr;

  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "objects outside the table");
  // The first five rows carry the indexes 0, 1, 0, 1 and 2, so 0 and 1 each occur twice. An index
  // alone cannot settle which row belongs to an object; the component has to be compared as well.
  for (ZULFakeScopeObject *o : {x1, a, x2, sharesIndex, b, noComponent})
    ASSERT_EQ(AddRow(model, o), S_OK);
  // Components are keys: a second object without component gets no row.
  ASSERT_EQ(AddRow(model, alsoNoComponent), S_OK);
  // Seven objects were added, but the last two both have a null component, which counts as one
  // key, so there are six rows.
  ASSERT_EQ(model.GetItemCount(ZULBaseUnknown_var()), 6);

  // Goes from object to item to node and back to the object the node shows. GetNode hands over a
  // reference, which the adopting handle releases on return; the object pointer stays valid
  // because the scopes hold the objects, not the node. No row gives a null item, a null node and
  // so a null result.
  auto shows = [&](ZULFakeScopeObject *o) -> ZULIPLMListFrameObject * {
    ZULBaseUnknown_var held =
        ZULBaseUnknown_var::Adopt(model.GetNode(model.RetrieveSaveNodeHandler(o)));
    auto *node = static_cast<ZULPLMListFrameViewNode *>(held.get());
    return node ? node->GetListFrameObject() : nullptr;
  };
  // Holds before and after the sort: a lookup may come back empty, but it must not lead to another
  // object's row. The two objects without a row must find nothing at all.
  const auto check = [&](const char *when) {
    for (ZULFakeScopeObject *o : {a, x1, x2, sharesIndex, b, noComponent}) {
      ZULIPLMListFrameObject *found = shows(o);
      EXPECT_TRUE(found == o || found == nullptr) << when << ": " << o->Name->Str();
    }
    EXPECT_EQ(shows(noRow), nullptr) << when;
    EXPECT_EQ(shows(alsoNoComponent), nullptr) << when;
  };

  check("filled");
  // Stricter than the check above, and asked only before the sort: while the index list still
  // lines up with the rows, each object must find its own row and not merely avoid a wrong one.
  for (ZULFakeScopeObject *o : {a, x1, x2, sharesIndex, b, noComponent})
    EXPECT_EQ(shows(o), o) << "filled: every row is found: " << o->Name->Str();
  tester.Check("filled with objects outside the table");

  // A sort with a table rebuilds the index list from table indexes only,
  // so it no longer lines up with the rows.
  model.Sort(ZULPLMColumnName, 0);
  check("sorted");
  tester.Check("sorted with objects outside the table");
}

TEST_F(ViewModelTest, shouldFindRowsByComponentWithoutTable) {
  // Given a model without identifier table, sorted (its index list is then
  // empty) and refilled
  ZULPLMListFrameViewModel model("ZULPLMListFrm", nullptr);
  ZULModelTester tester(model, "without table");
  std::vector<ZULFakeScopeObject *> objects;
  for (const char *name : {"c", "a", "b"}) {
    objects.push_back(Scope.Add(name));
    AddRow(model, objects.back());
  }
  tester.Check("no table");
  model.Sort(ZULPLMColumnName, 0);
  tester.Check("no table, sorted");
  // The rows have moved from c, a, b and there are no table indexes to go by, so each object can
  // only be found by comparing components.
  for (ZULFakeScopeObject *o : objects) {
    ZULBaseUnknown_var held =
        ZULBaseUnknown_var::Adopt(model.GetNode(model.RetrieveSaveNodeHandler(o)));
    ASSERT_TRUE(held) << o->Name->Str();
    EXPECT_EQ(static_cast<ZULPLMListFrameViewNode *>(held.get())->GetListFrameObject(), o);
  }
}

TEST_F(ViewModelTest, shouldKeepACopyUsableOnceTheOriginalIsGone) {
  // Given a filled model and its copy
  ZULFakeScopeObject *a = Scope.Add("a");
  ZULFakeScopeObject *b = Scope.Add("b");
  // Created on the heap so that Release can end it in the middle of the test, while the copy lives
  // on.
  auto *original = new ZULPLMListFrameViewModel("ZULPLMListFrm", &Scope.Table);
  AddRow(*original, a);
  // Sorted before copying, so that there is a last sort for the copy to take along; with one row
  // the order itself does not change.
  original->Sort(ZULPLMColumnName, 1);
  ZULPLMListFrameViewModel copy(*original);
  ZULModelTester copyTester(copy, "copy");
  const std::string before = Labels(copy, Row(copy, 1));

  // When the original is emptied, refilled and destroyed
  original->RemoveAllNodes();
  // Refilling with b shows up shared state: if the copy used the original's rows or key map, it
  // would lose a or start to find b.
  AddRow(*original, b);
  original->Release();

  // Then the copy still shows, finds and refuses as before
  EXPECT_EQ(copy.GetItemCount(ZULBaseUnknown_var()), 1);
  EXPECT_EQ(Labels(copy, Row(copy, 1)), before);
  EXPECT_TRUE(copy.RetrieveSaveNodeHandler(a));
  EXPECT_FALSE(copy.RetrieveSaveNodeHandler(b));
  EXPECT_EQ(AddRow(copy, a), S_OK);
  EXPECT_EQ(copy.GetItemCount(ZULBaseUnknown_var()), 1) << "the copy's key map knows a";
  // And the last sort came along
  const int updates = copy.GetUpdateCount();
  // Order -1 notifies only when a sort is remembered, so the one extra update shows that the copy
  // has it.
  copy.Sort(ZULString(), -1);
  EXPECT_EQ(copy.GetUpdateCount(), updates + 1);
  copyTester.Check("copy");

  // Assignment copies as well, without sharing the key map
  ZULPLMListFrameViewModel assigned("other");
  ZULModelTester assignedTester(assigned, "assigned");
  assigned = copy;
  // Emptying the source frees a in its own key map only. The assigned model must still know a and
  // refuse a second row; with a shared map the next line would add one and the count would be 2.
  copy.RemoveAllNodes();
  EXPECT_EQ(AddRow(assigned, a), S_OK);
  EXPECT_EQ(assigned.GetItemCount(ZULBaseUnknown_var()), 1);
  assignedTester.Check("assigned");
}

// Counts the node's references step by step: 2 with the model's and the test's, 3 after GetNode, 2
// after its release, and 1 once the model is gone. The object stays at no AddRef throughout.
TEST_F(ViewModelTest, shouldBalanceNodeReferences) {
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &Scope.Table);
  AddRow(*model, o);
  ZULBaseUnknown_var item = Row(*model, 1);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetRefCount(), 2u) << "the model's and ours";

  // GetNode hands over one reference
  ZULPLMListFrameViewNode *node = model->GetNode(item);
  ASSERT_EQ(static_cast<ZULBaseUnknown *>(node), item.get());
  EXPECT_EQ(item->GetRefCount(), 3u);
  // GetNode's reference belongs to the caller. Without this release the count at the end would be
  // 2 instead of 1.
  node->Release();

  // The model's interface holds the model, not the rows
  {
    // The handle lives only in this block, so its reference on the model is given back at the
    // closing brace, and the count goes from 2 to 1.
    ZULIListViewModel_var tie(static_cast<ZULBaseUnknown *>(model));
    ASSERT_TRUE(tie);
    EXPECT_EQ(model->GetRefCount(), 2u);
  }
  EXPECT_EQ(model->GetRefCount(), 1u);

  model->Release();
  EXPECT_EQ(item->GetRefCount(), 1u) << "the model released its row";
  EXPECT_EQ(o->AddRefCalls, 0) << "a row holds no reference on its object";
}

// The two type markers differ only in letter case, "ZULNull" for the model and "ZULnull" for the
// node, and are compared exactly. Looking a class up by name must give the same meta object that
// the class itself returns, not an equal one.
TEST_F(ViewModelTest, shouldRegisterTheModelAndItsNodeWithTheObjectModeler) {
  struct {
    const char *Desc;
    const ZULMetaClass *Meta;
    const char *Name, *Base, *Marker;
  } Cases[] = {
      {"model", ZULPLMListFrameViewModel::MetaObject(), "ZULPLMListFrameViewModel",
       "ZULListViewModel", "ZULNull"},
      {"node", ZULPLMListFrameViewNode::MetaObject(), "ZULPLMListFrameViewNode", "ZULBaseUnknown",
       "ZULnull"},
  };
  for (const auto &c : Cases) {
    ASSERT_NE(c.Meta, nullptr) << c.Desc;
    EXPECT_STREQ(c.Meta->ClassName(), c.Name) << c.Desc;
    ASSERT_NE(c.Meta->GetBase(), nullptr) << c.Desc;
    EXPECT_STREQ(c.Meta->GetBase()->ClassName(), c.Base) << c.Desc;
    EXPECT_STREQ(c.Meta->TypeMarker(), c.Marker) << c.Desc;
    EXPECT_STREQ(c.Meta->Framework(), "PLMManagementServicesUI") << c.Desc;
    EXPECT_EQ(ZULMetaClass::Find(c.Name), c.Meta) << c.Desc;
  }
  EXPECT_EQ(ZULPLMListFrameViewModel::CreateItself(), nullptr);

  // The interface comes from the TIE registered for the class, and only
  // for a model.
  EXPECT_EQ(ZULTIEDictionary::Find("ZULPLMListFrameViewModel", "ZULIListViewModel"),
            &CreateTIEZULIListViewModelZULPLMListFrameViewModel);
  ZULBaseUnknown_var notAModel = ZULBaseUnknown_var::Adopt(new ZULFakeComponent());
  // The factory checks the class of what it is given and answers null for anything but a model, as
  // the tile's factory does.
  EXPECT_EQ(CreateTIEZULIListViewModelZULPLMListFrameViewModel(notAModel.get()), nullptr);
}

TEST_F(ViewModelTest, shouldSortThroughItsListInterface) {
  // The view sorts and reads the model through ZULIListViewModel only.
  ZULPLMListFrameViewModel model("ZULPLMListFrm", &Scope.Table);
  ZULModelTester tester(model, "model sorted through its interface");
  for (const char *name : {"b", "a"})
    AddRow(model, Scope.Add(name));
  // The handle takes a reference on a model that lives on the stack. Being declared later, it is
  // destroyed first and gives that reference back while the model still exists.
  ZULIListViewModel_var tie(static_cast<ZULBaseUnknown *>(&model));
  ASSERT_TRUE(tie);

  tie->Sort(ZULPLMColumnName, 0);

  // Read from the model itself, not through the interface, to show that the sort reached this very
  // object.
  EXPECT_EQ(model.GetUpdateCount(), 1);
  EXPECT_EQ(tie->GetItemCount(ZULBaseUnknown_var()), 2);
  tester.Check("sorted through the interface");
}
