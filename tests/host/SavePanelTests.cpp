// save-panel end to end: the program a newcomer runs, driven as a user would.

#include "ZULHostSaveScope.h"
#include "ZULTestShell.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The two streams share one string, so a test can check the order of a message and the output
// around it as well as the texts.
struct ProgramRun {
  int Exit;
  std::string Out; ///< standard output and standard error together
};

/// Runs save-panel with `arguments` and `input` on standard input, in a
/// settings directory of its own.
struct SavePanelFixture : ::testing::Test {
  std::filesystem::path Dir = ZULMakeTempDir("zul-save-panel");
  // Done in the destructor, which also runs after a failed ASSERT has left the test early.
  ~SavePanelFixture() override { std::filesystem::remove_all(Dir); }

  // `arguments` goes into the shell command as it stands: callers quote their own paths, and may
  // add redirections such as "> /dev/full" or "2>file". Standard input always comes from a file,
  // so a run without input meets its end at once and does not wait on a terminal.
  ProgramRun SavePanel(const std::string &arguments, const std::string &input = "") {
    std::filesystem::path in = Dir / "input.txt";
    // The temporary stream is closed by the end of the statement, so the program finds the whole
    // input. The name input.txt is taken: a test that writes its own loses it here.
    std::ofstream(in) << input;
    // Standard error joins the pipe first, so that `arguments` may send
    // standard output elsewhere.
    std::string command = "ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" +
                          ZUL_SAVE_PANEL + "' 2>&1 " + arguments + " < '" + in.string() + "'";
    const ZULShellRun shell = ZULRunShell(command);
    return ProgramRun{shell.Exit, shell.Out};
  }
  // Returns the full path without quotes; whoever puts it into a command has to add them.
  std::string Write(const std::string &name, const std::string &text) {
    std::ofstream(Dir / name) << text;
    return (Dir / name).string();
  }
};

TEST_F(SavePanelFixture, shouldShowTheSampleScopeWithTitlesLabelsAndIcons) {
  ProgramRun run = SavePanel("");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find("toolbar\n"), 0u) << "the toolbar comes first:\n" << run.Out;
  EXPECT_NE(run.Out.find("\n   | Status"), std::string::npos) << "then the titles:\n" << run.Out;
  // A cell shows its text first and then the name of its icon in brackets, so this one search
  // checks both and that they stand together.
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
  // With four tiles to a grid row, tile 5 is the first of row 2: (5 - 1) / 4 + 1 = 2 and (5 - 1) %
  // 4 + 1 = 1.
  EXPECT_NE(run.Out.find("\ntile 5 at grid row 2, column 1\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n  Name: Bike [I_Product]\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\n19 tiles, 4 to a grid row (tile mode 3)\n"), std::string::npos)
      << run.Out;
  // The table's cell boundary must be absent altogether, which tells the tile view from the list.
  EXPECT_EQ(run.Out.find(" | "), std::string::npos) << "no table\n" << run.Out;
  EXPECT_NE(run.Out.find("toolbar: shown"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("save item: LabelSave"), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldNeverLetATextOfTheFileLookLikeACellBoundary) {
  // Given texts that hold the table's own boundary, at either end, doubled,
  // past the cut of a cell, and in an icon name
  const std::string file = Write("bars.json", R"({"objects": [
      {"id": "A", "type": 0, "name": "x | [I_WEDDeleted]", "comment": "| a |"},
      {"id": "B", "type": 1, "name": "||", "icon": "I_Part] | [I_WEDNew", "modified": true},
      {"id": "C", "type": 1, "name": ")" + std::string(38, 'n') +
                                                  R"( | y", "comment": "é | ü"}]})");
  ProgramRun run = SavePanel("'" + file + "'");
  ASSERT_EQ(run.Exit, 0) << run.Out;

  // Then every line of the table has the header's boundaries and no more
  std::istringstream lines(run.Out);
  std::string line;
  // npos stands for "titles not seen yet", so the toolbar's lines above the table are not held to
  // its count of bars.
  size_t boundaries = std::string::npos, rows = 0;
  while (std::getline(lines, line)) {
    if (line.find(" | Status") != std::string::npos)
      boundaries = std::count(line.begin(), line.end(), '|');
    else if (boundaries != std::string::npos && line.find(" | ") != std::string::npos) {
      // Bars are counted without the blanks around them: one left unescaped in a text makes the
      // count differ from the header's, wherever it stands in the cell.
      EXPECT_EQ(size_t(std::count(line.begin(), line.end(), '|')), boundaries) << line;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 4u) << "the rule and three rows\n" << run.Out;
  // 7c is the code of the bar. The escaped text keeps its bracketed part, but no longer parts two
  // cells; the blanks after it are the cell's padding.
  EXPECT_NE(run.Out.find("| x \\x7c [I_WEDDeleted]  "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\\x7c\\x7c [I_Part] \\x7c [I_WEDNew]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\\x7c a \\x7c"), std::string::npos) << run.Out;

  // The tiles part nothing: their texts stay as they are
  ProgramRun tiles = SavePanel("--tiles '" + file + "'");
  EXPECT_NE(tiles.Out.find("  Name: x | [I_WEDDeleted]\n"), std::string::npos) << tiles.Out;
}

// Left as it is, the first name would read as two entries, "Bolt" and "M6 (row 9)", followed by
// "Nut (row 1)". Its commas are therefore written as \x2c, the code of the comma, and a plain ", "
// is left to part the entries.
TEST_F(SavePanelFixture, shouldListEachSelectedOrZoomedObjectAsOneEntryWhateverItsName) {
  // Given names that hold the lists' own parting ", " and what follows it
  const std::string file = Write("commas.json", R"({"objects": [
      {"id": "A", "type": 0, "name": "Bolt, M6 (row 9), Nut", "aggregatedChildren": true},
      {"id": "B", "type": 2, "name": "Shape", "parent": "A"},
      {"id": "C", "type": 0, "name": "Plate"}]})");
  // When both are selected and the first is zoomed into
  ProgramRun run = SavePanel("--quiet --script - '" + file + "'", "select 1 2\nshow\nzoom in\nshow\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  // Then each line names two objects, and only the lines' commas part them
  EXPECT_NE(run.Out.find("\nselected: Bolt\\x2c M6 (row 9)\\x2c Nut (row 1), Shape (row 2)\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("\nzoomed into: Bolt\\x2c M6 (row 9)\\x2c Nut\n"), std::string::npos)
      << run.Out;
}

TEST_F(SavePanelFixture, shouldShowThePlaceholderTileOfAnEmptyScope) {
  std::string file = Write("empty.json", R"({"objects": []})");
  ProgramRun run = SavePanel("--tiles '" + file + "'");
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out.find("tile 1 at grid row 1, column 1\n  Status: [I_RMVWarning]\n  Name: "), 0u)
      << run.Out;
  // The placeholder counts as a tile, and the count is worded in the singular.
  EXPECT_NE(run.Out.find("\n1 tile, "), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldRefuseBadInputWithOneMessageAndExitCodeTwo) {
  // Write() runs while the table is being filled, so the malformed file exists before the first
  // run. The two missing files are only named, never created.
  struct {
    const char *Desc;
    std::string Arguments;
    const char *Expected;
  } Cases[] = {
      {"missing file", "'" + (Dir / "nowhere.json").string() + "'", "nowhere.json"},
      {"malformed file", "'" + Write("bad.json", "{\"objects\": [") + "'", "bad.json"},
      {"unknown option", "--colour", "unknown option --colour"},
      {"script without file", "--script", "--script needs one file name"},
      {"missing script", "--script '" + (Dir / "none.txt").string() + "'",
       "none.txt: cannot be opened: No such file or directory"},
  };
  for (const auto &c : Cases) {
    ProgramRun run = SavePanel(c.Arguments);
    // Code 2 stands for bad input, be it a file, an option or a script; an output that cannot be
    // written gives 1 in the tests further down.
    EXPECT_EQ(run.Exit, 2) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
  }
}

TEST_F(SavePanelFixture, shouldStandHostileInputWithVisibleTextsAndOneLineMessages) {
  // A million bytes, used as id, word, name and comment: long enough that a message quoting it
  // whole would break the size bound checked at the end.
  const std::string ids1M(1000000, 'x');
  const std::string sparse = (Dir / "huge.json").string();
  std::ofstream(sparse).close();
  // One byte above the limit, so the check is made right at its edge. Growing an empty file this
  // way leaves a hole and writes no data.
  std::filesystem::resize_file(sparse, ZULHostSaveScope::MaxFileSize + 1); // no disk used
  // Writes the file and returns its path quoted for the shell, so a case can build its argument in
  // place.
  auto file = [&](const std::string &name, const std::string &text) {
    return "'" + Write(name, text) + "'";
  };
  const std::string controls =
      file("controls.json",
           R"({"objects": [{"id": "A", "type": 0, )"
           R"("name": "A\u001b[2JB\rC\nD\u0000E\u009b", "comment": "x\u001by\rz\nz2"}]})");
  const std::string dir = (Dir / "scripts").string();
  std::filesystem::create_directory(dir);
  // Bytes are counted from 1: {"objects": []} has 15, so the NUL after it is byte 16. Texts with a
  // NUL inside are built with an explicit length, because a string made from a plain literal ends
  // at the first one.
  struct {
    const char *Desc;
    // Goes through the shell, so a case can also redirect: "> /dev/full" gives an output that
    // refuses writes, and ">&-" one that is closed from the start.
    std::string Arguments;
    std::string Input; ///< standard input
    // 0 for input that is shown, however odd; 2 for input that is refused; 1 when standard output
    // fails.
    int Exit;
    std::string Expected; ///< the whole output when Whole, else a part of it
    bool Whole;
  } Cases[] = {
      // Texts of a file are shown with their control characters escaped.
      {"controls in a cell", controls, "", 0, "| A\\x1b[2JB\\rC\\nD\\x00E\\u009b | ", false},
      {"controls in a tile", "--tiles " + controls, "", 0,
       "\n  Name: A\\x1b[2JB\\rC\\nD\\x00E\\u009b\n  Comment: x\\x1by\\rz\n", false},
      {"controls in a tooltip", "--script - " + controls, "hover 1 Comment\n", 0,
       "tooltip of row 1, Comment:\n  x\\x1by\\rz\n  z2\n", false},
      {"controls in an id of a message",
       file("dup.json", R"({"objects": [{"id": "A\nB", "type": 0}, {"id": "A\nB", "type": 1}]})"),
       "", 2, "dup.json: object 2 (\"A\\nB\"): the id is already used by object 1", false},
      {"invalid UTF-8 in a script", "--script -", "sort Name asc\n\xff\x1b\n", 2,
       "> \\xff\\x1b\nsave-panel: <stdin>:2: unknown command \"\\xff\\x1b\"\n", false},
      // A NUL byte is a fault where it stands.
      {"NUL after a document", file("nul.json", std::string("{\"objects\": []}\0garbage", 23)), "",
       2, "nul.json: malformed JSON at byte 16: NUL byte", false},
      {"NUL-filled file", file("zeros.json", std::string(4096, '\0')), "", 2,
       "zeros.json: malformed JSON at byte 1: NUL byte", false},
      {"NUL inside a string", file("nul2.json", std::string("{\"objects\": [{\"id\": \"A\0\"", 25)),
       "", 2, "nul2.json: malformed JSON at byte 23: NUL byte", false},
      {"endless zeros", "/dev/zero", "", 2,
       "save-panel: /dev/zero: malformed JSON at byte 1: NUL byte\n", true},
      // Sizes are bounded, and so are quotations.
      {"file above the limit", "'" + sparse + "'", "", 2,
       "save-panel: " + sparse + ": the file is larger than 1 GiB, the limit of a save scope\n",
       true},
      {"1 MB id in a message",
       file("long-id.json", R"({"objects": [{"id": ")" + ids1M + R"(", "type": 9}]})"), "", 2,
       "long-id.json: object 1 (\"" + std::string(64, 'x') +
           "...\"): type: unknown type code 9 (expected 0 to 5)\n",
       false},
      {"1 MB token in a message", file("long-token.json", R"({"objects": [{"id": ")" + ids1M), "",
       2, "; last read: '\"" + std::string(63, 'x') + "...'\n", false},
      {"1 MB word in a script", "--script -", ids1M + "\n", 2,
       "<stdin>:1: unknown command \"" + std::string(64, 'x') + "...\"\n", false},
      {"2,000-digit number",
       file("digits.json", R"({"objects": [{"id": "A", "type": )" + std::string(2000, '9') + "}]}"),
       "", 2, "number overflow parsing '" + std::string(64, '9') + "...'\n", false},
      {"script line above the limit", "--script -", "show\n" + std::string(2 << 20, 'x') + "\n", 2,
       "save-panel: <stdin>:2: the line is longer than 1 MiB, the limit of a script line\n", false},
      {"endless script", "--script /dev/zero", "", 2,
       "save-panel: /dev/zero:1: the line is longer than 1 MiB, the limit of a script line\n",
       true},
      {"quote inside a message",
       file("after.json", R"({"objects": [{"id": "A", "type": 0, "name": ")" + ids1M + "\"}]})"),
       "", 2, "; last read: '\"" + std::string(63, 'x') + "...'; expected end of input\n", false},
      {"4,096-character name in the selection line",
       "--script - " + file("long-name.json", R"({"objects": [{"id": "A", "type": 0, "name": ")" +
                                                  std::string(4096, 'n') + "\"}]}"),
       "select 1\n", 0, "selected: " + std::string(37, 'n') + "... (row 1)\n", false},
      // A tooltip shows a whole comment, up to a screenful.
      {"1 MB comment hovered",
       "--quiet --script - " + file("long-comment.json", R"({"objects": [{"id": "A", "type": 0, )"
                                                         R"("comment": ")" +
                                                             ids1M + "\"}]}"),
       "hover 1 Comment\n", 0,
       "tooltip of row 1, Comment:\n  " + std::string(997, 'x') + "... (999003 more characters)\n",
       false},
      {"comment of 10,000 lines hovered",
       "--quiet --script - " +
           file(
               "many-lines.json", R"({"objects": [{"id": "A", "type": 0, "comment": ")" +
                                      [] {
                                        std::string lines;
                                        // The comment ends in a line break, so it counts as 10001
                                        // lines, the last one empty. Forty are shown, which leaves
                                        // the 9961 of the expected text. The 1 MB comment is cut
                                        // by the same sort of sum: 1000000 - 997 = 999003.
                                        for (int k = 1; k <= 10000; ++k)
                                          lines += "line " + std::to_string(k) + "\\n";
                                        return lines;
                                      }() +
                                      "\"}]}"),
       "hover 1 Comment\n", 0, "\n  line 40\n  ... (9961 more lines)\n", false},
      // Nesting a million deep, where a recursive reader would overflow
      // its stack: as an object, and skipped inside an unknown field.
      {"nesting a million deep",
       file("deep.json",
            "{\"objects\": [" + std::string(1000000, '[') + std::string(1000000, ']') + "]}"),
       "", 2, "deep.json: object 1 is not a JSON object\n", false},
      {"nesting a million deep in an unknown field, cut short",
       file("deep-field.json",
            R"({"objects": [{"id": "A", "type": 0, "x": )" + std::string(1000000, '[')),
       "", 2, "deep-field.json: object 1 (\"A\"): unknown field \"x\"\n", false},
      // Links that loop are the file's fault.
      {"cycle of aggregating parents", file("parents.json", R"({"objects": [
           {"id": "A", "type": 0, "aggregatedChildren": true, "parent": "B"},
           {"id": "B", "type": 0, "aggregatedChildren": true, "parent": "A"}]})"),
       "", 2, "parents.json: cycle of parents: A -> B -> A\n", false},
      {"own substitute",
       file("own.json", R"({"objects": [{"id": "A", "type": 0, "substitutes": ["A"]}]})"), "", 2,
       "own.json: cycle of substitutes: A -> A\n", false},
      {"cycle of substitutes",
       file("subst.json", R"({"objects": [{"id": "A", "type": 0, "substitutes": ["B"]},
           {"id": "B", "type": 0, "substitutes": ["C"]}, {"id": "C", "type": 0, "substitutes": ["B"]}]})"),
       "", 2, "subst.json: cycle of substitutes: B -> C -> B\n", false},
      // Arguments and output.
      {"empty file name", "''", "", 2,
       "save-panel: \"\": cannot open the file: No such file or directory\n", true},
      {"output on a full device", "> /dev/full", "", 1, "save-panel: <stdout>: cannot be written\n",
       true},
      // The request to a full standard output is that output's one fault.
      {"save to a full output", "--script - > /dev/full", "save\n", 1,
       "save-panel: <stdin>:1: <stdout>: the save request cannot be written\n", true},
      {"closed output", ">&-", "", 1, "save-panel: <stdout>: cannot be written: it is closed\n",
       true},
      {"script with a byte-order mark", "--script -", "\xEF\xBB\xBFshow\n", 0, "> show\ntoolbar\n",
       false},
      {"script a directory", "--script '" + dir + "'", "", 2,
       "save-panel: " + dir + ": cannot be opened: it is a directory\n", true},
      // The tile view shows tiles, not the list's table.
      {"tiles", "--tiles " + controls, "", 0, "tile 1 at grid row 1, column 1\n  Status: 1 [",
       false},
  };
  for (const auto &c : Cases) {
    ProgramRun run = SavePanel(c.Arguments, c.Input);
    // A failure quotes at most 2000 bytes of the output, which keeps the log readable if a case
    // does print its megabyte.
    EXPECT_EQ(run.Exit, c.Exit) << c.Desc << "\n" << run.Out.substr(0, 2000);
    // Equality is for the cases where nothing else may be printed; a search would let a second
    // message pass unnoticed.
    if (c.Whole)
      EXPECT_EQ(run.Out, c.Expected) << c.Desc;
    else
      EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n"
                                                             << run.Out.substr(0, 2000);
    // Whatever the input, nothing a terminal would act on reaches it, and a
    // message is the one last line.
    EXPECT_EQ(run.Out.find_first_of(std::string("\x1b\r\0", 3)), std::string::npos) << c.Desc;
    // Holds for accepted input too: long texts have to be cut on the screen as well as in
    // messages, so a megabyte going in may not come out.
    EXPECT_LT(run.Out.size(), 16384u) << c.Desc;
    if (c.Exit != 0) {
      size_t message = run.Out.rfind("save-panel: ");
      ASSERT_NE(message, std::string::npos) << c.Desc << "\n" << run.Out.substr(0, 2000);
      // The first line break after the last message must be the last byte of the output. That
      // fails for a message of two lines, for one without an end, and for output that follows it.
      EXPECT_EQ(run.Out.find('\n', message), run.Out.size() - 1) << c.Desc;
    }
  }
}

TEST_F(SavePanelFixture, shouldAnswerAReaderThatStopsEarlyAsAnOutputThatCannotBeWritten) {
  // Far more rows than a pipe holds, so that the writes go on after the
  // reader has gone.
  std::string json = R"({"objects": [)";
  for (int i = 1; i <= 5000; ++i)
    json += (i > 1 ? "," : "") + std::string(R"({"id": "P)") + std::to_string(i) +
            R"(", "type": 0, "name": "Part )" + std::to_string(i) + "\"}";
  const std::string scope = Write("many.json", json + "]}");
  // The status of a pipeline is that of its last command, here head, so the program's own code is
  // saved to a file from inside the braces.
  const std::string code = (Dir / "exit-code").string();
  const std::string command = "{ ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" +
                              ZUL_SAVE_PANEL + "' '" + scope + "' 2>'" + (Dir / "err").string() +
                              "'; echo $? > '" + code + "'; } | head -c 1 > /dev/null";
  // head leaves after one byte and closes the pipe. A write after that raises SIGPIPE, which by
  // default kills the program with status 128 + 13 = 141, unless it handles the failed write
  // itself.
  ZULRunShell(command);
  std::string exit, err;
  // getline drops the line break that echo adds, so the code compares as a bare "1".
  std::getline(std::ifstream(code), exit);
  std::getline(std::ifstream(Dir / "err"), err);
  EXPECT_EQ(exit, "1") << "not killed by the signal (141)";
  EXPECT_EQ(err, "save-panel: <stdout>: cannot be written");
}

TEST_F(SavePanelFixture, shouldFailAScriptWhoseReadingFailsInsteadOfEndingItQuietly) {
  // A read that fails is no end of the script: what follows it is unknown.
  struct {
    const char *Desc;
    // /proc/self/mem can be opened, but a read at its start fails, as no memory is mapped there. A
    // directory as standard input likewise opens and then refuses the read.
    std::string Command;
    const char *Expected;
  } Cases[] = {
      {"a file whose read fails", "--script /proc/self/mem",
       "save-panel: /proc/self/mem:1: cannot be read: Input/output error\n"},
      {"standard input that cannot be read", "--script - < '" + Dir.string() + "'",
       "save-panel: <stdin>:1: cannot be read: Is a directory\n"},
  };
  for (const auto &c : Cases) {
    // Run directly, because SavePanel() puts its own "< input" after the arguments, and the later
    // redirection would win over the one in the case.
    const ZULShellRun run = ZULRunShell("ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' '" +
                                        ZUL_SAVE_PANEL + "' --quiet " + c.Command + " 2>&1");
    EXPECT_EQ(run.Exit, 2) << c.Desc << "\n" << run.Out;
    // --quiet leaves the message as the only output, so equality also shows that it is given once.
    EXPECT_EQ(run.Out, c.Expected) << c.Desc;
  }
}

// The first script line starts with "#" and must be passed over: taken as a command, it would end
// the run with code 2.
TEST_F(SavePanelFixture, shouldSortAndShowTooltipsThroughTheView) {
  ProgramRun run =
      SavePanel("--script -", "# the bike\nsort Name desc\nhover 1 Name\nhover 1 Comment\n");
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
    std::string Script;
    const char *Expected;
  } Cases[] = {
      {"unknown command", "show\nfly away\nshow\n", "<stdin>:2: unknown command \"fly\""},
      {"NUL in a variable's name", std::string("env PED\0X 1\n", 12),
       "<stdin>:1: env: a NUL byte cannot be part of NAME or VALUE"},
      {"NUL in a button's name", std::string("press IDD_FilterButton\0x\n", 25),
       "<stdin>:1: no toolbar button \"IDD_FilterButton\\x00x\""},
      {"NUL in a variable's value", std::string("env KWB_RTX_OUT /tmp\0/etc\n", 26),
       "<stdin>:1: env: a NUL byte cannot be part of NAME or VALUE"},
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
  // Lines are echoed with "> " before they run. The search starts at the bad line, since the first
  // "show" is rightly echoed above it.
  EXPECT_EQ(stopped.Out.find("> show", stopped.Out.find("fly away")), std::string::npos)
      << "no later line runs\n"
      << stopped.Out;
}

// The dashboard commands only change preferences; the panel takes them up at the refresh, which is
// why that line stands between them and "panel".
TEST_F(SavePanelFixture, shouldFollowTheDashboardPreferencesOnRefresh) {
  ProgramRun run =
      SavePanel("--tiles --script -", "dashboard toolbar 0\ndashboard help 2\nrefresh\npanel\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  EXPECT_NE(run.Out.find("toolbar: hidden"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("help area: hidden"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("immersive view refreshed: 2"), std::string::npos)
      << "once when the panel opened, once for the script's refresh\n"
      << run.Out;
}

TEST_F(SavePanelFixture, shouldWarnOnceInItsOwnVoiceAboutASettingsFileAndGoOn) {
  const std::filesystem::path settings = Dir / "settings";
  const std::string file = (settings / "SavePanel.prefs").string();
  const std::string errors = (Dir / "errors.txt").string();
  struct {
    const char *Desc;
    const char *Content;
    // The closing panel stores its widths. Where the file already holds the same mask and widths,
    // nothing has to be written and no warning may come, not even when the line ends are CR LF.
    // Without the WidthColumn line the close is one more refused write.
    bool ReadOnly;
    const char *Script;
    std::string Warning; ///< all of standard error
    const char *Output;  ///< a line of standard output
    // Only the last case expects a changed file: the writable one gains its widths and has its CR
    // LF ends rewritten as LF.
    const char *Left;    ///< the file afterwards; null when it is the content
  } Cases[] = {
      // Two changes refused, and a third when the panel closes and stores
      // its widths: one warning for all.
      {"read-only", "ZULPreferences 1\nFilterMask=511\n", true,
       "filter\ncheck ModifCKB off\nok\nfilter\ncheck ExcludCKB off\nok\n",
       "save-panel: " + file + ": read-only, left as it is\n", "the filter mask is not stored\n",
       nullptr},
      {"read-only, nothing changed",
       "ZULPreferences 1\nFilterMask=511\nWidthColumn=4&3&4&12&5&5&5&3&6&5&9\n", true,
       "filter\nok\n", "", "filter mask = 511\n", nullptr},
      {"read-only with CR LF line ends, nothing changed",
       "ZULPreferences 1\r\nFilterMask=511\r\nWidthColumn=4&3&4&12&5&5&5&3&6&5&9\r\n", true,
       "filter\nok\n", "", "filter mask = 511\n", nullptr},
      {"corrupt", "ZULPreferences 1\nbroken\n", false, "filter\nok\nfilter\nok\n",
       "save-panel: " + file + ":2: no \"=\" between key and value\n",
       "the filter mask is not stored\n", nullptr},
      {"lines ended by CR LF", "ZULPreferences 1\r\nFilterMask=503\r\n", false, "filter\nok\n", "",
       "filter mask = 503\n",
       "ZULPreferences 1\nFilterMask=503\nWidthColumn=4&3&4&12&5&5&5&3&6&5&9\n"},
  };
  for (const auto &c : Cases) {
    // Starts each case from an empty directory, so neither content nor the read-only mode of the
    // previous file carries over.
    std::filesystem::remove_all(settings);
    std::filesystem::create_directories(settings);
    // Binary mode, here and in the reads below, keeps CR LF as the two bytes that these cases are
    // about.
    std::ofstream(file, std::ios::binary) << c.Content;
    if (c.ReadOnly)
      std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // This redirection comes after the "2>&1" of SavePanel() and so takes effect over it: run.Out
    // then holds standard output alone, and the warning can be compared whole.
    ProgramRun run = SavePanel("--script - 2>'" + errors + "'", c.Script);
    std::ifstream in(errors, std::ios::binary);
    // The inner parentheses keep this from being read as a function declaration; the {} is the
    // end-of-stream iterator.
    const std::string warning((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(run.Exit, 0) << c.Desc << ": a warning leaves the exit code alone\n" << warning;
    EXPECT_EQ(warning, c.Warning) << c.Desc;
    EXPECT_NE(run.Out.find(c.Output), std::string::npos) << c.Desc << "\n" << run.Out;
    // Standard output says that the mask is not stored, but not why: the path belongs to the one
    // warning on standard error.
    EXPECT_EQ(run.Out.find(file), std::string::npos) << c.Desc << ": told once\n" << run.Out;
    std::ifstream left(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(left)), {}), c.Left ? c.Left : c.Content)
        << c.Desc;
  }
}

TEST_F(SavePanelFixture, shouldWarnOnceOfASettingsDirectoryThatTakesNoFile) {
  namespace fs = std::filesystem;
  const fs::path settings = Dir / "settings";
  auto quoted = [](const fs::path &path) { return "'" + path.string() + "'"; };
  // Two repositories, each refused twice, and a third time at the close.
  const std::string script = Write("script.txt", "filter\ncheck ModifCKB off\nok\nfilter\nok\n"
                                                 "dashboard toolbar 0\ndashboard help 0\nsave\n");
  // The variable is set through env and not by a shell prefix, because a case may put setpriv in
  // front, which takes a command to run and not an assignment. The shell opens errors.txt itself
  // before it starts that command, so the user nobody needs no right to write there.
  const std::string program = "env ZUL_SETTINGS_DIR=" + quoted(settings) + " '" + ZUL_SAVE_PANEL +
                              "' --script '" + script + "' 2>" + quoted(Dir / "errors.txt");
  // Permission bits do not stop the superuser, so as root the first case has to give its rights
  // up; as any other user it runs directly.
  const bool root = geteuid() == 0;
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // A build under a private directory (mktemp -d makes it 0700) cannot be
  // run by nobody: the case cannot be made there.
  const bool nobodyRuns =
      !root || ZULRunShell(asNobody + "test -x '" + ZUL_SAVE_PANEL + "' 2>/dev/null").Exit == 0;
  // The directory must exist before the trial below, which mounts over it.
  fs::create_directories(settings);
  // Tries the mount for real, as a kernel or a container may forbid it. unshare gives the command
  // a mount namespace of its own, so the mount is gone when that command ends and the test's
  // directory is as before.
  const bool canMount = ZULRunShell("unshare -rm sh -c \"mount -t tmpfs -o ro tmpfs " +
                                    quoted(settings) + "\" 2>/dev/null")
                            .Exit == 0;
  struct {
    const char *Desc;
    bool Available;
    std::string Command;
    const char *Reason;
  } Cases[] = {
      // The superuser writes anywhere: the user nobody meets the refusal.
      {"a directory without write permission", nobodyRuns, (root ? asNobody : "") + program,
       "Permission denied"},
      {"a read-only file system", canMount,
       "unshare -rm sh -c \"mount -t tmpfs -o ro tmpfs " + quoted(settings) + " && " + program +
           "\"",
       "Read-only file system"},
  };
  // Opened to others so that nobody can pass through to the settings directory and read the
  // script.
  fs::permissions(Dir, fs::perms(0755));
  for (const auto &c : Cases) {
    if (!c.Available) {
      // Printed by hand because GTEST_SKIP would leave the whole test, and the other case may
      // still be possible here.
      std::printf("[  SKIPPED ] %s: cannot be made here\n", c.Desc);
      continue;
    }
    fs::remove_all(settings);
    fs::create_directories(settings);
    fs::permissions(settings, fs::perms(0555));
    const ZULShellRun run = ZULRunShell(c.Command);
    // Restored before the checks, so that the directory can be emptied again even if a file was
    // made in it.
    fs::permissions(settings, fs::perms(0755));
    std::ifstream in(Dir / "errors.txt", std::ios::binary);
    const std::string warning((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(run.Exit, 0) << c.Desc << "\n" << warning << run.Out;
    // The warning names the directory and not a file, and two repositories share it: equality
    // demands one line for both and for their repeated attempts.
    EXPECT_EQ(warning, "save-panel: " + settings.string() +
                           ": cannot create a file in it: " + c.Reason + "\n")
        << c.Desc;
    // Each refused change is still answered on standard output, one check for either repository,
    // though the reason was given only once.
    EXPECT_NE(run.Out.find("the filter mask is not stored\n"), std::string::npos) << c.Desc;
    EXPECT_NE(run.Out.find("DisplayHelp is not stored\n"), std::string::npos) << c.Desc;
    // No half-written or temporary file may be left behind either.
    EXPECT_TRUE(fs::is_empty(settings)) << c.Desc;
  }
}

TEST_F(SavePanelFixture, shouldWarnInItsOwnVoiceAboutACatalogAndShowTheDefaultTexts) {
  namespace fs = std::filesystem;
  // A resource directory whose name a terminal would act on, first on the
  // path, with the frame's catalog damaged in two ways.
  const fs::path resources = Dir / "res\x1b[2J";
  // The same path as the program has to print it: the escape byte in the directory's name becomes
  // the four characters \x1b.
  const std::string shown = (Dir / "res\\x1b[2J").string() + "/ZULPLMListFrm.nls";
  const std::string catalog = (resources / "ZULPLMListFrm.nls").string();
  const std::string errors = (Dir / "errors.txt").string();
  struct {
    const char *Desc;
    std::string Content;
    std::uintmax_t Size; ///< 0: as written
    std::string Warning;
    const char *Title; ///< the list's heading line
  } Cases[] = {
      {"a damaged line", "Name = \"Nom\";\nLock = x;\n", 0,
       "save-panel: " + shown + ":2: a quoted text was expected after \"Lock =\"; line skipped\n",
       "\n   | Nom\n"},
      {"2 GiB", "Name = \"Nom\";\n", std::uintmax_t(2) << 30,
       "save-panel: " + shown +
           ": the file is larger than 16 MiB, the limit of a message catalog; not read\n",
       "\n   | Name\n"},
  };
  for (const auto &c : Cases) {
    fs::remove_all(resources);
    fs::create_directories(resources);
    std::ofstream(catalog, std::ios::binary) << c.Content;
    if (c.Size)
      fs::resize_file(catalog, c.Size);
    // Run directly, since SavePanel() has no place for a second environment variable in front of
    // the program.
    const ZULShellRun shell = ZULRunShell("ZUL_SETTINGS_DIR='" + (Dir / "settings").string() +
                                          "' ZUL_RESOURCE_PATH='" + resources.string() + "' '" +
                                          ZUL_SAVE_PANEL + "' --columns Name 2>'" + errors + "'");
    std::ifstream in(errors, std::ios::binary);
    const std::string warning((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(shell.Exit, 0) << c.Desc << ": a warning leaves the exit code alone\n" << warning;
    EXPECT_EQ(warning, c.Warning) << c.Desc;
    EXPECT_NE(shell.Out.find(c.Title), std::string::npos) << c.Desc << "\n" << shell.Out;
  }
  fs::remove_all(resources);
}

TEST_F(SavePanelFixture, shouldSayInItsOwnVoiceWhyTheWindowCannotStart) {
  const std::string errors = (Dir / "errors.txt").string();
  // Qt stops the program when no platform plugin starts: not a core dump
  // and several lines of its own, but bad input said in lines of ours.
  const ZULShellRun shell =
      ZULRunShell("QT_QPA_PLATFORM='no\x1bsuch' ZUL_SETTINGS_DIR='" + (Dir / "settings").string() +
                  "' '" + ZUL_SAVE_PANEL + "' --gui 2>'" + errors + "'");
  std::ifstream in(errors, std::ios::binary);
  const std::string said((std::istreambuf_iterator<char>(in)), {});
  // Whether the window was built is known only to the program, so its own message decides if the
  // test applies.
  if (said.find("the window is not built") != std::string::npos)
    GTEST_SKIP() << "built without the window";
  EXPECT_EQ(shell.Exit, 2) << said;
  ASSERT_FALSE(said.empty());
  // Steps from line to line; the 12 is the length of "save-panel: ". After a final line break `at`
  // equals the size and the loop ends.
  for (size_t at = 0; at < said.size(); at = said.find('\n', at) + 1) {
    EXPECT_EQ(said.compare(at, 12, "save-panel: "), 0) << said;
    // Without this, a last line that has no line break would give npos + 1, which is 0, and the
    // loop would start over for ever.
    if (said.find('\n', at) == std::string::npos)
      break;
  }
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  // The name of the platform is quoted back, so its escape byte has to show in escaped form.
  EXPECT_NE(said.find("no\\x1bsuch"), std::string::npos) << said;
}

TEST_F(SavePanelFixture, shouldSaySoWhenMemoryRunsOutInsteadOfAborting) {
  // Given a scope of 20,000 objects and address-space limits from below
  // what the program needs to start up to what it needs to finish
  std::string json = "{\"objects\": [";
  for (int i = 0; i < 20000; ++i)
    json += std::string(i ? "," : "") + "{\"id\": \"o" + std::to_string(i) +
            "\", \"type\": 0, \"name\": \"Part " + std::to_string(i) + "\", \"modified\": true}";
  const std::string scope = Write("many.json", json + "]}");
  const std::string script = Write("script.txt", "select-all\nsort Name asc\nexclude\n");
  // Counts the runs in which the program itself started, and those of them that fell short; both
  // are needed to tell whether the test has shown anything.
  int started = 0, outOfMemory = 0;
  bool finished = false;
  // `ulimit -v` counts in KiB, so this climbs from about 40 MB to 400 MB in small steps, meeting
  // the shortage at many different points of the run. It ends at the first limit that suffices.
  for (int limit = 40000; limit <= 400000 && !finished; limit += 2500) {
    // When the run meets the limit
    const ZULShellRun run =
        ZULRunShell("sh -c \"ulimit -v " + std::to_string(limit) + "; ZUL_SETTINGS_DIR='" +
                    (Dir / "settings").string() + "' '" + ZUL_SAVE_PANEL + "' --quiet --script '" +
                    script + "' '" + scope + "' 2>&1 >/dev/null; echo exit \\$?\"");
    // (the loader of the libraries, not the program, fails below its need)
    if (run.Out.find("error while loading shared libraries") != std::string::npos ||
        run.Out.find("AddressSanitizer") != std::string::npos)
      continue;
    // Reached only when neither the library loader nor AddressSanitizer gave up first; those
    // failures are not the program's to report.
    ++started;
    // Then it finishes, or ends with one line of its own and exit 2
    finished = run.Out == "exit 0\n";
    if (finished)
      break;
    ++outOfMemory;
    // The output is the message and then the shell's "exit 2". The last condition says that the
    // first line break is directly followed by that line, so the message is a single line.
    EXPECT_TRUE(run.Out.starts_with("save-panel: ") &&
                run.Out.find("not enough memory") != std::string::npos &&
                run.Out.find('\n') + 1 == run.Out.rfind("exit 2\n"))
        << "limit " << limit << " KiB:\n"
        << run.Out;
  }
  // If the program never started, or never ran short, the loop has proved nothing, and passing
  // would mislead.
  if (started == 0 || outOfMemory == 0)
    GTEST_SKIP() << "no limit here lets the program start and then run short";
  EXPECT_TRUE(finished) << "no limit up to 400 MB let the run finish";
}

TEST_F(SavePanelFixture, shouldExplainRevisionsWhenTheOptionIsOn) {
  ProgramRun run = SavePanel("--script -", "option Save_SingleRevisionColumn on\nhover 1 Name\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  // The search starts at the tooltip, so that the table printed above it plays no part.
  EXPECT_EQ(run.Out.find("Minor Version:", run.Out.find("tooltip of row 1")), std::string::npos)
      << run.Out;
}

} // namespace

TEST_F(SavePanelFixture, shouldSelectZoomAndShowTheAggregatedChildrenOfThePart) {
  struct {
    const char *Desc;
    const char *Arguments;
    const char *Script;
    // Searched for as part of the output. For select-all the line names eight objects, up to row
    // 8, and counts the rest: 19 rows - 8 = 11 more.
    const char *Expected;
  } Cases[] = {
      {"clicks", "--script -", "select 2 4\n",
       "selected: Frame.1 (row 2), RearWheel.1 (row 4)\nzoomed into: nothing\n"},
      {"an object without a row selects its parent", "--script -", "select-ids Saddle_Shape\n",
       "selected: Saddle (row 10)\n"},
      {"zoom in shows the children", "--script -", "select-ids Saddle\nzoom in\n",
       "10_2 [I_WEDNew]"},
      {"zoom state", "--script -", "select-ids Saddle\nzoom toggle\n", "zoomed into: Saddle\n"},
      {"a double click on a child's name zooms out", "--script -",
       "select-ids Saddle\nzoom in\nactivate 11 Name\n",
       "19 rows\nselected: nothing\nzoomed into: nothing\n"},
      {"select all", "--script -", "select-all\n", "Saddle_Clamp (row 8), and 11 more\n"},
      {"a right click", "--script -", "menu 3 Lock\n", "contextual menu rebuilt for column Lock\n"},
      {"tiles by status", "--tiles --script -", "select-status 3\nselect 2\n",
       "tile 2 at grid row 1, column 2, selected\n"},
      {"select all on the tiles is the selection", "--tiles --script -", "click 2\nselect-all\n",
       "selected: Bike (row 1), Frame.1 (row 2),"},
      {"tiles of one status are the selection", "--tiles --script -", "click 1\nselect-status 1\n",
       "selected: Bike (row 1), RearWheel.1 (row 4), Frame (row 6)"},
      {"an unknown id", "--script -", "select-ids Nope\n", "no object \"Nope\" in the save scope"},
      {"status needs tiles", "--script -", "select-status 1\n", "needs the tiles"},
      {"a row past the list", "--script -", "select 40\n", ":1: no row 40"},
  };
  for (const auto &c : Cases) {
    ProgramRun run = SavePanel(c.Arguments, c.Script);
    // The exit code is left out of the check, because the table mixes scripts that succeed with
    // some that end in an error.
    EXPECT_NE(run.Out.find(c.Expected), std::string::npos) << c.Desc << "\n" << run.Out;
  }
}

TEST_F(SavePanelFixture, shouldGiveTheScopeBackAfterExcludeThenRestoreOfTheSameSelection) {
  // Given the sample, with an assembly and a part chosen from outside
  ProgramRun run = SavePanel("--script -", "select-ids Bike Rim\nshow\nexclude\nshow\n"
                                           "restore\nshow\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  // Then the list after the round trip is the list before it, and the
  // exclusion showed in between
  auto nthShow = [&](int n) {
    // Looks for the echo of the n-th "show", counted from 0, and steps over its 7 characters; the
    // text up to the next echoed command is what that show printed. When there are fewer shows,
    // the result is empty.
    size_t at = 0;
    for (int k = 0; k <= n && at != std::string::npos; ++k)
      if ((at = run.Out.find("> show\n", at)) != std::string::npos)
        at += 7;
    return at == std::string::npos ? std::string()
                                   : run.Out.substr(at, run.Out.find("> ", at) - at);
  };
  // Must come first: two shows that were not found would both be empty and compare as equal.
  ASSERT_FALSE(nthShow(2).empty()) << run.Out;
  EXPECT_EQ(nthShow(2), nthShow(0)) << run.Out;
  // Without this the round trip would also pass if exclude and restore both did nothing.
  EXPECT_NE(nthShow(1), nthShow(0)) << run.Out;
  EXPECT_NE(nthShow(1).find("[I_WEDExcludedObj]"), std::string::npos) << run.Out;
}

TEST_F(SavePanelFixture, shouldDumpTheListFromTheMenuItemUnderTheDumpDirectory) {
  // Given a dump directory, which also puts "Dump List" in the menu
  const std::filesystem::path out = Dir / "dumps";
  // Made by the test, so the program finds the directory ready and has only to write the file. The
  // two env lines come before "menu", since the item is offered on their account.
  std::filesystem::create_directory(out);
  ProgramRun run =
      SavePanel("--script -", "env KWB_RTX_OUT " + out.string() +
                                  "\nenv PED_TRACE 1\nmenu 1 Name\npick SaveDumpList\n");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  // Then the item wrote the first dump of the process there, with the rows
  std::ifstream dump(out / "_WED_1.htm");
  // Tests that the file could be opened. The number in its name can be relied on because each run
  // is a new process, whose first dump is 1.
  ASSERT_TRUE(dump) << run.Out;
  const std::string html((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("Bike"), std::string::npos);
  EXPECT_NE(html.find("Tyre_Geometry.1"), std::string::npos);
}

TEST_F(SavePanelFixture, shouldTellTheProgressOfALargeFileOnATerminalOnly) {
  if (ZULRunShell("command -v script >/dev/null").Exit != 0)
    GTEST_SKIP() << "no script(1) to give the program a terminal";
  // Given a file above the size that makes one wait, and a small one
  const std::string name(10000, 'N');
  std::string large = R"({"objects": [)";
  for (int k = 0; k < 1700; ++k)
    large += std::string(k ? ", " : "") + R"({"id": "P)" + std::to_string(k) +
             R"(", "type": 0, "name": ")" + name + "\"}";
  large += "]}";
  // 1700 names of 10000 bytes make 17000000, just above 16 MiB, which is 16777216. The assertion
  // catches a change to either figure that would drop the file below the mark.
  ASSERT_GT(large.size(), std::size_t(16) << 20);
  const std::string largeFile = Write("large.json", large);
  const std::string smallFile = Write("small.json", R"({"objects": [{"id": "A", "type": 0}]})");
  // An empty script lets the program load the scope and end without any command, so the reading is
  // all there is to report on.
  const std::string script = Write("script.txt", "");
  // In script's options, q drops its own start and end lines, e passes on the exit code of the
  // program, and c gives the command; the record it keeps goes to /dev/null. With standard output
  // sent away inside that command, only standard error reaches the terminal and so run.Out.
  auto onTerminal = [&](const std::string &file) {
    // script(1) gives the program a terminal; standard output is not the
    // point, so it goes away.
    return ZULRunShell("ZUL_SETTINGS_DIR='" + (Dir / "settings").string() + "' script -qec \"'" +
                       ZUL_SAVE_PANEL + "' --script '" + script + "' '" + file +
                       "' >/dev/null\" /dev/null </dev/null");
  };
  // When the large file is read with standard error on a terminal
  ZULShellRun run = onTerminal(largeFile);
  // Then one line is rewritten in place as the reading goes, and ended
  EXPECT_EQ(run.Exit, 0) << run.Out;
  // The leading carriage return takes the cursor back to the start of the line, so each report is
  // written over the one before.
  const std::string head = "\rsave-panel: reading " + largeFile + ": ";
  EXPECT_EQ(run.Out.find(head), 0u) << run.Out;
  EXPECT_NE(run.Out.find(head + "50%, "), std::string::npos) << run.Out;
  // The terminal turns the closing line break into "\r\n". Searching back from size - 3 steps over
  // that last carriage return and finds the one that begins the final report, which must say 100%.
  EXPECT_EQ(run.Out.substr(run.Out.rfind('\r', run.Out.size() - 3)),
            head + "100%, 1700 objects\r\n")
      << run.Out;
  // and neither a small file nor a pipe gets it
  run = onTerminal(smallFile);
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_EQ(run.Out, "");
  // SavePanel() ties standard error to the pipe before this argument sends standard output away,
  // so an empty result means that nothing was reported on standard error.
  ProgramRun piped = SavePanel("--script '" + script + "' '" + largeFile + "' >/dev/null");
  EXPECT_EQ(piped.Exit, 0) << piped.Out;
  EXPECT_EQ(piped.Out, "");
}
