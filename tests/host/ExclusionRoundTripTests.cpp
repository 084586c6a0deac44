// The reference host's exclude and restore commands, run as scripts: the
// save command really changes the scope, and a restore of what was excluded
// gives the scope back exactly.

#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULHostScript.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RoundTripFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-exclusion");
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;

  void SetUp() override { setenv("ZUL_SETTINGS_DIR", Dir.c_str(), 1); }
  void TearDown() override {
    Panel.reset();
    Scope.reset();
    unsetenv("ZUL_SETTINGS_DIR");
    std::filesystem::remove_all(Dir);
  }
  void Open(const char *json = ZULHostSampleScopeJson()) {
    std::string error;
    Scope = ZULHostSaveScope::LoadText(json, "scope.json", error);
    ASSERT_TRUE(Scope) << error;
    Panel = std::make_unique<ZULHostSavePanel>(*Scope, false);
  }
  /// Selects the objects of `ids`, in order, as an outside component does.
  void Select(const std::vector<std::string> &ids) {
    std::string line = "select-ids";
    for (const std::string &id : ids)
      line += " " + id;
    const std::string output = Run(line + "\n");
    ASSERT_EQ(output.find("test.script:"), std::string::npos) << output;
  }
  /// Runs a script; its output, or the error.
  std::string Run(const std::string &script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string error;
    if (ZULRunScript(in, "test.script", *Panel, out, error) != 0)
      return out.str() + error;
    return out.str();
  }
  /// Every object's exclusion status, by id.
  std::map<std::string, int> Statuses() const {
    std::map<std::string, int> out;
    for (int i = 1; i <= Scope->Size(); ++i)
      out[std::string(Scope->Object(i)->Id())] = Scope->Object(i)->GetExclusionStatus(0, 0);
    return out;
  }
  /// The statuses that differ from `before`, as "id=status" words.
  std::string Changed(const std::map<std::string, int> &before) const {
    std::string out;
    for (auto [id, status] : Statuses())
      if (before.at(id) != status)
        out += (out.empty() ? "" : " ") + id + "=" + std::to_string(status);
    return out;
  }
  /// The output of the n-th (from 0) "> show" in `output`.
  static std::string NthShow(const std::string &output, int n) {
    size_t at = 0;
    for (int k = 0; k <= n; ++k) {
      at = output.find("> show\n", at);
      if (at == std::string::npos)
        return {};
      at += 7;
    }
    return output.substr(at, output.find("> ", at) - at);
  }
};

TEST_F(RoundTripFixture, shouldGiveTheScopeBackExactlyAfterExcludeThenRestore) {
  // Overlapping choices: an assembly, one of its instances (which the
  // assembly carries) and another assembly; the sample's own roots stay.
  const struct {
    const char *Desc;
    std::vector<std::string> Selection;
    std::string Excluded; ///< statuses changed by the exclusion
  } Cases[] = {
      {"an assembly", {"Bike"}, "Bell.1=2 Bike=1 Frame.1=2 FrontWheel.1=2 RearWheel.1=2"},
      {"an assembly, an instance it carries, and a part",
       {"Bike", "RearWheel.1", "Rim"},
       "Bell.1=2 Bike=1 Frame.1=2 FrontWheel.1=2 RearWheel.1=1 Rim=1 Rim_Geometry.1=2"},
      {"an instance before its assembly",
       {"RearWheel.1", "Bike"},
       "Bell.1=2 Bike=1 Frame.1=2 FrontWheel.1=2 RearWheel.1=1"},
      // An outside selection of an object without a row stands for the
      // row of the object one level up.
      {"an aggregated child without a row",
       {"Saddle_Shape"},
       "Saddle=1 Saddle_Drawing=2 Saddle_Shape=2"},
      {"an aggregated child without a row and a part",
       {"Saddle_Shape", "Rim"},
       "Rim=1 Rim_Geometry.1=2 Saddle=1 Saddle_Drawing=2 Saddle_Shape=2"},
      {"an assembly with a version intent is refused",
       {"Frame", "Bike"},
       "Bell.1=2 Bike=1 Frame.1=2 FrontWheel.1=2 RearWheel.1=2"},
  };
  for (const auto &c : Cases) {
    Open();
    const auto before = Statuses();
    Select(c.Selection);
    const std::string output = Run("show\nexclude\nshow\nrestore\nshow\n");
    EXPECT_EQ(Changed(before), "") << c.Desc << '\n' << output;
    EXPECT_EQ(NthShow(output, 2), NthShow(output, 0)) << c.Desc << '\n' << output;
    EXPECT_NE(NthShow(output, 1), NthShow(output, 0)) << c.Desc;
    // The exclusion alone, seen again.
    Run("exclude\n");
    EXPECT_EQ(Changed(before), c.Excluded) << c.Desc;
    Run("restore\n");
    EXPECT_EQ(Changed(before), "") << c.Desc;
  }
}

/// The ids of `objects`, in order, one word each.
std::string idsOf(const std::vector<ZULHostScopeObject *> &objects) {
  std::string out;
  for (const ZULHostScopeObject *object : objects)
    out += (out.empty() ? "" : " ") + std::string(object->Id());
  return out;
}

/// The ids found in both lists, or in one of them twice.
std::string overlapOf(const ZULHostSaveCommand::ScopeChange &change) {
  std::map<std::string, int> count;
  for (const auto *list : {&change.Roots, &change.Carried})
    for (const ZULHostScopeObject *object : *list)
      ++count[std::string(object->Id())];
  std::string out;
  for (auto [id, n] : count)
    if (n > 1)
      out += (out.empty() ? "" : " ") + id;
  return out;
}

TEST_F(RoundTripFixture, shouldMakeEverySelectedObjectARootWhateverItsPlaceInTheRequest) {
  // An assembly and what it carries, selected in both orders: the selected
  // instance is a root of its own, never also carried by the assembly.
  const struct {
    const char *Desc;
    const char *Script;
    std::string Restored; ///< statuses changed by the exclusion and the restoration
  } Cases[] = {
      // The restoration of everything also restores the sample's own root.
      {"everything", "select-all\n", "Tyre=0 Tyre_Geometry=0 Tyre_Geometry.1=0"},
      {"an assembly before its instance", "select-ids Bike FrontWheel.1\n", ""},
      {"an instance before its assembly", "select-ids FrontWheel.1 Bike\n", ""},
  };
  for (const auto &c : Cases) {
    Open();
    const auto before = Statuses();
    Run(c.Script);
    const ZULHostSaveCommand::ScopeChange preview = Panel->Command().PreviewExclusion();
    ASSERT_EQ(Changed(before), "") << c.Desc;
    const ZULHostSaveCommand::ScopeChange excluded = Panel->Command().ExcludeSelection();
    EXPECT_EQ(overlapOf(excluded), "") << c.Desc;
    EXPECT_EQ(overlapOf(preview), "") << c.Desc;
    EXPECT_EQ(idsOf(preview.Roots), idsOf(excluded.Roots)) << c.Desc;
    EXPECT_EQ(idsOf(preview.Carried), idsOf(excluded.Carried)) << c.Desc;
    for (ZULHostScopeObject *root : excluded.Roots)
      EXPECT_EQ(root->GetExclusionStatus(0, 0), 1) << c.Desc << ' ' << root->Id();
    const ZULHostSaveCommand::ScopeChange restored = Panel->Command().RestoreSelection();
    EXPECT_EQ(overlapOf(restored), "") << c.Desc;
    EXPECT_EQ(Changed(before), c.Restored) << c.Desc;
  }
}

TEST_F(RoundTripFixture, shouldShowTheExclusionInTheModificationColumn) {
  Open();
  Select({"Bike"});
  const std::string output = Run("exclude\n");
  EXPECT_NE(output.find("excluded 1 root: Bike; 4 carried: Frame.1, FrontWheel.1, RearWheel.1, "
                        "Bell.1\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("[I_WEDExcludedObj]"), std::string::npos) << output;
  EXPECT_NE(output.find("[I_WEDAutoExcludedObj]"), std::string::npos) << output;
}

TEST_F(RoundTripFixture, shouldRestoreARootOfTheScopeFileWithWhatItCarries) {
  Open();
  const auto before = Statuses();
  Select({"Tyre"});
  EXPECT_NE(Run("restore\n").find("restored 1 root: Tyre; 1 carried: Tyre_Geometry.1\n"),
            std::string::npos);
  EXPECT_EQ(Changed(before), "Tyre=0 Tyre_Geometry.1=0");
}

TEST_F(RoundTripFixture, shouldKeepWhatAnotherRootStillCarries) {
  // Given two roots that carry the same instance
  Open(R"({"objects": [
      {"id": "A", "type": 0, "modified": true, "children": ["I"]},
      {"id": "B", "type": 0, "modified": true, "children": ["I"]},
      {"id": "I", "type": 1}]})");
  Select({"A", "B"});
  Run("exclude\n");
  ASSERT_EQ(Statuses(), (std::map<std::string, int>{{"A", 1}, {"B", 1}, {"I", 2}}));
  // When one is restored, the instance stays out with the other
  Select({"A"});
  Run("restore\n");
  EXPECT_EQ(Statuses(), (std::map<std::string, int>{{"A", 0}, {"B", 1}, {"I", 2}}));
  Select({"B"});
  Run("restore\n");
  EXPECT_EQ(Statuses(), (std::map<std::string, int>{{"A", 0}, {"B", 0}, {"I", 0}}));
}

TEST_F(RoundTripFixture, shouldRestoreARootOfTheFileAndARootMadeUnderItAlikeInEitherOrder) {
  // Given a root of the scope file, P, whose impact X was made a root in
  // this session; X's own impact Y comes from the file
  const char *const Json = R"({"objects": [
      {"id": "P", "type": 0, "modified": true, "exclusion": 1, "children": ["X"]},
      {"id": "X", "type": 1, "modified": true, "exclusion": 2, "children": ["Y"]},
      {"id": "Y", "type": 0, "exclusion": 2}]})";
  const struct {
    const char *Desc;
    std::vector<std::string> Restored;
    std::map<std::string, int> After;
  } Cases[] = {
      // Together nothing is left to carry anything, whichever was picked first.
      {"the file's root first", {"P", "X"}, {{"P", 0}, {"X", 0}, {"Y", 0}}},
      {"the session's root first", {"X", "P"}, {{"P", 0}, {"X", 0}, {"Y", 0}}},
      // Alone, each leaves what the other root still carries.
      {"the session's root alone", {"X"}, {{"P", 1}, {"X", 2}, {"Y", 2}}},
      {"the file's root alone", {"P"}, {{"P", 0}, {"X", 1}, {"Y", 2}}},
  };
  for (const auto &c : Cases) {
    Open(Json);
    Select({"X"});
    Run("exclude\n");
    ASSERT_EQ(Statuses(), (std::map<std::string, int>{{"P", 1}, {"X", 1}, {"Y", 2}})) << c.Desc;
    // When
    Select(c.Restored);
    const ZULHostSaveCommand::ScopeChange restored = Panel->Command().RestoreSelection();
    // Then
    EXPECT_EQ(Statuses(), c.After) << c.Desc;
    EXPECT_EQ(overlapOf(restored), "") << c.Desc;
  }
}

TEST_F(RoundTripFixture, shouldRefuseBlockedAndUnexcludableObjectsAndAnEmptySelection) {
  Open(R"({"objects": [
      {"id": "Blocked", "type": 0, "modified": true, "exclusion": 1, "exclusionBlocked": true},
      {"id": "Fixed", "type": 0, "modified": true, "excludable": false},
      {"id": "Kept", "type": 0, "modified": true, "exclusionEligible": false}]})");
  const auto before = Statuses();
  EXPECT_EQ(Run("exclude\nrestore\n"), "> exclude\nnothing to exclude in the selection\n"
                                       "> restore\nnothing to restore in the selection\n");
  Select({"Blocked", "Fixed", "Kept"});
  EXPECT_EQ(Run("exclude\nrestore\n"), "> exclude\nnothing to exclude in the selection\n"
                                       "> restore\nnothing to restore in the selection\n");
  // A double click on the blocked root's modification cell does nothing either.
  Select({"Blocked"});
  Panel->Command().OnExclude2();
  EXPECT_EQ(Changed(before), "");
  EXPECT_EQ(Run("exclude now\n"), "> exclude now\ntest.script:1: exclude takes no argument");
}

} // namespace
