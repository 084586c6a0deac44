// save-panel end to end: the program a newcomer runs, driven as a user would.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
  int Exit;
  std::string Out; ///< standard output and standard error together
};

/// Runs save-panel with `arguments` and `input` on standard input, in a
/// settings directory of its own.
struct SavePanelFixture : ::testing::Test {
  std::filesystem::path Dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zul-save-panel-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  ~SavePanelFixture() override { std::filesystem::remove_all(Dir); }

  ProgramRun SavePanel(const std::string &arguments, const std::string &input = "") {
    std::filesystem::path in = Dir / "input.txt";
    std::ofstream(in) << input;
    std::string command = "ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" +
                          ZUL_SAVE_PANEL + "' " + arguments + " < '" + in.string() + "' 2>&1";
    ProgramRun run{-1, {}};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
      return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.Out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  std::string Write(const std::string &name, const std::string &text) {
    std::ofstream(Dir / name) << text;
    return (Dir / name).string();
  }
};

TEST_F(SavePanelFixture, shouldShowTheSampleScopeWithTitlesLabelsAndIcons) {
  ProgramRun run = SavePanel("");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find("Status"), 0u) << "the titles come first:\n" << run.Out;
  EXPECT_NE(run.Out.find("Bike [I_Product]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("[I_PEDLockedByOther]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("[I_WEDDeleted]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(" rows\n"), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldShowTilesAndTheImmersivePanel) {
  ProgramRun run = SavePanel("--tiles");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  // Each tile is a block of its own, headed by its place in the grid: the
  // two views are not to be mistaken for each other.
  EXPECT_EQ(run.Out.find("tile 1 at grid row 1, column 1\n  Status: 1 ["), 0u) << run.Out;
  EXPECT_NE(run.Out.find("\ntile 5 at grid row 2, column 1\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n  Name: Bike [I_Product]\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n19 tiles, 4 to a grid row (tile mode 3)\n"), std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find(" | "), std::string::npos) << "no table\n" << run.Out;
  EXPECT_NE(run.Out.find("toolbar: shown"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("save item: LabelSave"), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldShowThePlaceholderTileOfAnEmptyScope) {
  std::string file = Write("empty.json", R"({"objects": []})");
  ProgramRun run = SavePanel("--tiles '" + file + "'");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find("tile 1 at grid row 1, column 1\n  Status: [I_RMVWarning]\n  Name: "),
            0u)
      << run.Out;
  EXPECT_NE(run.Out.find("\n1 tile, "), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldRefuseBadInputWithOneMessageAndExitCodeTwo) {
  struct {
    const char *Desc;
    std::string Arguments;
    const char *Expected;
  } Cases[] = {
      {"missing file", "'" + (Dir / "nowhere.json").string() + "'", "nowhere.json"},
      {"malformed file", "'" + Write("bad.json", "{\"objects\": [") + "'", "bad.json"},
      {"unknown option", "--colour", "unknown option --colour"},
      {"script without file", "--script", "--script needs one file name"},
      {"missing script", "--script '" + (Dir / "none.txt").string() + "'", "cannot be opened"},
  };
  for (const auto &c : Cases) {
    ProgramRun run = SavePanel(c.Arguments);
    EXPECT_EQ(run.Exit, 2) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
  }
}

TEST_F(SavePanelFixture, shouldSortAndShowTooltipsThroughTheView) {
  ProgramRun run = SavePanel("--script -", "# the bike\nsort Name desc\nhover 1 Name\nhover 1 Comment\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  size_t sorted = run.Out.find("sorted by Name, descending");
  ASSERT_NE(sorted, std::string::npos) << run.Out;
  size_t tooltip = run.Out.find("tooltip of row 1, Name:\n  Name: ");
  ASSERT_NE(tooltip, std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("tooltip of row 1, Comment:"), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldStopAtTheFirstBadLineNamingIt) {
  struct {
    const char *Desc;
    const char *Script;
    const char *Expected;
  } Cases[] = {
      {"unknown command", "show\nfly away\nshow\n", "<stdin>:2: unknown command \"fly\""},
      {"bad order", "sort Name upward\n", "<stdin>:1: usage: sort COLUMN asc|desc"},
      {"unknown column", "\nsort Colour asc\n", "<stdin>:2: unknown column \"Colour\""},
      {"row out of range", "hover 999 Name\n", "<stdin>:1: no row 999"},
      {"row not a number", "hover one Name\n", "<stdin>:1: usage: hover ROW COLUMN"},
      {"unknown option", "option Save_Everything on\n", "unknown save option \"Save_Everything\""},
      {"bad dashboard value", "dashboard toolbar lots\n", "usage: dashboard toolbar|help VALUE"},
  };
  for (const auto &c : Cases) {
    ProgramRun run = SavePanel("--script -", c.Script);
    EXPECT_EQ(run.Exit, 2) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
  }
  ProgramRun stopped = SavePanel("--script -", "show\nfly away\nshow\n");
  EXPECT_EQ(stopped.Out.find("> show", stopped.Out.find("fly away")), std::string::npos)
      << "no later line runs\n" << stopped.Out;
}

TEST_F(SavePanelFixture, shouldFollowTheDashboardPreferencesOnRefresh) {
  ProgramRun run = SavePanel("--tiles --script -", "dashboard toolbar 0\ndashboard help 2\nrefresh\npanel\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_NE(run.Out.find("toolbar: hidden"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("help area: hidden"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("immersive view refreshed: 2"), std::string::npos)
      << "once when the panel opened, once for the script's refresh\n" << run.Out;
}

TEST_F(SavePanelFixture, shouldExplainRevisionsWhenTheOptionIsOn) {
  ProgramRun run = SavePanel("--script -", "option Save_SingleRevisionColumn on\nhover 1 Name\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find("Minor Version:", run.Out.find("tooltip of row 1")), std::string::npos)
      << run.Out;
}

} // namespace
