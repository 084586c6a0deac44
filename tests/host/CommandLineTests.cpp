// save-panel as a newcomer meets it: the help, the legend, the columns, the
// gestures of the window as script commands, the modal dialogs, the save
// request and the timings.

#include "ZULHostSaveRequest.h"
#include "ZULHostSaveScope.h"
#include "ZULHostVisibleText.h"
#include "ZULTestShell.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Every test gets a fresh object of this type, so its own directory. The settings live inside it:
// a filter mask stored by one test never reaches another, while runs within one test share it. The
// destructor does the clearing, so the directory also goes when an ASSERT or a GTEST_SKIP leaves
// the test body early.
struct CommandLineFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-command-line");
  ~CommandLineFixture() override { std::filesystem::remove_all(Dir); }

  /// save-panel with `arguments`, `input` on standard input; standard
  /// output and standard error together unless `arguments` send them apart.
  ZULShellRun SavePanel(const std::string &arguments, const std::string &input = "",
                        const std::string &environment = "") {
    // The input goes through a file, so a script needs no shell quoting, and an empty one gives
    // the program an end of file at once instead of a wait. The unnamed stream closes at the end
    // of its statement, so the text is on disk before the shell starts.
    const std::filesystem::path in = Dir / "input.txt";
    std::ofstream(in) << input;
    // The order of the pieces matters. `environment` follows the default ZUL_SETTINGS_DIR, so a
    // test can override it there, or put a whole command in front of the program. `2>&1` stands
    // before `arguments` because the shell takes redirections from left to right: a later
    // `2>/dev/null` then wins. `arguments` is shell text, so callers quote their own paths.
    return ZULRunShell("ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' " + environment +
                       " '" + ZUL_SAVE_PANEL + "' 2>&1 " + arguments + " < '" + in.string() + "'");
  }
  // Creates or truncates the file and hands back its full path, ready for a command line.
  // Directories in `name` must exist already; a failed write is not reported here. Binary mode
  // keeps the bytes as given.
  std::string Write(const std::string &name, const std::string &text) {
    std::ofstream(Dir / name, std::ios::binary) << text;
    return (Dir / name).string();
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected text
  // fails on a missing file without a check of its own. Links are followed.
  std::string Read(const std::string &name) {
    std::ifstream in(Dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A final newline adds no empty entry, while blank lines inside the text are kept: "a\n\nb\n"
  // gives three entries. Tests that count lines rely on this.
  static std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  /// The entries of the last "selected:" line of a run, in row order.
  static std::string Selected(const std::string &out) {
    // Searching from the end picks the state after the last gesture, whatever was printed before
    // it. Without such a line the result is empty and matches no expected selection.
    const size_t at = out.rfind("selected: ");
    if (at == std::string::npos)
      return {};
    std::vector<std::string> entries;
    // 10 is the length of "selected: ". If the line is the last one and has no newline, the length
    // computed from npos is still huge and substr stops at the end of the text.
    std::istringstream in(out.substr(at + 10, out.find('\n', at) - at - 10));
    for (std::string entry; std::getline(in, entry, ',');)
      entries.push_back(entry.substr(entry.find_first_not_of(' ')));
    // Takes the number behind the last "(row ", five characters long: for "Bell.1 (row 5)" stoi
    // gets "5)" and stops at the bracket. Comparing numbers rather than text puts row 10 after row
    // 9.
    auto row = [](const std::string &e) { return std::stoi(e.substr(e.rfind("(row ") + 5)); };
    // Sorting by row makes the comparison independent of the order in which the program lists the
    // entries, for example the order of the clicks.
    std::sort(entries.begin(), entries.end(),
              [&](const std::string &a, const std::string &b) { return row(a) < row(b); });
    std::string text = "selected:";
    for (size_t k = 0; k < entries.size(); ++k)
      text += (k ? ", " : " ") + entries[k];
    return text;
  }
};

// Holds three lists of commands together: the help of the program, the help of the script and the
// README. The program's help is the reference; its commands are tried one by one, then looked for
// in the other two.
TEST_F(CommandLineFixture, shouldListInTheHelpEveryCommandTheScriptRuns) {
  ZULShellRun help = SavePanel("--help");
  ASSERT_EQ(help.Exit, 0) << help.Out;
  for (const char *part :
       {"--save-request FILE", "--timings FILE", "--columns ID", "--legend", "PLM_TraceSaveScope",
        "ZUL_SETTINGS_DIR", "TMPDIR", "exit codes: 0", "CollabSpace   Collaborative Space"})
    EXPECT_NE(help.Out.find(part), std::string::npos) << part << "\n" << help.Out;
  // Every command the help names is one the script knows, and the script's
  // own help says the same.
  const size_t from = help.Out.find("script commands");
  // The command section runs from its heading to the line that starts with "environment". A
  // renamed heading breaks this cut, not only the wording.
  const size_t to = help.Out.find("\nenvironment");
  ASSERT_NE(from, std::string::npos);
  const std::string commands = help.Out.substr(from, to - from);
  int named = 0;
  for (const std::string &line : Lines(commands)) {
    if (!line.starts_with("  "))
      continue;
    // For "  click ROW" the next blank is at 7, so the word is the 5 characters from 2 on:
    // "click". A line without arguments gives npos and the rest of the line is taken.
    const std::string word = line.substr(2, line.find(' ', 2) - 2);
    ++named;
    // The word runs without arguments, so a usage error or a refusal is a fine answer here; only
    // "unknown command" shows that the help names something the script does not know. The exit
    // code is left out for that reason.
    ZULShellRun run = SavePanel("--quiet --script -", word + "\n");
    EXPECT_EQ(run.Out.find("unknown command"), std::string::npos) << word << "\n" << run.Out;
  }
  // Guards against a layout change that would leave the loop with nothing to check and let the
  // test pass on an empty list.
  EXPECT_GE(named, 30);
  ZULShellRun scriptHelp = SavePanel("--script -", "help\n");
  EXPECT_EQ(scriptHelp.Exit, 0);
  // The heading line is skipped, since the two helps need only agree on the lines below it. Those
  // must appear as one unbroken block.
  EXPECT_NE(scriptHelp.Out.find(commands.substr(commands.find('\n') + 1)), std::string::npos)
      << scriptHelp.Out;

  // and so does the README's table of the commands.
  std::ifstream readme(std::string(ZUL_TEST_DATA) + "/../../../README.md");
  ASSERT_TRUE(readme);
  int documented = 0;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("| `"))
      continue;
    // For "| `click ROW` |" the word starts at 3, after the bar, the blank and the backquote, and
    // ends at the next blank or backquote.
    const std::string word = line.substr(3, line.find_first_of(" `", 3) - 3);
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos ||
        commands.find("\n  " + word + ' ') == std::string::npos)
      continue; // a row of another table
    ++documented;
  }
  // Rows are counted, not distinct names, so a command with two rows in the README upsets the
  // equality as well as one with none.
  EXPECT_EQ(documented, named) << "a command of the help is missing from the README's table";

  ZULShellRun version = SavePanel("--version");
  EXPECT_EQ(version.Exit, 0);
  EXPECT_TRUE(version.Out.starts_with("save-panel ")) << version.Out;
}

TEST_F(CommandLineFixture, shouldExplainEveryIconOfTheTableInTheCatalogsWords) {
  ZULShellRun legend = SavePanel("--legend");
  ASSERT_EQ(legend.Exit, 0) << legend.Out;
  EXPECT_NE(legend.Out.find("  I_WEDModified: The object is modified.\n"), std::string::npos)
      << legend.Out;
  EXPECT_NE(legend.Out.find("  I_PEDLockedByOther: Locked by another user.\n"), std::string::npos);
  // The marker stands for an icon without a catalog entry, so its absence covers the entire legend
  // and not just the two icons named above.
  EXPECT_EQ(legend.Out.find("(no text in the catalog)"), std::string::npos) << legend.Out;
  // Every icon the sample's table shows, once the user gave versions and
  // exclusions, is in the legend.
  ZULShellRun table = SavePanel("--script -", "click 4\nexclude\nclick 1\n"
                                              "press IDD_MajorVersionButton\nclick 5\n"
                                              "press IDD_SaveAsNewButton\n");
  int icons = 0;
  bool inTable = false;
  for (const std::string &line : Lines(table.Out)) {
    // A title line opens a table, lines with a separator keep it open and the first line without
    // one closes it. Icon names in messages between the tables are therefore not looked at.
    inTable = line.starts_with("   | ") || (inTable && line.find(" | ") != std::string::npos);
    for (size_t at = line.find("[I_"); inTable && at != std::string::npos;
         at = line.find("[I_", at + 1), ++icons) {
      const std::string icon = line.substr(at + 1, line.find(']', at) - at - 1);
      // The two blanks in front and the colon behind make the match exact: a name that is only the
      // beginning of a longer one in the legend does not pass.
      EXPECT_NE(legend.Out.find("  " + icon + ": "), std::string::npos) << icon;
    }
  }
  // Counts every icon tag in all the tables printed by the run, repeats included. It fails if the
  // table detection above stops matching and the loop checks nothing.
  EXPECT_GT(icons, 100);
}

TEST_F(CommandLineFixture, shouldNameTheColumnsWhenOneIsUnknownAndPrintOnlyThoseAsked) {
  struct {
    const char *Desc;
    std::string Arguments, Script;
    int Exit;
    std::string Expected;
  } Cases[] = {
      {"unknown in a script", "--script -", "sort Status asc\n", 2,
       "<stdin>:1: unknown column \"Status\": the columns are Severity (Status), Modification "
       "(Modified), Lock (Lock), Name (Name)"},
      {"unknown in --columns", "--columns Name,Staus", "", 2,
       "--columns: unknown column \"Staus\": the columns are Severity (Status)"},
      {"named twice", "--columns Name,Name", "", 2, "column \"Name\" is named twice"},
      {"in the order asked", "--columns Name,Severity", "", 0, "\n   | Name "},
  };
  // Exit 2 is expected for a wrong column both in a script and on the command line; only the
  // script's message carries the position "<stdin>:1:".
  for (const auto &c : Cases) {
    ZULShellRun run = SavePanel(c.Arguments, c.Script);
    EXPECT_EQ(run.Exit, c.Exit) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
  }
  ZULShellRun two = SavePanel("--columns Name,Severity");
  const std::vector<std::string> lines = Lines(two.Out);
  const auto header = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string &l) { return l.starts_with("   | "); });
  ASSERT_NE(header, lines.end()) << two.Out;
  EXPECT_EQ(header->substr(header->find("| ") + 2, 4), "Name");
  EXPECT_NE(header->find(" | Status"), std::string::npos) << *header;
  // Two columns give two bars, one after the gutter and one between the columns. A third bar would
  // mean a column that was not asked for.
  EXPECT_EQ(std::count(header->begin(), header->end(), '|'), 2) << *header;
  // From the title line, +1 is the line of dashes, +2 is row 1 and +3 is row 2, Frame.1. The
  // blanks in the expected text pin the padding too, so a wider name or icon in the sample changes
  // it.
  EXPECT_NE((header + 3)->find("Frame.1 [I_Instance]             | 2 [I_WEDUnchanged]"),
            std::string::npos)
      << *(header + 3);
}

TEST_F(CommandLineFixture, shouldAlignATableOfWideNamesByTheColumnsTheTerminalGivesThem) {
  // Given names in ideographs, fullwidth letters, emoji, decomposed accents
  // and one too long for its cell
  const std::string scope = Write("wide.json", R"({"objects": [
    {"id": "A", "type": 0, "name": "自転車の部品"},
    {"id": "B", "type": 0, "name": "ＡＢＣ"},
    {"id": "C", "type": 0, "name": "🚲 bike"},
    {"id": "D", "type": 0, "name": "Ve\u0301lo"},
    {"id": "E", "type": 0, "name": "車車車車車車車車車車車車車車車車車車車車車車車車車", "icon": "I_Product"},
    {"id": "F", "type": 0, "name": "plain"}]})");
  ZULShellRun run = SavePanel("--columns Name,Type '" + scope + "'");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  // Then every line of the table is as wide as its header
  std::vector<std::string> table;
  for (const std::string &line : Lines(run.Out))
    if (line.find(" | ") != std::string::npos || line.find("-|-") != std::string::npos)
      table.push_back(line);
  // Eight lines are the titles, the dashes and the six objects. A message line that happened to
  // contain " | " would be collected as well and break the count.
  ASSERT_EQ(table.size(), 8u) << run.Out;
  for (const std::string &line : table) {
    // Measures up to the last separator, thus the gutter and the whole Name cell, in display
    // columns. Byte lengths would differ from row to row, as an ideograph takes three bytes but
    // two columns.
    const size_t bar = line.rfind(" | ");
    EXPECT_EQ(ZULHostDisplayWidth(line.substr(0, bar)),
              ZULHostDisplayWidth(table[0].substr(0, table[0].rfind(" | "))))
        << line;
  }
  // and the long name is cut, its icon tag kept whole, within 40 columns
  const std::string &cut = table[6];
  EXPECT_NE(cut.find("車... [I_Product]"), std::string::npos) << cut;
  // The substring starts at 5, behind "   | ", and ends after the three dots. 18 ideographs of two
  // columns and three dots make 39; a nineteenth would make 41, over the limit of 40. The icon tag
  // lies outside the measured part.
  EXPECT_EQ(ZULHostDisplayWidth(cut.substr(5, cut.find("... [") + 3 - 5)), 39u) << cut;
}

// Pins down the selection rules through an anchor row. For "click 1, ctrl-click 5, shift-click 3"
// the control-click moves the anchor to 5, the shift-click then selects 3 to 5 and drops row 1.
TEST_F(CommandLineFixture, shouldSelectAsTheWindowsClicksDo) {
  struct {
    const char *Desc;
    const char *Script;
    const char *Selected;
  } Cases[] = {
      {"a click", "click 3\n", "selected: FrontWheel.1 (row 3)"},
      {"a click replaces", "click 3\nclick 5\n", "selected: Bell.1 (row 5)"},
      {"a control-click adds", "click 3\nctrl-click 5\n",
       "selected: FrontWheel.1 (row 3), Bell.1 (row 5)"},
      {"a control-click takes out", "click 3\nctrl-click 5\nctrl-click 3\n",
       "selected: Bell.1 (row 5)"},
      {"a shift-click selects the range from the anchor", "click 2\nshift-click 4\n",
       "selected: Frame.1 (row 2), FrontWheel.1 (row 3), RearWheel.1 (row 4)"},
      {"upwards", "click 4\nshift-click 2\n",
       "selected: Frame.1 (row 2), FrontWheel.1 (row 3), RearWheel.1 (row 4)"},
      {"a shift-click replaces the selection, from the last control-click",
       "click 1\nctrl-click 5\nshift-click 3\n",
       "selected: FrontWheel.1 (row 3), RearWheel.1 (row 4), Bell.1 (row 5)"},
      {"a shift-click without a click starts at the first row", "shift-click 2\n",
       "selected: Bike (row 1), Frame.1 (row 2)"},
      {"select leaves its last row as the anchor", "select 1 3\nshift-click 4\n",
       "selected: FrontWheel.1 (row 3), RearWheel.1 (row 4)"},
  };
  // Every case starts a new process, so selection and anchor begin empty. That is what makes the
  // shift-click without an earlier click a test of the starting anchor.
  for (const auto &c : Cases) {
    ZULShellRun run = SavePanel("--script -", c.Script);
    EXPECT_EQ(run.Exit, 0) << c.Desc << "\n" << run.Out;
    EXPECT_EQ(Selected(run.Out), c.Selected) << c.Desc;
  }
  ZULShellRun bad = SavePanel("--script -", "click 0\n");
  EXPECT_EQ(bad.Exit, 2);
  EXPECT_NE(bad.Out.find("<stdin>:1: usage: click ROW (ROW from 1)"), std::string::npos) << bad.Out;
}

// The dialog state has to hold across script lines: opening is a success, a panel gesture then
// ends the run with exit 2, and commands that only read or that answer the dialog go through.
TEST_F(CommandLineFixture, shouldRefuseGesturesBehindAnOpenDialogAsAModalDialogDoes) {
  const std::string open = "the exclude dialog is open: answer it with ok or cancel";
  // Given the exclude dialog opened from the toolbar over row 4
  const std::string opened = "click 4\npress IDD_ExcludeButton\n";
  ZULShellRun run = SavePanel("--quiet --script -", opened);
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_NE(run.Out.find("pressed IDD_ExcludeButton\n" + open + "\n"), std::string::npos)
      << run.Out;
  // When a gesture on the panel comes next, it is refused with the same
  // sentence and nothing after it runs
  for (const char *gesture : {"click 8", "ctrl-click 8", "shift-click 8", "select 8", "select-all",
                              "select-ids Bike", "exclude", "restore", "zoom in", "refresh",
                              "sort Name asc", "menu 8 Name", "filter", "save"}) {
    ZULShellRun refused = SavePanel("--quiet --script -", opened + gesture + "\nshow\n");
    EXPECT_EQ(refused.Exit, 2) << gesture << "\n" << refused.Out;
    EXPECT_NE(refused.Out.find("save-panel: <stdin>:3: " + open + "\n"), std::string::npos)
        << gesture << "\n"
        << refused.Out;
  }
  // while reading the panel and answering the dialog stay allowed, and the
  // dialog excludes what was selected when it opened
  ZULShellRun answered = SavePanel("--quiet --script -", opened + "show\nhover 1 Name\nok\n");
  EXPECT_EQ(answered.Exit, 0) << answered.Out;
  // The dialog was opened over row 4, RearWheel.1. The show and hover in between must not change
  // what the ok applies to.
  EXPECT_NE(answered.Out.find("excluded 1 root: RearWheel.1"), std::string::npos) << answered.Out;
  ZULShellRun filter = SavePanel("--quiet --script -", "filter\nclick 2\n");
  EXPECT_NE(filter.Out.find("the filter dialog is open: answer it with ok or cancel\n"),
            std::string::npos)
      << filter.Out;
  EXPECT_EQ(filter.Exit, 2) << filter.Out;
}

TEST_F(CommandLineFixture, shouldWriteTheSaveRequestOfWhatTheUserLeftInTheScope) {
  // Given the sample after an exclusion of row 4 and a new version of row 1
  ZULShellRun run =
      SavePanel("--quiet --save-request '" + (Dir / "request.json").string() + "' --script -",
                "click 4\nexclude\nclick 1\npress IDD_MajorVersionButton\nsave\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_NE(run.Out.find("saved: the save request is in "), std::string::npos) << run.Out;
  // Then the request is JSON with each saved object's action and every
  // object left out
  const nlohmann::json request = nlohmann::json::parse(Read("request.json"));
  // Maps each saved id to its action. Reading a missing id with [] gives an empty string, which
  // fails the comparison without throwing; absence itself has to be tested with count, as [] would
  // insert the id.
  std::map<std::string, std::string> actions;
  for (const auto &entry : request.at("save"))
    actions[entry.at("id").get<std::string>()] = entry.at("action").get<std::string>();
  EXPECT_EQ(actions["Bike"], "new version");
  EXPECT_EQ(actions["FrontWheel.1"], "new");
  EXPECT_EQ(actions["Bell.1"], "deleted");
  EXPECT_EQ(actions["Rim"], "modified");
  EXPECT_EQ(actions.count("RearWheel.1"), 0u) << "excluded objects are not saved";
  std::vector<std::string> excluded;
  for (const auto &entry : request.at("excluded")) {
    excluded.push_back(entry.at("id").get<std::string>());
    EXPECT_FALSE(entry.contains("action"));
  }
  // Only row 4 was excluded, yet four objects are listed: those that went out with the wheel are
  // named too. The comparison includes their order.
  EXPECT_EQ(excluded,
            (std::vector<std::string>{"RearWheel.1", "Tyre", "Tyre_Geometry", "Tyre_Geometry.1"}));
  EXPECT_EQ(request.at("save").front().at("name"), "Bike");

  // A cancelled panel writes nothing, and a closed panel takes no gesture.
  ZULShellRun cancelled =
      SavePanel("--save-request '" + (Dir / "none.json").string() + "' --quiet --script -",
                "cancel-panel\nclick 1\n");
  EXPECT_EQ(cancelled.Exit, 2);
  EXPECT_NE(cancelled.Out.find("cancelled: no save request\n"), std::string::npos);
  EXPECT_NE(cancelled.Out.find("<stdin>:2: the panel is closed"), std::string::npos)
      << cancelled.Out;
  EXPECT_FALSE(std::filesystem::exists(Dir / "none.json"));
  // Without a file the request goes to standard output.
  ZULShellRun out = SavePanel("--quiet --script - 2>/dev/null", "save\n");
  EXPECT_EQ(out.Exit, 0);
  // The script's echo "> save\n" is 7 characters long and the request starts right behind it. The
  // parser accepts the text only as a whole, so anything else printed on standard output after the
  // request fails here. Standard error is dropped for the same reason.
  EXPECT_TRUE(nlohmann::json::accept(out.Out.substr(out.Out.find("> save\n") + 7))) << out.Out;
}

// The cases fail at different points: /dev/full can be opened but refuses the data, the other two
// already refuse the opening. All must end with exit 1, which sets failed output apart from the 2
// of wrong usage.
TEST_F(CommandLineFixture, shouldSayWhyASaveRequestCannotBeWritten) {
  struct {
    const char *Desc;
    std::string File;
    std::string Expected;
  } Cases[] = {
      {"a full device", "/dev/full",
       "save-panel: <stdin>:1: /dev/full: the save request cannot be "
       "written: No space left on device\n"},
      {"a missing directory", (Dir / "no" / "r.json").string(),
       "r.json: the save request cannot be written: No such file or directory\n"},
      {"a directory", Dir.string(), ": the save request cannot be written: Is a directory\n"},
  };
  for (const auto &c : Cases) {
    ZULShellRun run = SavePanel("--quiet --save-request '" + c.File + "' --script -", "save\n");
    EXPECT_EQ(run.Exit, 1) << c.Desc << "\n" << run.Out;
    // The reason must be the last thing printed, so no success message may follow it.
    EXPECT_TRUE(run.Out.ends_with(c.Expected)) << c.Desc << "\n" << run.Out;
  }
}

TEST_F(CommandLineFixture, shouldKeepAnEarlierRequestWholeWhenTheNewOneCannotBeWrittenWhole) {
  // The sample's request is far longer than the 512 bytes the limit lets a
  // file hold, so its write stops half way, as on a full disk.
  const std::string earlier = "{\"save\": [], \"excluded\": []}\n";
  // Valid but empty, hence easy to tell from the new request and from a torn one.
  const std::string request = Write("request.json", earlier);
  // The limit is set in the shell that then starts the program, which inherits it. Crossing it
  // raises SIGXFSZ, whose default ends the process; exit 1 with a message therefore demands that
  // the program meets it as an ordinary write error.
  const ZULShellRun run = ZULRunShell(
      "ulimit -f 1; ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" + ZUL_SAVE_PANEL +
      "' --quiet --save-request '" + request + "' --script - 2>&1 <<EOF\nsave\nEOF");
  EXPECT_EQ(run.Exit, 1) << run.Out;
  EXPECT_NE(run.Out.find("request.json: the save request cannot be written"), std::string::npos)
      << run.Out;
  EXPECT_EQ(Read("request.json"), earlier) << "the earlier request, not a torn one";
  // Writing beside the target and renaming keeps the old file whole, but a failed attempt must
  // also remove its temporary. The loop finds one under any suffix.
  for (const auto &entry : std::filesystem::directory_iterator(Dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
        << entry.path() << " left behind";
  // And without the limit the new request replaces it whole.
  const ZULShellRun whole =
      SavePanel("--quiet --save-request '" + request + "' --script -", "save\n");
  EXPECT_EQ(whole.Exit, 0) << whole.Out;
  EXPECT_NE(Read("request.json"), earlier);
  EXPECT_TRUE(Read("request.json").ends_with("]}\n") || Read("request.json").ends_with("}\n"))
      << Read("request.json");
}

TEST_F(CommandLineFixture, shouldReplaceARequestBesideTheTemporariesOfWritersThatAreGone) {
  // Given an earlier request with temporaries beside it: a dead writer's of
  // both spellings, and one under the very pid the save will run as (a pid
  // comes round again, in a container at every start)
  const std::string earlier = "{\"save\": [], \"excluded\": []}\n";
  const std::string request = Write("request.json", earlier);
  // Linux never hands out a pid as high as 999999999, so this writer is surely gone and its
  // leftover may be removed.
  Write("request.json.tmp.999999999", "{\"sa");
  Write("request.json.tmp.999999999.00c0ffee", "{\"sa");
  // Has the same suffix but belongs to another target: the clearing must go by the request's own
  // name and not by ".tmp." alone.
  Write("other.json.tmp.999999999", "not ours");
  // 0640 differs from the 0644 that a new file gets under the usual umask, so the check at the end
  // can tell kept permissions from default ones.
  std::filesystem::permissions(request, std::filesystem::perms(0640));
  // When a run under that pid saves (exec keeps the shell's pid)
  const ZULShellRun run =
      ZULRunShell("cd '" + Dir.string() + "' && echo '{' > request.json.tmp.$$ && exec env " +
                  "ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" + ZUL_SAVE_PANEL +
                  "' --quiet --save-request request.json --script - 2>&1 <<EOF\nsave\nEOF");
  // Then the request is written whole and the dead writers' leftovers are gone
  EXPECT_EQ(run.Exit, 0) << run.Out;
  // The run was started inside the directory and names the request without a path, so the
  // temporary and the search for leftovers must work for a bare file name too. The file already
  // lying under the run's own pid must not stop the save.
  EXPECT_TRUE(nlohmann::json::accept(Read("request.json"))) << Read("request.json");
  EXPECT_NE(Read("request.json"), earlier);
  EXPECT_FALSE(std::filesystem::exists(Dir / "request.json.tmp.999999999"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "request.json.tmp.999999999.00c0ffee"));
  EXPECT_TRUE(std::filesystem::exists(Dir / "other.json.tmp.999999999")) << "another file's";
  EXPECT_EQ(std::filesystem::status(request).permissions(), std::filesystem::perms(0640))
      << "the new request is as private as the one it replaced";
}

TEST_F(CommandLineFixture, shouldNameALoopOfLinksAsWhatKeepsTheRequestOut) {
  // The two links point at each other, so following them never reaches a file. Resolving has to
  // stop with the system's error instead of running on or replacing one of the links.
  std::filesystem::create_symlink("b.json", Dir / "a.json");
  std::filesystem::create_symlink("a.json", Dir / "b.json");
  ZULShellRun run =
      SavePanel("--quiet --save-request '" + (Dir / "a.json").string() + "' --script -", "save\n");
  EXPECT_EQ(run.Exit, 1) << run.Out;
  EXPECT_TRUE(run.Out.ends_with("a.json: the save request cannot be written: Too many levels of "
                                "symbolic links\n"))
      << run.Out;
  for (const auto &entry : std::filesystem::directory_iterator(Dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
        << entry.path() << " left behind";
}

TEST_F(CommandLineFixture, shouldWriteWhereALinkLeadsAndKeepTheLink) {
  namespace fs = std::filesystem;
  fs::create_directories(Dir / "elsewhere");
  // Link texts are relative, so they count from the directory of the link and not from the one the
  // program runs in.
  struct {
    const char *Desc;
    const char *Link;   // what request.json names
    const char *Target; // the file that gets the request, under Dir; null: none
    int Exit;
  } Cases[] = {
      {"a link to a file still to be made", "elsewhere/new.json", "elsewhere/new.json", 0},
      {"a link to a link to an earlier request", "hop.json", "elsewhere/old.json", 0},
      // No file is made for it, and the link is not replaced by the request.
      {"a link into a missing directory", "missing/new.json", nullptr, 1},
  };
  for (const auto &c : Cases) {
    // Each case rebuilds the same start. remove takes the link itself and not its target, and does
    // not complain when nothing is there, as in the first round. new.json must go so that the
    // first case really finds no file.
    fs::remove(Dir / "request.json");
    fs::remove(Dir / "hop.json");
    fs::remove(Dir / "elsewhere" / "new.json");
    Write("elsewhere/old.json", "{}\n");
    fs::create_symlink("elsewhere/old.json", Dir / "hop.json");
    fs::create_symlink(c.Link, Dir / "request.json");
    const ZULShellRun run = SavePanel(
        "--quiet --save-request '" + (Dir / "request.json").string() + "' --script -", "save\n");
    EXPECT_EQ(run.Exit, c.Exit) << c.Desc << "\n" << run.Out;
    EXPECT_TRUE(fs::is_symlink(Dir / "request.json")) << c.Desc;
    // The text of the link is compared as well: a link replaced by another one that leads straight
    // to the final file would still be a link.
    EXPECT_EQ(fs::read_symlink(Dir / "request.json").string(), c.Link) << c.Desc;
    // The target is read by its own path, which shows that the data arrived there and not in a
    // file put in the link's place.
    if (c.Target)
      EXPECT_TRUE(nlohmann::json::accept(Read(c.Target))) << c.Desc << "\n" << Read(c.Target);
    else
      EXPECT_NE(run.Out.find("request.json: the save request cannot be written: No such file or "
                             "directory"),
                std::string::npos)
          << c.Desc << "\n"
          << run.Out;
  }
}

TEST_F(CommandLineFixture, shouldNotFollowAnotherUsersLinkInASharedDirectory) {
  namespace fs = std::filesystem;
  // Given a world-writable sticky directory, as /tmp is, where another user
  // planted a link named as the request to a file of this user's
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a link to another user here";
  // The target lies outside the shared directory and belongs to this user, so plain permissions
  // would allow the write. Only the rule on links can refuse it.
  const fs::path shared = Dir / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms(01777));
  const std::string mine = Write("mine.txt", "my own notes\n");
  fs::create_symlink(mine, shared / "request.json");
  // lchown changes the owner of the link itself; chown would follow it and give away mine.txt.
  ASSERT_EQ(::lchown((shared / "request.json").c_str(), 65534, 65534), 0);
  // When the request is saved there
  const ZULShellRun run = SavePanel(
      "--quiet --save-request '" + (shared / "request.json").string() + "' --script -", "save\n");
  // Then it is refused as the kernel refuses to open through such a link
  EXPECT_EQ(run.Exit, 1) << run.Out;
  // Linux with protected symlinks follows a link in a sticky, world-writable directory only if it
  // belongs to the user following it or to the owner of the directory. Here it belongs to neither,
  // which gives "Permission denied".
  EXPECT_TRUE(run.Out.ends_with("request.json: the save request cannot be written: Permission "
                                "denied\n"))
      << run.Out;
  EXPECT_EQ(Read("mine.txt"), "my own notes\n");
  EXPECT_TRUE(fs::is_symlink(shared / "request.json"));
  // A link of this user's own there is followed
  fs::remove(shared / "request.json");
  // Same directory and same target, only the owner of the link differs. This shows that the
  // refusal above depends on the owner and not on the directory.
  fs::create_symlink(mine, shared / "request.json");
  const ZULShellRun own = SavePanel(
      "--quiet --save-request '" + (shared / "request.json").string() + "' --script -", "save\n");
  EXPECT_EQ(own.Exit, 0) << own.Out;
  EXPECT_TRUE(nlohmann::json::accept(Read("mine.txt")));
}

TEST_F(CommandLineFixture, shouldKeepAnEarlierRequestInADirectoryThatTakesNoNewFile) {
  namespace fs = std::filesystem;
  // Given a request the user may write in a directory that takes no new
  // file: the request can only be written in place. The superuser writes
  // anywhere, so it runs as nobody there.
  const bool root = geteuid() == 0;
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // The program may lie in a directory that nobody cannot enter. Trying it first turns this into a
  // skip instead of a failure that says nothing about requests.
  if (root && ZULRunShell(asNobody + "test -x '" + ZUL_SAVE_PANEL + "' 2>/dev/null").Exit != 0) {
    GTEST_SKIP() << "the user nobody cannot run the program here";
  }
  const fs::path locked = Dir / "locked";
  fs::create_directories(locked);
  const std::string earlier = "{\"save\": [], \"excluded\": []}\n";
  const std::string request = (locked / "request.json").string();
  std::ofstream(request, std::ios::binary) << earlier;
  // The run as nobody has to pass through the outer directory to reach the locked one.
  fs::permissions(Dir, fs::perms(0755));
  if (root)
    ZULRunShell("chown -R 65534:65534 '" + locked.string() + "'");
  // Without write permission on the directory neither a temporary nor a rename is possible, though
  // the file in it stays writable for its owner.
  fs::permissions(locked, fs::perms(0555));
  // The order counts: the refused run comes first and must leave the earlier request, which the
  // second run then replaces. Swapped, the comparison with the earlier text could not hold.
  struct {
    const char *Desc;
    const char *Limit;
    int Exit;
    bool Kept;
  } Cases[] = {
      // The sample's request is longer than the 512 bytes the limit lets
      // the file hold: refused before a byte of the earlier one changes.
      {"a file-size limit", "ulimit -f 1; ", 1, true},
      {"room enough", "", 0, false},
  };
  for (const auto &c : Cases) {
    // The limit is set before the change of user and passes on to the program. `env` carries the
    // settings directory because, behind setpriv, the shell no longer reads NAME=value as an
    // assignment.
    const ZULShellRun run =
        ZULRunShell(std::string(c.Limit) + (root ? asNobody : "") + "env ZUL_SETTINGS_DIR='" +
                    (Dir / "settings").string() + "' '" + ZUL_SAVE_PANEL +
                    "' --quiet --save-request '" + request + "' --script - 2>&1 <<EOF\nsave\nEOF");
    EXPECT_EQ(run.Exit, c.Exit) << c.Desc << "\n" << run.Out;
    std::ifstream in(request, std::ios::binary);
    const std::string left((std::istreambuf_iterator<char>(in)), {});
    if (c.Kept) {
      // Writing in place has no untouched copy to fall back on, so the size must be refused before
      // the file is truncated or written.
      EXPECT_NE(run.Out.find("request.json: the save request cannot be written: File too large\n"),
                std::string::npos)
          << c.Desc << "\n"
          << run.Out;
      EXPECT_EQ(left, earlier) << c.Desc << ": the earlier request, not a torn one";
    } else {
      EXPECT_TRUE(nlohmann::json::accept(left)) << c.Desc << "\n" << left;
      EXPECT_NE(left, earlier) << c.Desc;
    }
  }
  // Without write permission the destructor could not delete the request when the test runs as an
  // ordinary user. An ASSERT added in the loop above would return before this line.
  fs::permissions(locked, fs::perms(0755));
}

// The flags are independent and several can hold at once. The order shown is deleted, branch,
// copy, new version, new, modified; with none set the action is null and the object needs no
// saving.
TEST(SaveRequestTests, shouldNameOneActionByPrecedenceWhenSeveralHold) {
  struct {
    const char *Desc;
    bool Deleted, Branch, Copy, Version, New, Modified;
    const char *Action;
  } Cases[] = {
      {"unchanged", false, false, false, false, false, false, nullptr},
      {"modified", false, false, false, false, false, true, "modified"},
      {"new over modified", false, false, false, false, true, true, "new"},
      {"a new version over the change", false, false, false, true, true, true, "new version"},
      {"saved as new over a new version", false, false, true, true, false, true, "saved as new"},
      {"a branch over a copy", false, true, true, false, false, false, "saved as new branch"},
      {"deleted over everything", true, true, true, true, true, true, "deleted"},
  };
  for (const auto &c : Cases) {
    // A new scope per case keeps flags of one case out of the next.
    ZULHostSaveScope scope;
    ZULHostScopeObject *o = scope.Add("A", 0);
    o->SetDeleted(c.Deleted);
    o->SetSavedAsNewBranch(c.Branch);
    o->SetSavedAsNew(c.Copy);
    o->SetNewVersion(c.Version);
    o->SetNew(c.New);
    o->SetModified(c.Modified);
    const char *action = ZULHostSaveAction(*o);
    // EXPECT_STREQ compares the text and takes two null pointers as equal, which the "unchanged"
    // case needs.
    EXPECT_STREQ(action, c.Action) << c.Desc;
  }
}

TEST(SaveRequestTests, shouldWriteJsonThatAnyReaderAcceptsWhateverTheNames) {
  ZULHostSaveScope scope;
  ZULHostScopeObject *odd = scope.Add("quote\"back\\slash", 0);
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The 20 are bytes: the é counts two, the stray \xff one.
  odd->SetName(ZULUnicodeString(std::string("tab\tnul\0esc\x1b bad\xff é", 20)));
  odd->SetNew(true);
  scope.Add("unchanged", 0);
  // C1 and bidirectional controls, raw, would act on the terminal that
  // shows the request.
  const std::string controls = "nel\xC2\x85 rlo\xE2\x80\xAE lri\xE2\x81\xA7 ls\xE2\x80\xA8.";
  ZULHostScopeObject *shown = scope.Add(controls, 0);
  shown->SetNew(true);
  ZULHostScopeObject *out = scope.Add("out", 1);
  out->SetModified(true);
  // The object is modified as well, so it would be saved if the exclusion did not come first.
  out->SetExclusionStatus(2);
  std::ostringstream text;
  ZULHostWriteSaveRequest(scope, text);
  const nlohmann::json request = nlohmann::json::parse(text.str());
  // Four objects, two saved: the unchanged one appears nowhere and the excluded one goes to the
  // other list.
  ASSERT_EQ(request.at("save").size(), 2u) << text.str();
  EXPECT_EQ(request["save"][1]["id"], controls);
  EXPECT_NE(text.str().find(R"("nel\u0085 rlo\u202e lri\u2067 ls\u2028.")"), std::string::npos)
      << text.str();
  EXPECT_EQ(request["save"][0]["id"], "quote\"back\\slash");
  // The invalid byte \xff becomes the replacement character EF BF BD, three bytes for one, so 20
  // becomes 22. The zero byte and the escape character survive the round trip.
  EXPECT_EQ(request["save"][0]["name"], std::string("tab\tnul\0esc\x1b bad\xEF\xBF\xBD é", 22));
  EXPECT_EQ(request.at("excluded"), nlohmann::json::parse(R"([{"id": "out", "name": ""}])"));
}

TEST_F(CommandLineFixture, shouldRefuseAnOutputThatWouldOverwriteAnInput) {
  const std::string scopeText = R"({"objects": [{"id": "A", "type": 0, "modified": true}]})";
  const std::string scope = Write("scope.json", scopeText);
  const std::string script = Write("script.txt", "save\n");
  std::filesystem::create_symlink("scope.json", Dir / "link.json");
  // The path sub/../out.json resolves only if sub exists. It spells the same file in another way,
  // so comparing the path texts would miss the clash.
  std::filesystem::create_directory(Dir / "sub");
  // Points to a file not made yet, so the clash must be found from where the link leads; there is
  // no file on either side to compare.
  std::filesystem::create_symlink("out.json", Dir / "to-out.json");
  Write("scope.json.request", "{}\n");
  struct {
    const char *Desc;
    std::string Arguments;
    std::string Expected;
  } Cases[] = {
      {"timings over the scope", "--timings '" + scope + "' '" + scope + "'",
       "--timings: " + scope + " is the save scope read"},
      {"timings over the scope by a link",
       "--timings '" + (Dir / "link.json").string() + "' '" + scope + "'",
       "link.json is the save scope read"},
      {"the request over the script", "--save-request '" + script + "' --script '" + script + "'",
       "script.txt is the script run"},
      {"the request over the scope", "--save-request '" + scope + "' --script - '" + scope + "'",
       "scope.json is the save scope read"},
      // The timings, written last, would replace the request.
      {"the timings over the request, still to be made",
       "--save-request '" + (Dir / "out.json").string() + "' --timings '" +
           (Dir / "sub" / ".." / "out.json").string() + "' --script - '" + scope + "'",
       "--save-request: " + (Dir / "out.json").string() + " is the file of --timings too"},
      {"the timings over the request by a link to a file still to be made",
       "--save-request '" + (Dir / "to-out.json").string() + "' --timings '" +
           (Dir / "out.json").string() + "' --script - '" + scope + "'",
       "to-out.json is the file of --timings too"},
      {"the timings over an earlier request",
       "--save-request '" + scope + ".request' --timings '" + scope + ".request' --script - '" +
           scope + "'",
       "scope.json.request is the file of --timings too"},
  };
  // A refusal has to come before anything is written. All files are therefore checked after each
  // case, including those the case does not name, and out.json must not even be created empty.
  for (const auto &c : Cases) {
    const ZULShellRun run = SavePanel(c.Arguments, "save\n");
    EXPECT_EQ(run.Exit, 2) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
    EXPECT_EQ(Read("scope.json"), scopeText) << c.Desc;
    EXPECT_EQ(Read("script.txt"), "save\n") << c.Desc;
    EXPECT_FALSE(std::filesystem::exists(Dir / "out.json")) << c.Desc;
    EXPECT_EQ(Read("scope.json.request"), "{}\n") << c.Desc;
  }
  // Another file is written as asked.
  const ZULShellRun run = SavePanel("--timings '" + (Dir / "t.txt").string() + "' '" + scope + "'");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_TRUE(Read("t.txt").starts_with("load\t")) << Read("t.txt");
}

TEST_F(CommandLineFixture, shouldTimeEachCommandAndPrintNoListWhenQuiet) {
  const std::string timings = (Dir / "timings.tsv").string();
  ZULShellRun run = SavePanel("--quiet --timings '" + timings + "' --script -",
                              "# a comment\nselect-all\n\nsort Name desc\nexclude\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find(" | "), std::string::npos) << "no table\n" << run.Out;
  EXPECT_NE(run.Out.find("excluded "), std::string::npos) << "messages still\n" << run.Out;
  const std::vector<std::string> lines = Lines(Read("timings.tsv"));
  // Five entries: load, fill and the three commands. The comment and the blank line are not timed
  // but still count as script lines, hence the numbers 2, 4 and 5 in the steps.
  ASSERT_EQ(lines.size(), 5u) << Read("timings.tsv");
  const char *steps[] = {"load", "fill", "2:select-all", "4:sort", "5:exclude"};
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t tab = lines[k].find('\t');
    EXPECT_EQ(lines[k].substr(0, tab), steps[k]);
    ASSERT_NE(tab, std::string::npos);
    size_t used = 0;
    const double ms = std::stod(lines[k].substr(tab + 1), &used);
    // `used` is how many characters stod consumed. Together with the step and the tab they must
    // make up the line, so a unit or other text after the number fails.
    EXPECT_EQ(tab + 1 + used, lines[k].size()) << lines[k];
    EXPECT_GE(ms, 0.0) << lines[k];
  }
  ZULShellRun quiet = SavePanel("--quiet");
  EXPECT_EQ(quiet.Exit, 0);
  // Standard error is merged into Out, so this rules out stray warnings as well as the table.
  EXPECT_EQ(quiet.Out, "");
  ZULShellRun unwritable = SavePanel("--timings '" + (Dir / "no" / "t.tsv").string() + "'");
  EXPECT_EQ(unwritable.Exit, 1) << "output that cannot be written, as a save request's";
  EXPECT_NE(unwritable.Out.find("t.tsv: cannot be written: No such file or directory"),
            std::string::npos)
      << unwritable.Out;
}

TEST_F(CommandLineFixture, shouldKeepTheEarlierTimingsFileWholeUntilARunReplacesIt) {
  // Given the timings of an earlier run, and a link to them
  const std::string before = "load\t1\nfill\t2\n";
  const std::string timings = Write("timings.tsv", before);
  std::filesystem::create_symlink("timings.tsv", Dir / "link.tsv");
  // The order matters: the first two runs must leave the earlier timings in place, and only the
  // third replaces them.
  struct {
    const char *Desc;
    std::string Arguments;
    std::string Input;
    int Exit;
    const char *Lines; // the timings file's first steps after the run
  } Cases[] = {
      // The run stops on its scope: nothing was timed, nothing is written.
      {"a scope that cannot be read",
       "--timings '" + timings + "' '" + (Dir / "none.json").string() + "'", "", 2,
       "load\t1\nfill\t2\n"},
      // A file-size limit refuses the write: the earlier file stays whole.
      {"a file-size limit", "--timings '" + timings + "' --script -", "select-all\n", 1,
       "load\t1\nfill\t2\n"},
      {"a run through a link", "--timings '" + (Dir / "link.tsv").string() + "' --script -",
       "select-all\n", 0, "load\t"},
  };
  for (const auto &c : Cases) {
    const bool limited = std::string(c.Desc) == "a file-size limit";
    // For the limited case a shell is put in front of the program: it forbids any file to grow,
    // then replaces itself with the program, which it got as $0, and the arguments in "$@". The
    // test's own input file was written before and is not affected.
    const ZULShellRun run =
        SavePanel(c.Arguments, c.Input, limited ? "sh -c 'ulimit -f 0; exec \"$0\" \"$@\"'" : "");
    EXPECT_EQ(run.Exit, c.Exit) << c.Desc << "\n" << run.Out;
    EXPECT_TRUE(Read("timings.tsv").starts_with(c.Lines)) << c.Desc << "\n" << Read("timings.tsv");
    EXPECT_TRUE(std::filesystem::is_symlink(Dir / "link.tsv")) << c.Desc;
  }
}

TEST_F(CommandLineFixture, shouldSayUnderATableTooWideForTheTerminalHowToNarrowIt) {
  if (ZULRunShell("command -v script >/dev/null").Exit != 0)
    GTEST_SKIP() << "no script(1) to give the program a terminal";
  // script(1) runs the command on a pseudo-terminal and stty sets its width to 100, so the result
  // does not depend on the terminal the tests run in, or on there being one.
  auto onTerminal = [&](const std::string &arguments) {
    return ZULRunShell("ZUL_SETTINGS_DIR='" + (Dir / "settings").string() +
                       "' script -qec \"stty cols 100; '" + ZUL_SAVE_PANEL + "' " + arguments +
                       "\" /dev/null </dev/null");
  };
  const std::string hint = "--columns ID,ID,... prints fewer";
  ZULShellRun wide = onTerminal("");
  EXPECT_NE(wide.Out.find(" columns wide, the terminal 100: " + hint), std::string::npos)
      << wide.Out;
  EXPECT_EQ(onTerminal("--columns Name,Severity").Out.find(hint), std::string::npos);
  // The same wide table is printed without a terminal, where there is no width to compare with,
  // and the hint would only disturb what reads the output.
  EXPECT_EQ(SavePanel("").Out.find(hint), std::string::npos) << "a pipe gets no hint";
}

TEST_F(CommandLineFixture, shouldReadAnEmptyValueVariableAsUnset) {
  // Changes one filter box and confirms it, which makes the program store its mask. The place
  // where that file appears tells which directory was chosen.
  const std::string storeMask = "filter\ncheck RInstCKB off\nok\n";
  const std::string home = (Dir / "home").string(), xdg = (Dir / "xdg").string();
  struct {
    const char *Desc;
    std::string Environment;
    std::filesystem::path Stored; ///< where the filter mask goes
  } Cases[] = {
      {"empty settings directory", "ZUL_SETTINGS_DIR= XDG_CONFIG_HOME='" + xdg + "'",
       Dir / "xdg" / "zulplmlistframe" / "SavePanel.prefs"},
      {"empty settings directory and XDG home",
       "ZUL_SETTINGS_DIR= XDG_CONFIG_HOME= HOME='" + home + "'",
       Dir / "home" / ".config" / "zulplmlistframe" / "SavePanel.prefs"},
  };
  for (const auto &c : Cases) {
    // The empty ZUL_SETTINGS_DIR stands behind the fixture's own value in the command and so
    // replaces it.
    ZULShellRun run = SavePanel("--quiet --script -", storeMask, c.Environment);
    EXPECT_EQ(run.Exit, 0) << c.Desc << "\n" << run.Out;
    EXPECT_TRUE(std::filesystem::exists(c.Stored)) << c.Desc << "\n" << run.Out;
  }
  // An empty variable taken as a directory would yield a bare file name. The shell inherits the
  // working directory of the tests, so this is where the file would turn up.
  EXPECT_FALSE(std::filesystem::exists("SavePanel.prefs")) << "never the current directory";
  // The resources and the save options are those of an unset variable.
  const ZULShellRun unset = SavePanel("--script -", "hover 1 Name\n");
  EXPECT_EQ(SavePanel("--script -", "hover 1 Name\n", "ZUL_RESOURCE_PATH= ZUL_SAVE_OPTIONS=").Out,
            unset.Out);
  // Makes sure the compared output holds the tooltip, so that the equality above is not one
  // between two runs that both showed nothing.
  EXPECT_NE(unset.Out.find("Minor Version: "), std::string::npos) << unset.Out;
  // An empty temporary directory is the system's.
  const std::string name = "zul-empty-tmpdir-" + std::to_string(getpid());
  // RTXNAME becomes part of the dump's file name. With the pid in it, test processes running side
  // by side do not meet in the shared /tmp.
  ZULShellRun dump =
      SavePanel("--quiet --script -", "env PED_TRACE 1\ndump\n", "TMPDIR= RTXNAME=" + name);
  EXPECT_NE(dump.Out.find("dumped to /tmp/" + name + "_WED_1.htm"), std::string::npos) << dump.Out;
  // The dump lies outside the fixture's directory, so the destructor does not remove it.
  std::filesystem::remove("/tmp/" + name + "_WED_1.htm");
}

} // namespace
