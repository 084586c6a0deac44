#include "ZULPLMUIListObject.h"

#include "ZULFakeScopeObject.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULIHUXBaseUI.h"
#include "ZULMetaClass.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTIEDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ReleaseRef {
  void operator()(ZULBaseUnknown *p) const { p->Release(); }
};
using TileRef = std::unique_ptr<ZULPLMUIListObject, ReleaseRef>;

TileRef MakeTile(ZULIPLMListFrameObject *object = nullptr) {
  return TileRef(new ZULPLMUIListObject(object));
}

std::string Label(ZULPLMUIListObject &tile, const char *column) {
  ZULUnicodeString text("stale");
  EXPECT_EQ(tile.GetLabel(column, text), S_OK) << column;
  return text.Str();
}

std::string Icon(ZULPLMUIListObject &tile, const char *column) {
  ZULUnicodeString icon("stale");
  EXPECT_EQ(tile.GetIcon(column, icon), S_OK) << column;
  return icon.Str();
}

std::string Tooltip(ZULPLMUIListObject &tile) {
  ZULUnicodeString text("stale");
  EXPECT_EQ(tile.GetTooltip(text), S_OK);
  return text.Str();
}

/// The title of a column exactly as the catalog gives it.
std::string Title(const char *column) {
  return ZULMsgCatalog::BuildMessage("ZULPLMListFrm", column, nullptr, 0, ZULUnicodeString(column))
      .Str();
}

std::string Line(const char *column, const char *value) { return Title(column) + ": " + value; }

std::string Joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

const char *const AllColumns[] = {
    "Severity",     "Modification", "Lock",     "Name", "Version",
    "MinorVersion", "Maturity",     "Gel",      "Type", "CollabSpace",
    "Comment",      "Tooltip",      "severity", "",     "NoSuchColumn"};

class UIListObjectTest : public ::testing::Test {
protected:
  void TearDown() override {
    ZULPLMMngtSaveOptions::Reset();
    EXPECT_TRUE(Scope.ReferencesBalanced());
  }

  /// An object whose every text is set, and a tile whose every text is set.
  ZULFakeScopeObject *FullObject() {
    ZULFakeScopeObject *o = Scope.Add("Bolt");
    o->LockText = ZULUnicodeString("locked by ann");
    o->Version = ZULUnicodeString("B");
    o->Revision = ZULUnicodeString("B.2");
    o->MinorVersion = ZULUnicodeString("3");
    o->Maturity = ZULUnicodeString("In Work");
    o->TypeLabel = ZULUnicodeString("Physical Product");
    o->CollabSpace = ZULUnicodeString("Common Space");
    o->Gel = ZULUnicodeString("gel text");
    o->IconName = ZULUnicodeString("I_Product");
    return o;
  }
  static void FillTile(ZULPLMUIListObject &tile) {
    tile.SetNumber("7");
    tile.SetLockInfo("ann", "I_PEDLockedByMe");
    tile.SetComment("first line\nsecond line");
    tile.SetCollaborativeSpace("Tile Space");
    tile.SetSeverityIcon("I_WEDModified");
    tile.SetModifIcon("I_ModifyObj");
    tile.SetVersionIcon("I_WEDPLMEvolution");
    tile.SetMinorVersionIcon("I_Evolution");
  }

  ZULFakeScope Scope;
};

TEST_F(UIListObjectTest, shouldLabelEachColumnFromItsSource) {
  // Given a tile with every text set, over an object with every text set
  TileRef tile = MakeTile(FullObject());
  FillTile(*tile);

  struct {
    const char *Desc;
    const char *Column;
    bool SingleRevision;
    const char *Expected;
  } Cases[] = {
      {"severity shows the row number", "Severity", false, "7"},
      {"lock shows the tile's owner, not the object's text", "Lock", false, "ann"},
      {"name comes from the object", "Name", false, "Bolt"},
      {"version comes from the object", "Version", false, "B"},
      {"single revision shows the revision instead", "Version", true, "B.2"},
      {"minor version", "MinorVersion", false, "3"},
      {"single revision leaves the minor version alone", "MinorVersion", true, "3"},
      {"maturity", "Maturity", false, "In Work"},
      {"type", "Type", false, "Physical Product"},
      {"comment shows its first line only", "Comment", false, "first line"},
      {"collab space is the tile's, not the object's", "CollabSpace", false, "Tile Space"},
      {"gel", "Gel", false, "gel text"},
      {"modification has no label", "Modification", false, ""},
      {"a pseudo-column has no label", "Tooltip", false, ""},
      {"identifiers compare case-sensitively", "severity", false, ""},
      {"an unknown column has no label", "NoSuchColumn", false, ""},
  };
  for (const auto &c : Cases) {
    // When the label is asked under the save option of the case
    ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", c.SingleRevision);
    // Then it comes from the source of the column
    EXPECT_EQ(Label(*tile, c.Column), c.Expected) << c.Desc;
  }
}

TEST_F(UIListObjectTest, shouldLeaveEveryLabelAndIconEmptyWhenItsSourceIsNull) {
  // Given an object without any text, and a tile with nothing set
  ZULFakeScopeObject *object = Scope.Add(nullptr);
  TileRef tile = MakeTile(object);
  for (bool singleRevision : {false, true}) {
    ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", singleRevision);
    for (const char *column : AllColumns) {
      // Then every column reads as empty, the stale out argument replaced
      EXPECT_EQ(Label(*tile, column), "") << column << " single revision " << singleRevision;
      EXPECT_EQ(Icon(*tile, column), "") << column;
    }
  }
  EXPECT_EQ(Tooltip(*tile), "");
}

TEST_F(UIListObjectTest, shouldAnswerTheIconOfEachColumnFromItsSource) {
  // Given a tile with every icon set, over an object with an icon name
  TileRef tile = MakeTile(FullObject());
  FillTile(*tile);

  struct {
    const char *Desc;
    const char *Column;
    const char *Expected;
  } Cases[] = {
      {"severity icon", "Severity", "I_WEDModified"},
      {"lock icon", "Lock", "I_PEDLockedByMe"},
      {"modification icon", "Modification", "I_ModifyObj"},
      {"version icon", "Version", "I_WEDPLMEvolution"},
      {"minor-version icon", "MinorVersion", "I_Evolution"},
      {"name shows the object's own icon", "Name", "I_Product"},
      {"maturity has no icon", "Maturity", ""},
      {"comment has no icon", "Comment", ""},
      {"identifiers compare case-sensitively", "severity", ""},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(Icon(*tile, c.Column), c.Expected) << c.Desc;
}

TEST_F(UIListObjectTest, shouldStyleOnlyTheExactSeverityColumnAsBadge) {
  ZULFakeScopeObject *object = FullObject();
  struct {
    const char *Desc;
    ZULIPLMListFrameObject *Object;
    const char *Column;
    unsigned long Expected;
  } Cases[] = {
      {"severity", object, "Severity", 40},
      {"severity of the placeholder", nullptr, "Severity", 40},
      {"another letter case", object, "severity", 4},
      {"a trailing blank", object, "Severity ", 4},
      {"name", object, "Name", 4},
      {"an empty identifier", object, "", 4},
      {"an unknown column of the placeholder", nullptr, "NoSuchColumn", 4},
  };
  for (const auto &c : Cases) {
    TileRef tile = MakeTile(c.Object);
    unsigned long style = 12345;
    EXPECT_EQ(tile->GetStyle(c.Column, style), S_OK) << c.Desc;
    EXPECT_EQ(style, c.Expected) << c.Desc;
  }
  EXPECT_EQ(ZULHUXStyleBadge, 40u);
  EXPECT_EQ(ZULHUXStyleText, 4u);
}

TEST_F(UIListObjectTest, shouldShowThePlaceholderAsNothingToSave) {
  // Given the tile of an empty list, even with texts set on it
  TileRef tile = MakeTile();
  FillTile(*tile);
  tile->SetTab();

  // Then only its name and its severity icon show anything
  const std::string nothing =
      ZULMsgCatalog::BuildMessage("ZULPLMListFrm", "NothingToOperateOn", nullptr, 0, "").Str();
  ASSERT_FALSE(nothing.empty()) << "the shipped catalog names the empty list";
  for (const char *column : AllColumns) {
    const std::string id = column;
    EXPECT_EQ(Label(*tile, column), id == "Name" ? nothing : "") << column;
    EXPECT_EQ(Icon(*tile, column), id == "Severity" ? "I_RMVWarning" : "") << column;
  }
  EXPECT_EQ(Tooltip(*tile), "");
  EXPECT_EQ(tile->GetObject(), nullptr);
}

TEST_F(UIListObjectTest, shouldSelectTooltipLinesBySaveOptions) {
  // Given an object with every text, and a tile with a two-line comment
  TileRef tile = MakeTile(FullObject());
  FillTile(*tile);
  const std::vector<std::string> head = {Line("Name", "Bolt")};
  const std::vector<std::string> middle = {Line("Lock", "locked by ann"), Line("Version", "B"),
                                           Line("MinorVersion", "3"), Line("Maturity", "In Work")};
  const std::vector<std::string> tail = {Line("Type", "Physical Product"),
                                         Line("CollabSpace", "Common Space"),
                                         Line("Comment", "first line\nsecond line")};
  auto all = [&](bool withMiddle) {
    std::vector<std::string> lines = head;
    if (withMiddle)
      lines.insert(lines.end(), middle.begin(), middle.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    return Joined(lines);
  };

  struct {
    const char *Desc;
    bool ImmersiveKQ, NewImmersiveKQ, SingleRevision;
    bool WithLockAndVersions;
  } Cases[] = {
      {"no option: every line", false, false, false, true},
      {"immersive save for KQ drops lock, versions and maturity", true, false, false, false},
      {"new immersive save for KQ drops them too", false, true, false, false},
      {"both KQ options", true, true, false, false},
      {"single revision still shows the version, not the revision", false, false, true, true},
  };
  for (const auto &c : Cases) {
    // When the tooltip is built under the options of the case
    ZULPLMMngtSaveOptions::Reset();
    ZULPLMMngtSaveOptions::SetActive("PLM_ImmersiveSaveForKQ", c.ImmersiveKQ);
    ZULPLMMngtSaveOptions::SetActive("PLM_NewImmersiveSaveForKQ", c.NewImmersiveKQ);
    ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", c.SingleRevision);
    // Then it holds the lines of the case, in order, with localized titles
    EXPECT_EQ(Tooltip(*tile), all(c.WithLockAndVersions)) << c.Desc;
  }
}

TEST_F(UIListObjectTest, shouldLeaveOutTooltipLinesWithoutValue) {
  struct {
    const char *Desc;
    const char *Name;
    const char *Version;
    const char *Comment; ///< null: never set
    std::string Expected;
  } Cases[] = {
      {"no name: the first line still starts with a line feed", nullptr, "B", nullptr,
       "\n" + Line("Version", "B")},
      {"an empty name still gives the name line", "", nullptr, nullptr, Line("Name", "")},
      {"an empty version is left out", "Bolt", "", nullptr, Line("Name", "Bolt")},
      {"an empty comment is left out", "Bolt", nullptr, "", Line("Name", "Bolt")},
      {"no name and nothing else: empty", nullptr, nullptr, nullptr, ""},
  };
  for (const auto &c : Cases) {
    // Given an object with only the texts of the case, and a tile whose own
    // lock owner must not reach the tooltip
    ZULFakeScopeObject *object = Scope.Add(c.Name);
    if (c.Version)
      object->Version = ZULUnicodeString(c.Version);
    TileRef tile = MakeTile(object);
    tile->SetLockInfo("tile owner", "I_PEDLockedByOther");
    if (c.Comment)
      tile->SetComment(c.Comment);
    // Then the tooltip holds only the lines with a value
    EXPECT_EQ(Tooltip(*tile), c.Expected) << c.Desc;
  }
}

TEST_F(UIListObjectTest, shouldKeepTheFirstLineOfTheCommentAsShortComment) {
  struct {
    const char *Desc;
    const char *Comment;
    const char *Short;
  } Cases[] = {
      {"two lines", "first\nsecond", "first"},
      {"one line stays whole", "only line", "only line"},
      {"a leading line feed gives an empty short comment", "\nrest", ""},
      {"cut at the first of several line feeds", "a\n\nb\nc", "a"},
      {"an empty comment", "", ""},
      {"no length limit", "a very long comment that goes on and on and on and on and on",
       "a very long comment that goes on and on and on and on and on"},
  };
  ZULFakeScopeObject *object = Scope.Add("Bolt");
  for (const auto &c : Cases) {
    // Given a tile given the comment of the case
    TileRef tile = MakeTile(object);
    tile->SetComment(c.Comment);
    // Then the whole comment is kept, and its first line shows in the column
    ASSERT_NE(tile->GetComment(), nullptr) << c.Desc;
    ASSERT_NE(tile->GetShortComment(), nullptr) << c.Desc;
    EXPECT_EQ(tile->GetComment()->Str(), c.Comment) << c.Desc;
    EXPECT_EQ(tile->GetShortComment()->Str(), c.Short) << c.Desc;
    EXPECT_EQ(Label(*tile, "Comment"), c.Short) << c.Desc;
  }
}

TEST_F(UIListObjectTest, shouldReplaceCopiesAndSurviveBeingGivenItsOwnText) {
  // Given a tile whose texts were set once
  TileRef tile = MakeTile(Scope.Add("Bolt"));
  EXPECT_EQ(tile->GetNumber(), nullptr) << "never set reads as null";
  EXPECT_EQ(tile->GetLockIcon(), nullptr);
  ZULUnicodeString source("one\ntwo");
  tile->SetComment(source);
  tile->SetNumber("1");
  source = ZULUnicodeString("changed");

  // When each setter is given the tile's own current text
  tile->SetComment(*tile->GetComment());
  tile->SetNumber(*tile->GetNumber());
  tile->SetLockInfo(*tile->GetNumber(), ZULString("I_RMVEmpty"));
  tile->SetLockInfo(*tile->GetLockOwner(), *tile->GetLockIcon());

  // Then the copies are intact and independent of the caller's text
  EXPECT_EQ(tile->GetComment()->Str(), "one\ntwo");
  EXPECT_EQ(tile->GetShortComment()->Str(), "one");
  EXPECT_EQ(tile->GetNumber()->Str(), "1");
  EXPECT_EQ(tile->GetLockOwner()->Str(), "1");
  EXPECT_EQ(tile->GetLockIcon()->Str(), "I_RMVEmpty");

  // And a second comment replaces both copies
  tile->SetComment("later");
  EXPECT_EQ(Label(*tile, "Comment"), "later");
  EXPECT_EQ(tile->GetComment()->Str(), "later");
}

TEST_F(UIListObjectTest, shouldIndentTheNameAfterSetTab) {
  struct {
    const char *Desc;
    const char *Name;
    bool Tab;
    const char *Expected;
  } Cases[] = {
      {"no tab", "Bolt", false, "Bolt"},
      {"tab: three blanks in front", "Bolt", true, "   Bolt"},
      {"tab twice still indents once", "Bolt", true, "   Bolt"},
      {"tab without a name: empty, no blanks", nullptr, true, ""},
  };
  for (const auto &c : Cases) {
    TileRef tile = MakeTile(Scope.Add(c.Name));
    if (c.Tab) {
      tile->SetTab();
      tile->SetTab();
    }
    EXPECT_EQ(Label(*tile, "Name"), c.Expected) << c.Desc;
  }
}

TEST_F(UIListObjectTest, shouldLabelCollabSpaceWithoutAComment) {
  TileRef tile = MakeTile(Scope.Add("Bolt"));
  tile->SetCollaborativeSpace("Team Space");
  EXPECT_EQ(Label(*tile, "CollabSpace"), "Team Space");
  EXPECT_EQ(Label(*tile, "Comment"), "");
  EXPECT_EQ(tile->GetShortComment(), nullptr);
}

TEST_F(UIListObjectTest, shouldKeepTheComponentTakenAtConstructionWithoutAReference) {
  // Given an object whose component changes after the tile was made
  ZULFakeScopeObject *object = Scope.Add("Bolt");
  ZULBaseUnknown *component = object->GetComponent();
  TileRef tile = MakeTile(object);
  object->Component = nullptr;

  // Then the tile still answers the first component, and took no reference
  EXPECT_EQ(tile->GetObject(), component);
  EXPECT_EQ(object->AddRefCalls, 0);
  EXPECT_EQ(component->GetRefCount(), 1u);
  object->Component = component;
}

TEST_F(UIListObjectTest, shouldAnswerThroughTheImmersiveItemInterface) {
  // Given a tile and its ZULIHUXBaseUI, obtained by QueryInterface
  ZULFakeScopeObject *object = FullObject();
  TileRef tile = MakeTile(object);
  FillTile(*tile);
  void *out = nullptr;
  ASSERT_EQ(tile->QueryInterface(ZULIHUXBaseUI::IID(), &out), S_OK);
  auto *ui = static_cast<ZULIHUXBaseUI *>(out);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(tile->GetRefCount(), 2u) << "the interface holds the tile";
  EXPECT_NE(dynamic_cast<TIEZULIHUXBaseUIZULPLMUIListObject *>(ui), nullptr);
  EXPECT_EQ(ui->GetImpl(), tile.get());
  EXPECT_STREQ(ui->IsA(), "ZULPLMUIListObject");

  // Then the interface answers what the tile answers
  for (const char *column : AllColumns) {
    ZULUnicodeString label, icon;
    unsigned long style = 0;
    EXPECT_EQ(ui->GetLabel(column, label), S_OK) << column;
    EXPECT_EQ(label.Str(), Label(*tile, column)) << column;
    EXPECT_EQ(ui->GetIcon(column, icon), S_OK) << column;
    EXPECT_EQ(icon.Str(), Icon(*tile, column)) << column;
    EXPECT_EQ(ui->GetStyle(column, style), S_OK) << column;
    EXPECT_EQ(style, std::string(column) == "Severity" ? 40u : 4u) << column;
  }
  ZULUnicodeString tooltip;
  EXPECT_EQ(ui->GetTooltip(tooltip), S_OK);
  EXPECT_EQ(tooltip.Str(), Tooltip(*tile));

  // And the operations the tile does not override keep the adapter's defaults
  int editable = 1;
  EXPECT_EQ(ui->IsLabelEditable("Name", editable), S_OK);
  EXPECT_EQ(editable, 0);
  EXPECT_EQ(ui->SetLabel("Name", "Nut"), E_FAIL);
  EXPECT_EQ(Label(*tile, "Name"), "Bolt");
  EXPECT_EQ(ui->OnDoubleClick(), E_FAIL);

  // And giving the interface back leaves the tile with its one reference
  ui->Release();
  EXPECT_EQ(tile->GetRefCount(), 1u);
  EXPECT_EQ(object->AddRefCalls, 0);
}

TEST_F(UIListObjectTest, shouldBeShownByTheTileViewThroughItsInterface) {
  // Given a tile view showing a tile and the placeholder
  ZULFakeScopeObject *object = Scope.Add("Bolt");
  TileRef tile = MakeTile(object);
  tile->SetNumber("1");
  TileRef placeholder = MakeTile();
  auto *view = new ZULHUXTreeViewFrame();
  ZULListValZULBaseUnknown_var items;
  items.Append(tile.get());
  items.Append(placeholder.get());
  view->SetItems(items);
  items.RemoveAll();

  // Then the view reads each through ZULIHUXBaseUI
  EXPECT_EQ(view->GetTileLabel(1, "Name").Str(), "Bolt");
  EXPECT_EQ(view->GetTileLabel(1, "Severity").Str(), "1");
  EXPECT_EQ(view->GetTileStyle(1, "Severity"), 40u);
  EXPECT_EQ(view->GetTileIcon(2, "Severity").Str(), "I_RMVWarning");
  EXPECT_EQ(view->GetTileTooltip(1), Tooltip(*tile));

  // And the view gives its references back when it goes
  EXPECT_EQ(tile->GetRefCount(), 2u);
  view->Release();
  EXPECT_EQ(tile->GetRefCount(), 1u);
  EXPECT_EQ(placeholder->GetRefCount(), 1u);
}

TEST(UIListObjectRegistrationTest, shouldBeRegisteredUnderItsFramework) {
  TileRef tile = MakeTile();
  const ZULMetaClass *meta = ZULPLMUIListObject::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->ClassName(), "ZULPLMUIListObject");
  EXPECT_EQ(meta->GetBase(), ZULBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->TypeMarker(), "ZULNull");
  EXPECT_STREQ(meta->Framework(), "PLMManagementServicesUI");
  EXPECT_EQ(tile->GetMetaObject(), meta);
  EXPECT_STREQ(tile->IsA(), "ZULPLMUIListObject");
  EXPECT_STREQ(ZULPLMUIListObject::ClassName(), "ZULPLMUIListObject");
  EXPECT_EQ(tile->IsAKindOf("ZULBaseUnknown"), 1);
  EXPECT_EQ(tile->IsAKindOf("ZULPLMUIListObject"), 1);
  EXPECT_EQ(ZULPLMUIListObject::CreateItself(), nullptr);
  EXPECT_EQ(ZULTIEDictionary::Find("ZULPLMUIListObject", "ZULIHUXBaseUI"),
            &CreateTIEZULIHUXBaseUIZULPLMUIListObject);
}

TEST(UIListObjectRegistrationTest, shouldRefuseToMakeATieForAnotherClass) {
  // The dictionary walk reaches the tile's factory from any class claiming
  // the tile as meta base; only a real tile may be wrapped.
  auto *other = new ZULBaseUnknown();
  EXPECT_EQ(CreateTIEZULIHUXBaseUIZULPLMUIListObject(other), nullptr);
  EXPECT_EQ(CreateTIEZULIHUXBaseUIZULPLMUIListObject(nullptr), nullptr);
  EXPECT_EQ(other->GetRefCount(), 1u);
  other->Release();
}

} // namespace

TEST_F(UIListObjectTest, shouldBeFoundBehindAListItemAndItsInterface) {
  // Given a tile, its immersive interface, a row node and a plain component
  TileRef tile = MakeTile(Scope.Add("Bolt"));
  void *out = nullptr;
  ASSERT_EQ(tile->QueryInterface(ZULIHUXBaseUI::IID(), &out), S_OK);
  ZULBaseUnknown_var ui = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
  ZULBaseUnknown_var node = ZULBaseUnknown_var::Adopt(new ZULPLMListFrameViewNode(nullptr));
  ZULBaseUnknown_var plain = ZULBaseUnknown_var::Adopt(new ZULBaseUnknown);
  const unsigned long references = tile->GetRefCount();

  // Then the tile is found behind itself and behind its interface, and
  // nothing else is taken for a tile
  EXPECT_EQ(ZULPLMUIListObject::FromItem(tile.get()), tile.get());
  EXPECT_EQ(ZULPLMUIListObject::FromItem(ui.get()), tile.get());
  EXPECT_EQ(ZULPLMUIListObject::FromItem(node.get()), nullptr);
  EXPECT_EQ(ZULPLMUIListObject::FromItem(plain.get()), nullptr);
  EXPECT_EQ(ZULPLMUIListObject::FromItem(nullptr), nullptr);
  // And a node is never taken for a tile's interface object
  EXPECT_EQ(ZULPLMListFrameViewNode::FromItem(ui.get()), nullptr);
  EXPECT_EQ(tile->GetRefCount(), references) << "finding takes no reference";
}
