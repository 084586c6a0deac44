// The reference host's toolbar and contextual menu: shown above the list,
// opened on a row, pressed and picked from scripts, with the versioning
// intents of the save command changing the objects and their icons.

#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Drives the host's toolbar and contextual menu with short text scripts and checks the text they
// print. Each test gets a fresh settings directory, a sample scope loaded from JSON and a panel
// built on that scope. Run plays a script on the panel inside the test process, so Select
// beforehand and reads of Scope afterwards act on the same objects, while SavePanelScript starts
// the separate program and sees none of that state. LineOf then picks single lines out of the
// output for exact comparison.
struct CommandWidgetsFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-widgets");
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;

  void SetUp() override {
    // Set before the panel exists, so that anything it reads from the settings directory comes
    // from this test's own folder; the final 1 replaces a value already in the environment.
    setenv("ZUL_SETTINGS_DIR", Dir.c_str(), 1);
    std::string error;
    Scope = ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "scope.json", error);
    // A failure here leaves Panel null; GoogleTest then skips the test body but still runs
    // TearDown, where resetting a null pointer does nothing.
    ASSERT_TRUE(Scope) << error;
    Panel = std::make_unique<ZULHostSavePanel>(*Scope, false);
  }
  void TearDown() override {
    // The panel was built on a reference to the scope, so it goes first.
    Panel.reset();
    Scope.reset();
    unsetenv("ZUL_SETTINGS_DIR");
    std::filesystem::remove_all(Dir);
  }
  /// Selects the objects of `ids` from outside, as a PLM component does.
  void Select(const std::vector<std::string> &ids) { ASSERT_EQ(Panel->SelectIds(ids), ""); }
  std::string Run(const std::string &script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string error;
    // A failing script returns its output followed by the error, so callers search one string for
    // both.
    if (ZULRunScript(in, "test.script", *Panel, out, error) != 0)
      return out.str() + error;
    return out.str();
  }
  /// The line of `output` that starts with `start` (after blanks), or empty.
  static std::string LineOf(const std::string &output, const std::string &start) {
    std::istringstream in(output);
    // Later matches overwrite earlier ones, so when a script prints the toolbar twice the last
    // state is returned. Leading blanks are kept, which is why expected lines start with two
    // spaces.
    std::string found;
    for (std::string line; std::getline(in, line);)
      if (line.find_first_not_of(' ') != std::string::npos &&
          line.substr(line.find_first_not_of(' ')).starts_with(start))
        found = line;
    return found;
  }
  /// save-panel with `script` on standard input.
  std::string SavePanelScript(const std::string &script, int &exit) {
    const std::filesystem::path in = Dir / "input.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the child reads it.
    std::ofstream(in) << script;
    // The child gets its own settings folder below Dir, and 2>&1 puts its error messages into the
    // same pipe as its output.
    const std::string command = "ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" +
                                ZUL_SAVE_PANEL + "' --script - 2>&1 < '" + in.string() + "'";
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
      return out;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A child ended by a signal has no exit code and is reported as -1.
    exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
};

TEST_F(CommandWidgetsFixture, shouldShowEveryToolbarButtonAboveTheListThroughSavePanel) {
  int exit = -1;
  const std::string out = SavePanelScript("show\nmenu 1 Name\npress IDD_ZoomButton\n", exit);
  // Pressing a greyed button is reported in the output but does not make the script fail.
  EXPECT_EQ(exit, 0) << out;
  EXPECT_EQ(out.find("> show\ntoolbar\n  IDD_ZoomButton: Zoom In [I_WEDZoom], greyed\n"), 0u)
      << out;
  EXPECT_LT(out.find("toolbar"), out.find("Status"));
  struct {
    const char *Line;
  } const Lines[] = {
      {"IDD_FilterButton: Filter [I_WEDFilter]"},
      {"IDD_ExcludeButton: Exclude from Save Scope [I_WEDExcludeFromScope2], greyed"},
      {"IDD_PromoteButton: Promote [I_Promote], greyed"},
      {"IDD_MajorVersionButton: New Major Version [I_MajorVersion], greyed"},
      {"IDD_ImmediateSaveAsNewEvolutionButton: Save As New Evolution Immediately "
       "[I_EvolutionImmediate], greyed"},
      {"IDD_lOGButton: Log [I_WEDLogInfo], greyed"},
      {"\nmenu of row 1, Name"},
      {"SelectAll: Select All [I_WEDSelectAll]"},
      {"ID_ExcludeFromScope: Exclude from Save Scope [I_WEDExcludeFromScope2], greyed"},
      {"ID_GetExclusionRoot: Exclusion Roots, greyed"},
      {"\nIDD_ZoomButton is greyed: nothing done"},
  };
  // Entries starting with a newline must begin a line unindented; the others get the two-blank
  // indent. The newline added at the end makes the match reach the line's end, so "Filter
  // [I_WEDFilter]" would not match if ", greyed" followed.
  for (const auto &l : Lines)
    EXPECT_NE(out.find((l.Line[0] == '\n' ? "" : "  ") + std::string(l.Line) + "\n"),
              std::string::npos)
        << l.Line << '\n'
        << out;
}

TEST_F(CommandWidgetsFixture, shouldRefuseBadMenuButtonAndItemCommands) {
  struct {
    const char *Desc, *Script, *Error;
  } const Cases[] = {
      {"no row", "menu 0 Name\n", "test.script:1: usage: menu ROW COLUMN (ROW from 1)"},
      {"row beyond the list", "menu 99 Name\n", "test.script:1: no row 99"},
      {"unknown column", "menu 1 Colour\n", "test.script:1: unknown column \"Colour\""},
      {"unknown button", "press IDD_Nothing\n", "test.script:1: no toolbar button \"IDD_Nothing\""},
      {"item before any menu", "pick ID_ZoomIn\n",
       "test.script:1: no menu item \"ID_ZoomIn\" (open the menu with menu ROW COLUMN)"},
      {"item not in the menu", "menu 1 Name\npick ID_CenterGraph\n",
       "test.script:2: no menu item \"ID_CenterGraph\""},
  };
  for (const auto &c : Cases) {
    const std::string out = Run(c.Script);
    EXPECT_NE(out.find(c.Error), std::string::npos) << c.Desc << '\n' << out;
  }
}

TEST_F(CommandWidgetsFixture, shouldFollowTheSelectionInTheMenuOfARightClick) {
  Select({"FrontWheel.1"});
  const std::string out = Run("menu 3 Modification\n");
  EXPECT_EQ(LineOf(out, "ID_ExcludeFromScope:"),
            "  ID_ExcludeFromScope: Exclude from Save Scope [I_WEDExcludeFromScope2]");
  EXPECT_EQ(LineOf(out, "ID_RestoreInScope:"),
            "  ID_RestoreInScope: Restore in Save Scope [I_WEDRestoreInScope], greyed");
  EXPECT_EQ(LineOf(out, "ID_SaveAsNew:"), "  ID_SaveAsNew: Save As New [I_WEDPLMCopy]");
}

TEST_F(CommandWidgetsFixture, shouldGiveTheSelectionAnIntentThatItsIconsShow) {
  struct {
    const char *Desc, *Item, *Id, *Icon;
  } const Cases[] = {
      {"save as new", "ID_SaveAsNew", "Saddle.1", "[I_WEDPLMCopy]"},
      {"save as new evolution", "ID_ImmediateSaveAsNewEvolution", "Tyre.1", "[I_WEDPLMCopy]"},
      {"new major version", "ID_Version", "Rim.1", "[I_WEDPLMEvolution]"},
  };
  // Intents stay on the shared scope from case to case, so each case uses a different object.
  for (const auto &c : Cases) {
    Select({c.Id});
    // The menu is opened on row 1 whichever object is selected, so the picked command has to act
    // on the selection.
    const std::string out = Run(std::string("menu 1 Name\npick ") + c.Item + "\n");
    EXPECT_NE(out.find(std::string("picked ") + c.Item), std::string::npos) << c.Desc << out;
    bool shown = false;
    // Starts at the confirmation, so that icons printed before the pick cannot count; among the
    // lines after it, the last one for the object decides.
    std::istringstream lines(out.substr(out.find("picked")));
    for (std::string line; std::getline(lines, line);)
      if (line.find(std::string(c.Id) + " [") != std::string::npos)
        shown = line.find(c.Icon) != std::string::npos;
    EXPECT_TRUE(shown) << c.Desc << '\n' << out;
    // An object with an intent takes no other: the commands grey out.
    const std::string again = Run("menu 1 Name\n");
    EXPECT_EQ(LineOf(again, "ID_SaveAsNew:"), "  ID_SaveAsNew: Save As New [I_WEDPLMCopy], greyed")
        << c.Desc;
  }
}

TEST_F(CommandWidgetsFixture, shouldPressAToolbarButtonOnceTheSelectionAllowsIt) {
  Select({"Saddle.1"});
  Panel->Command().UpdateCommandAndContextualMenuAvailability(1);
  const std::string out = Run("press IDD_SaveAsNewButton\n");
  EXPECT_NE(out.find("pressed IDD_SaveAsNewButton\n"), std::string::npos) << out;
  // Reads the scope itself, showing that the press changed the object and not just the printed
  // text.
  EXPECT_EQ(Scope->Object(Scope->IndexOf("Saddle.1"))->IsSavedAsNew(), 1);
  // The refill greys the commands again until the next selection.
  EXPECT_EQ(LineOf(out, "IDD_SaveAsNewButton:"),
            "  IDD_SaveAsNewButton: Save As New [I_WEDPLMCopy]");
}

} // namespace
