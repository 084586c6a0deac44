// The texts that explain a row: the general tooltip, the status sentence of
// the severity icon, and the placeholder text of an empty list.

#include "ZULFakeScopeObject.h"
#include "ZULModelChecker.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSystemServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every status icon name of the vocabulary.
const ZULString *const VocabularyIcons[] = {
    &ZULPLMIconWarning,
    &ZULPLMIconStop,
    &ZULPLMIconLockedByMe,
    &ZULPLMIconLockedByOther,
    &ZULPLMIconNoLock,
    &ZULPLMIconModifyObj,
    &ZULPLMIconUnchanged,
    &ZULPLMIconNew,
    &ZULPLMIconModified,
    &ZULPLMIconDeleted,
    &ZULPLMIconDeleted2,
    &ZULPLMIconUnchangedWithChildError,
    &ZULPLMIconNewWithChildError,
    &ZULPLMIconModifiedWithChildError,
    &ZULPLMIconUnchangedWithNewChild,
    &ZULPLMIconUnchangedWithModifiedChild,
    &ZULPLMIconUnchangedWithDeletedChild,
    &ZULPLMIconUnchangedWithDeletedChild2,
    &ZULPLMIconUnchangedWithNewModifiedChild,
    &ZULPLMIconUnchangedWithNewDeletedChild,
    &ZULPLMIconUnchangedWithNewDeletedChild2,
    &ZULPLMIconUnchangedWithModifiedDeletedChild,
    &ZULPLMIconUnchangedWithModifiedDeletedChild2,
    &ZULPLMIconUnchangedWithNewModifiedDeletedChild,
    &ZULPLMIconUnchangedWithNewModifiedDeletedChild2,
    &ZULPLMIconUnchangedWithModifiedExcludedChild,
    &ZULPLMIconUnchangedWithDeletedExcludedChild,
    &ZULPLMIconUnchangedWithModifiedExcludedDeletedChild,
    &ZULPLMIconNewWithModifiedChild,
    &ZULPLMIconNewWithExcludedChild,
    &ZULPLMIconNewWithExcludedModifiedChild,
    &ZULPLMIconModifiedWithNewChild,
    &ZULPLMIconModifiedWithDeletedChild,
    &ZULPLMIconModifiedWithDeletedChild2,
    &ZULPLMIconModifiedWithNewDeletedChild,
    &ZULPLMIconModifiedWithNewDeletedChild2,
    &ZULPLMIconModifiedWithExcludedChild,
    &ZULPLMIconModifiedWithExcludedNewChild,
    &ZULPLMIconModifiedWithExcludedDeletedChild,
    &ZULPLMIconModifiedWithExcludedDeletedNewChild,
    &ZULPLMIconExclude,
    &ZULPLMIconExcludedObj,
    &ZULPLMIconExcludedRoot,
    &ZULPLMIconExcludedImpact,
    &ZULPLMIconAutoExcludedObj,
    &ZULPLMIconModifiedObj,
    &ZULPLMIconModifiedChild,
    &ZULPLMIconUnpropagatableObj,
    &ZULPLMIconUneditable,
    &ZULPLMIconChildUneditable,
    &ZULPLMIconPLMEvolution,
    &ZULPLMIconEvolution,
    &ZULPLMIconPLMCopy,
};

// The icons of the vocabulary that explain no status.
const ZULString *const IconsWithoutSentence[] = {
    &ZULPLMIconNoLock,
    &ZULPLMIconLockedByMe,
    &ZULPLMIconLockedByOther,
    &ZULPLMIconModifyObj,
    &ZULPLMIconModifiedObj,
    &ZULPLMIconExcludedObj,
    &ZULPLMIconUnpropagatableObj,
    &ZULPLMIconPLMCopy,
    &ZULPLMIconEvolution,
    &ZULPLMIconPLMEvolution,
    &ZULPLMIconExclude,
    &ZULPLMIconAutoExcludedObj,
    &ZULPLMIconUneditable,
    &ZULPLMIconModifiedChild,
    &ZULPLMIconChildUneditable,
};

// Icons are compared by their text and not by their address, so a name built elsewhere, or two
// constants with the same text, get the same answer. An icon added to VocabularyIcons counts as
// having a sentence until it is also listed in IconsWithoutSentence.
bool HasSentence(const ZULString &icon) {
  for (const ZULString *without : IconsWithoutSentence)
    if (*without == icon)
      return false;
  return true;
}

// The key of an icon's sentence: its name without a lone last "2", in the
// key's own spelling for the stop icon.
std::string SentenceKey(const std::string &icon) {
  std::string key = icon;
  // The first 2 in the name must also be its last character. "I_WEDDeleted2" has 13 characters and
  // its first 2 at index 12, so it becomes "I_WEDDeleted"; in "I_WEDDeleted22" the first 2 is at
  // 12 but the last index is 13, so nothing is cut.
  if (!key.empty() && key.back() == '2' && key.find('2') == key.size() - 1)
    key.pop_back();
  return key == ZULPLMIconStop.Str() ? "I_RMVStop" : key;
}

// Serves both as the file name SetUp writes, with ".nls" added, and as the catalog name the tests
// pass, so the two can't drift apart.
const char *const TestCatalog = "ZULTestViewCatalog";

// A catalog of our own, found before the shipped ones: its sentences name
// their key, and it holds keys the table must not reach.
class TooltipTest : public ::testing::Test {
protected:
  // Writes the catalog into a fresh directory, puts that directory at the front of the resource
  // path and then resets the message catalog. The order matters: the file has to be complete and
  // the path set before the first lookup of the test.
  void SetUp() override {
    std::string pattern = ZULMakePath(ZULGetTempDirectory(), "zul-tooltip-XXXXXX").Str();
    // mkdtemp replaces the six X characters in the string's own buffer, so the pattern has to be a
    // writable string and holds the real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _Dir = pattern;
    std::ofstream out(_Dir / (std::string(TestCatalog) + ".nls"));
    // Every icon name is a key here, so that an icon read under the wrong
    // key, or explained when it should not be, shows.
    for (const ZULString *icon : VocabularyIcons)
      out << icon->Str() << " = \"sentence of " << icon->Str() << "\";\n";
    // The stop icon's key is spelled differently from its icon name, so the loop above doesn't
    // produce it. The second entry is the placeholder of an empty list, worded so that it can be
    // told from the shipped text.
    out << "I_RMVStop = \"sentence of I_RMVStop\";\n"
        << "NothingToOperateOn = \"Nothing in this scope\";\n";
    // Closing flushes the stream; the catalog could otherwise be read while part of it is still in
    // the buffer.
    out.close();
    // The old value is copied into a string of its own because the variable is overwritten just
    // below and TearDown needs the former text.
    if (const char *old = ZULGetEnv("ZUL_RESOURCE_PATH"))
      _OldPath = old;
    // The former path stays behind the new directory, so "/res" becomes "<new directory>:/res" and
    // catalogs that were found through it still are. With no former value the path is the new
    // directory alone, without a trailing colon.
    const std::string path = _Dir.string() + (_OldPath ? ":" + *_OldPath : std::string());
    setenv("ZUL_RESOURCE_PATH", path.c_str(), 1);
    ZULMsgCatalog::Reset();
  }
  // Undoes what is shared by the whole process: the environment variable, the loaded messages and
  // the save options. An absent variable is removed and not set to an empty text, since the two
  // are different states for whoever reads it next.
  void TearDown() override {
    if (_OldPath)
      setenv("ZUL_RESOURCE_PATH", _OldPath->c_str(), 1);
    else
      unsetenv("ZUL_RESOURCE_PATH");
    ZULMsgCatalog::Reset();
    ZULPLMMngtSaveOptions::Reset();
    // With an error code, remove_all reports a failed removal there and doesn't throw, so a
    // leftover directory can't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(_Dir, ignored);
    // The nodes and models are locals of the test bodies and are gone by now, so any reference
    // they took on an object of the scope must have been given back.
    EXPECT_TRUE(Scope.ReferencesBalanced());
  }

  // The title of a column as the frame's catalog gives it, with the column's own name as the
  // default. Expected tooltips are built from it, so they follow the catalog's wording and are not
  // tied to one language.
  static ZULUnicodeString Title(const char *column) {
    return ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, column, nullptr, 0, column);
  }
  // The default here is empty, so a key that the catalog lacks shows up as an empty text, which
  // the tests check for explicitly.
  static ZULUnicodeString Shipped(const char *key) {
    return ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, key, nullptr, 0, ZULUnicodeString());
  }
  // Asks a node that has no object, which shows that the sentence depends on the severity icon and
  // the catalog alone. With an empty catalog name the tests expect the text of the frame's own
  // catalog.
  static ZULUnicodeString ModificationTooltip(const char *icon, const char *catalog) {
    ZULPLMListFrameViewNode node(nullptr);
    node.SetSeverityIcon(icon);
    ZULUnicodeString text = node.GetModificationTooltip(catalog);
    return text;
  }

  // A member and not a local, so it outlives the nodes and models the tests build on its objects
  // and can still be asked for its balance in TearDown.
  ZULFakeScope Scope;

private:
  std::filesystem::path _Dir;
  std::optional<std::string> _OldPath;
};

} // namespace

// The keys are written out here and not computed by SentenceKey, so a mistake in that helper can't
// hide a wrong key.
TEST_F(TooltipTest, shouldExplainAStatusIconByTheSentenceOfItsName) {
  struct {
    const char *Desc;
    const ZULString &Icon;
    const char *Key;
  } Cases[] = {
      {"warning", ZULPLMIconWarning, "I_RMVWarning"},
      {"stop: the key is not in capitals", ZULPLMIconStop, "I_RMVStop"},
      {"new", ZULPLMIconNew, "I_WEDNew"},
      {"modified, excluded deleted new child", ZULPLMIconModifiedWithExcludedDeletedNewChild,
       "I_WEDModifiedWithExcludedDeletedNewChild"},
      {"unchanged, modified excluded deleted child",
       ZULPLMIconUnchangedWithModifiedExcludedDeletedChild,
       "I_WEDUnchangedWithModifiedExcludedDeletedChild"},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(ModificationTooltip(c.Icon.CastToCharPtr(), TestCatalog).Str(),
              std::string("sentence of ") + c.Key)
        << c.Desc;
}

// Each icon is asked twice: the test catalog shows which key was used, because its sentences name
// their key, and the empty catalog name shows that the shipped text for that key arrives.
TEST_F(TooltipTest, shouldExplainEveryStatusIconOfTheVocabularyFromTheShippedCatalog) {
  std::set<std::string> keys, sentences;
  for (const ZULString *icon : VocabularyIcons) {
    const std::string name = icon->Str();
    if (!HasSentence(*icon)) {
      // The test catalog does hold an entry under this very name, so an empty answer means that
      // the icon was refused and not merely that the lookup found nothing.
      EXPECT_EQ(ModificationTooltip(name.c_str(), TestCatalog).Str(), "") << name;
      EXPECT_EQ(ModificationTooltip(name.c_str(), "").Str(), "") << name;
      continue;
    }
    const std::string key = SentenceKey(name);
    EXPECT_EQ(ModificationTooltip(name.c_str(), TestCatalog).Str(), "sentence of " + key) << name;
    const ZULUnicodeString shipped = Shipped(key.c_str());
    EXPECT_FALSE(shipped.empty()) << name << ": the shipped catalog has " << key;
    EXPECT_EQ(ModificationTooltip(name.c_str(), "").Str(), shipped.Str()) << name;
    // Sets fold repeats, so "I_WEDDeleted" and "I_WEDDeleted2" add a single key and a single
    // sentence between them.
    keys.insert(key);
    sentences.insert(shipped.Str());
  }
  EXPECT_EQ(keys.size(), 29u) << "twenty-nine statuses have a sentence";
  // If two keys shared one shipped text, the set of sentences would be smaller than the set of
  // keys.
  EXPECT_EQ(sentences.size(), keys.size()) << "each its own";
}

// The test catalog also has a sentence under each full name ending in 2. Forgetting to drop the 2
// would give "sentence of I_WEDDeleted2" and fail, where a missing entry would only have given an
// empty text.
TEST_F(TooltipTest, shouldExplainAVariantLikeItsBaseIcon) {
  struct {
    const char *Desc;
    const char *Icon, *Key;
  } Cases[] = {
      {"deleted", "I_WEDDeleted2", "I_WEDDeleted"},
      {"modified, deleted child", "I_WEDModifiedWithDeletedChild2",
       "I_WEDModifiedWithDeletedChild"},
      {"modified, new deleted child", "I_WEDModifiedWithNewDeletedChild2",
       "I_WEDModifiedWithNewDeletedChild"},
      {"unchanged, deleted child", "I_WEDUnchangedWithDeletedChild2",
       "I_WEDUnchangedWithDeletedChild"},
      {"unchanged, new deleted child", "I_WEDUnchangedWithNewDeletedChild2",
       "I_WEDUnchangedWithNewDeletedChild"},
      {"unchanged, modified deleted child", "I_WEDUnchangedWithModifiedDeletedChild2",
       "I_WEDUnchangedWithModifiedDeletedChild"},
      {"unchanged, new modified deleted child", "I_WEDUnchangedWithNewModifiedDeletedChild2",
       "I_WEDUnchangedWithNewModifiedDeletedChild"},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(ModificationTooltip(c.Icon, TestCatalog).Str(), std::string("sentence of ") + c.Key)
        << c.Desc;
    EXPECT_EQ(ModificationTooltip(c.Icon, "").Str(), ModificationTooltip(c.Key, "").Str())
        << c.Desc;
  }
}

// The stop key is the telling case: it exists in the test catalog, yet as an icon name it must
// give nothing, because names are matched before any key is looked up. The name "2" alone loses
// its only character and matches nothing either.
TEST_F(TooltipTest, shouldGiveNoSentenceForNamesThatAreNoStatusIcon) {
  struct {
    const char *Desc;
    const char *Icon;
  } Cases[] = {
      {"empty severity icon", ""},
      {"stop icon in the key's spelling", "I_RMVStop"},
      {"other letter case", "i_wednew"},
      {"a 2 that is not the last character", "I_WED2Deleted"},
      {"two 2s at the end: only a lone last 2 is dropped", "I_WEDDeleted22"},
      {"a 2 alone", "2"},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(ModificationTooltip(c.Icon, TestCatalog).Str(), "") << c.Desc;
    EXPECT_EQ(ModificationTooltip(c.Icon, "").Str(), "") << c.Desc;
  }
}

// Each case lists the complete tooltip, and the comparison is exact, so an extra line, a missing
// line or a changed order fails as well as a wrong value.
TEST_F(TooltipTest, shouldBuildTheGeneralTooltipFromTheObjectAndTheSaveOptions) {
  struct Line {
    const char *Column;
    const char *Value;
  };
  struct {
    const char *Desc;
    bool SingleRevision, WithCollabSpace;
    const char *Version, *Comment, *RowSpace;
    std::vector<Line> Expected;
  } Cases[] = {
      {"six lines, in column order",
       false,
       false,
       "A",
       "",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"Version", "A"},
        {"MinorVersion", "3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"}}},
      {"single revision: the revision, no minor version",
       true,
       false,
       "A",
       "",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"Version", "A.3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"}}},
      {"empty version: no version line",
       false,
       false,
       "",
       "",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"MinorVersion", "3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"}}},
      {"null version: no version line",
       false,
       false,
       nullptr,
       "",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"MinorVersion", "3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"}}},
      {"collaborative space: the row's, not the object's",
       false,
       true,
       "A",
       "",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"Version", "A"},
        {"MinorVersion", "3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"},
        {"CollabSpace", "row space"}}},
      {"empty collaborative space: no line",
       false,
       true,
       "A",
       "",
       "",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"Version", "A"},
        {"MinorVersion", "3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"}}},
      {"both options, whole comment last",
       true,
       true,
       "A",
       "one\ntwo",
       "row space",
       {{"Name", "Bolt"},
        {"Lock", "me"},
        {"Version", "A.3"},
        {"Maturity", "IN_WORK"},
        {"Type", "Part"},
        {"CollabSpace", "row space"},
        {"Comment", "one\ntwo"}}},
  };
  for (const auto &c : Cases) {
    // Cases run one after the other in the same process, so the options start afresh each time and
    // none carries over from the case before.
    ZULPLMMngtSaveOptions::Reset();
    ZULPLMMngtSaveOptions::SetActive("Save_SingleRevisionColumn", c.SingleRevision);
    ZULPLMMngtSaveOptions::SetActive("PLM_SaveWithCollabSpace", c.WithCollabSpace);
    ZULFakeScopeObject *o = Scope.Add("Bolt");
    o->LockText = ZULUnicodeString("me");
    // A null version is left unassigned on the object, which keeps "never set" apart from "set to
    // an empty text"; both must leave the line out.
    if (c.Version)
      o->Version = ZULUnicodeString(c.Version);
    o->MinorVersion = ZULUnicodeString("3");
    o->Revision = ZULUnicodeString("A.3");
    o->Maturity = ZULUnicodeString("IN_WORK");
    o->TypeLabel = ZULUnicodeString("Part");
    // Differs from the row's value on purpose, so the result tells which of the two the tooltip
    // took.
    o->CollabSpace = ZULUnicodeString("object space");
    o->Gel = ZULUnicodeString("gel"); // Gel has no tooltip line
    ZULPLMListFrameViewNode node(o);
    node.SetComment(c.Comment);
    node.SetCollabSpace(c.RowSpace);
    node.SetSeverityLabel("severity"); // nor has Severity

    std::string expected;
    for (const Line &line : c.Expected) {
      // The line feed goes between lines only, giving "Name: Bolt", a line feed, "Lock: me" and so
      // on, with none at either end.
      if (!expected.empty())
        expected += "\n";
      expected += Title(line.Column).Str() + ": " + line.Value;
    }
    EXPECT_EQ(node.GetTooltip().Str(), expected) << c.Desc;
  }
}

// Only the name and the lock text are set, so the exact comparison also shows that fields left
// unset add no line.
TEST_F(TooltipTest, shouldWriteTheNameLineOnlyForANameThatIsThere) {
  ZULFakeScopeObject *named = Scope.Add("");
  named->LockText = ZULUnicodeString("me");
  ZULFakeScopeObject *unnamed = Scope.Add(nullptr);
  unnamed->LockText = ZULUnicodeString("me");
  const std::string name = Title("Name").Str(), lock = Title("Lock").Str();

  // An empty name still heads the tooltip; without a name every line keeps
  // the line feed in front of it.
  EXPECT_EQ(ZULPLMListFrameViewNode(named).GetTooltip().Str(), name + ": \n" + lock + ": me");
  EXPECT_EQ(ZULPLMListFrameViewNode(unnamed).GetTooltip().Str(), "\n" + lock + ": me");
  EXPECT_EQ(ZULPLMListFrameViewNode(nullptr).GetTooltip().Str(), "") << "no object";
}

TEST_F(TooltipTest, shouldAnswerThePseudoColumnsFromTheFramesCatalog) {
  // Given a model named after another catalog, with a row of a deleted
  // object and a comment of two lines
  ZULPLMListFrameViewModel model(TestCatalog, &Scope.Table);
  // Created before the row is added, so that it is in place for that change, and asked once more
  // at the end after all the reads.
  ZULModelTester tester(model, "model of another catalog");
  ZULFakeScopeObject *o = Scope.Add("Bolt");
  // An assertion that ends the test, since everything below needs the row to exist.
  ASSERT_EQ(
      model.AddObjectToSave(o, "", ZULPLMIconDeleted2, "", "", "", "", "", "", "first\nsecond", 0),
      S_OK);
  ZULListValZULBaseUnknown_var items;
  model.GetItems(ZULBaseUnknown_var(), 0, 1, items);
  // The holder takes over the reference that GetNode hands out and keeps the node alive while the
  // plain pointer below is used. It is released at the end of the test, before the balance of
  // references is checked.
  ZULBaseUnknown_var held = ZULBaseUnknown_var::Adopt(model.GetNode(items[1]));
  auto *node = static_cast<ZULPLMListFrameViewNode *>(held.get());
  ASSERT_NE(node, nullptr);

  // Then the modification tooltip column reads the frame's catalog, not the
  // model's, while the node answers from any catalog it is given
  EXPECT_EQ(model.GetLabel(items[1], ZULPLMColumnModificationTooltip).Str(),
            Shipped("I_WEDDeleted").Str());
  // The row carries the variant icon ending in 2, so this also shows that the base icon's sentence
  // is used when the node belongs to a model.
  EXPECT_EQ(node->GetModificationTooltip(TestCatalog).Str(), "sentence of I_WEDDeleted");
  // And the tooltip column shows the whole comment, the comment column its
  // first line
  EXPECT_EQ(model.GetLabel(items[1], ZULPLMColumnTooltip).Str(), node->GetTooltip().Str());
  EXPECT_NE(node->GetTooltip().Str().find("first\nsecond"), std::string::npos);
  EXPECT_EQ(model.GetLabel(items[1], ZULPLMColumnComment).Str(), "first");
  tester.Check("model of another catalog");
}

// A null item stands for the empty list itself. The name column then carries the placeholder, the
// tooltip column stays empty, and the severity column shows the warning icon even when no
// placeholder text is found.
TEST_F(TooltipTest, shouldReadThePlaceholderFromTheModelsCatalog) {
  struct {
    const char *Desc;
    const char *ModelName;
    std::string Expected;
  } Cases[] = {
      {"another catalog", TestCatalog, "Nothing in this scope"},
      {"the frame's catalog", ZULPLMListFrmCatalog, Shipped("NothingToOperateOn").Str()},
      {"an unknown catalog: empty default", "ZULNoSuchCatalog", ""},
      {"no name", nullptr, ""},
  };
  for (const auto &c : Cases) {
    ZULPLMListFrameViewModel model(c.ModelName, &Scope.Table);
    EXPECT_EQ(model.GetLabel(ZULBaseUnknown_var(), ZULPLMColumnName).Str(), c.Expected) << c.Desc;
    EXPECT_EQ(model.GetLabel(ZULBaseUnknown_var(), ZULPLMColumnTooltip).Str(), "") << c.Desc;
    EXPECT_EQ(model.GetIcon(ZULBaseUnknown_var(), ZULPLMColumnSeverity).Str(), "I_RMVWarning")
        << c.Desc;
  }
  // Without this, the case of the frame's catalog would also pass if the shipped text were
  // missing, with both sides empty.
  EXPECT_FALSE(Shipped("NothingToOperateOn").empty());
}
