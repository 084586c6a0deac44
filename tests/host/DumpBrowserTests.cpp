// The list dump as a browser reads it: save-panel writes the dump of a scope
// whose names are markup and characters outside ASCII, and headless Chromium
// loads the file; the table it builds must show every name exactly and run
// nothing. Skipped, saying why, where Chromium is missing or cannot start.

#include "ZULTestShell.h"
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
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ShellRun = ZULShellRun;

ShellRun shell(const std::string &command) { return ZULRunShell(command); }

std::string quoted(const std::string &text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// ZUL_CHROMIUM when set, else "chromium" found on PATH; empty when neither.
std::string findChromium() {
  if (const char *set = std::getenv("ZUL_CHROMIUM"); set && *set)
    return set;
  const char *path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path candidate = fs::path(dir.empty() ? "." : dir) / "chromium";
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return {};
}

/// Reads back what the DOM serializer escaped in a text node.
std::string unescapeText(const std::string &html) {
  std::string out;
  for (size_t k = 0; k < html.size();) {
    static const std::pair<const char *, const char *> Entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", "\xC2\xA0"}, {"&quot;", "\""}};
    bool matched = false;
    for (const auto &[entity, text] : Entities)
      if (html.compare(k, std::char_traits<char>::length(entity), entity) == 0) {
        out += text;
        k += std::char_traits<char>::length(entity);
        matched = true;
        break;
      }
    if (!matched)
      out += html[k++];
  }
  return out;
}

/// The rows of the serialized DOM's table: each row's cells, as text.
std::vector<std::vector<std::string>> tableRows(const std::string &dom) {
  std::vector<std::vector<std::string>> rows;
  for (size_t tr = dom.find("<tr"); tr != std::string::npos;) {
    size_t next = dom.find("<tr", tr + 3);
    std::string row = dom.substr(tr, next == std::string::npos ? std::string::npos : next - tr);
    std::vector<std::string> cells;
    for (size_t td = row.find("<td"); td != std::string::npos; td = row.find("<td", td + 3)) {
      size_t start = row.find('>', td) + 1;
      size_t end = row.find("</td>", start);
      cells.push_back(unescapeText(row.substr(start, end - start)));
    }
    rows.push_back(cells);
    tr = next;
  }
  return rows;
}

struct BrowserFixture : ::testing::Test {
  fs::path Dir = ZULMakeTempDir("zul-dump-browser");
  ~BrowserFixture() override { fs::remove_all(Dir); }

  /// Writes the dump of `scope` with save-panel; answers its path.
  std::string Dump(const std::string &scope) {
    std::ofstream(Dir / "scope.json") << scope;
    std::ofstream(Dir / "dump.script") << "env PED_TRACE 1\ndump\n";
    fs::create_directories(Dir / "out");
    ShellRun run =
        shell("ZUL_SETTINGS_DIR=" + quoted((Dir / "settings").string()) +
              " KWB_RTX_OUT=" + quoted((Dir / "out").string()) + " " + quoted(ZUL_SAVE_PANEL) +
              " --script " + quoted((Dir / "dump.script").string()) + " " +
              quoted((Dir / "scope.json").string()) + " 2>&1");
    EXPECT_EQ(run.Exit, 0) << run.Out;
    const std::string mark = "dumped to ";
    size_t at = run.Out.find(mark);
    if (at == std::string::npos)
      return {};
    at += mark.size();
    return run.Out.substr(at, run.Out.find('\n', at) - at);
  }

  /// Chromium's flags for this machine: no network, no profile of its own,
  /// and the sandbox off only for root, which it refuses to sandbox.
  std::string Chromium(const std::string &chromium, const std::string &action) {
    fs::path profile = Dir / ("profile-" + std::to_string(++Profiles));
    fs::create_directories(profile);
    std::string command = "timeout 60 " + quoted(chromium) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir=" +
                          quoted(profile.string());
    if (geteuid() == 0)
      command += " --no-sandbox";
    return command + " " + action;
  }
  int Profiles = 0;

  /// Whether Chromium reads a plain page here; else `why` says what failed.
  /// A dump that it then cannot read is a fault of the dump, not a skip.
  bool CanRun(const std::string &chromium, std::string &why) {
    if (chromium.empty()) {
      why = "Chromium not found: no \"chromium\" on PATH and ZUL_CHROMIUM unset "
            "(bash tools/deps.sh browser installs it); the dump is not checked in a browser";
      return false;
    }
    std::ofstream(Dir / "probe.html") << "<p>probe page</p>\n";
    ShellRun probe = shell(
        Chromium(chromium, "--dump-dom " + quoted("file://" + (Dir / "probe.html").string())) +
        " 2>/dev/null");
    if (probe.Out.find("probe page") != std::string::npos)
      return true;
    why = "Chromium (" + chromium + ") cannot run here: exit " + std::to_string(probe.Exit) +
          ", a plain page was not read back";
    return false;
  }
};

const char *const Scope = R"json({
  "objects": [
    {"id": "s", "type": 0, "name": "<script>alert(1)</script>", "modified": true},
    {"id": "q", "type": 0, "name": "Tom & \"Jerry\" 'n' <b>bold</b>", "modified": true},
    {"id": "a", "type": 0, "name": "\u00c9crou \u00e0 \u0153il, Stra\u00dfe", "modified": true},
    {"id": "c", "type": 0, "name": "\u87ba\u6813 \u30dc\u30eb\u30c8", "modified": true},
    {"id": "e", "type": 0, "name": "\ud83d\udd29 Bolt \ud83d\udeb2", "modified": true},
    {"id": "b", "type": 0, "name": "x\u0085y \u202egnp.exe\u202c z", "modified": true}
  ]
})json";

TEST_F(BrowserFixture, shouldShowEveryNameExactlyAndRunNothingInChromium) {
  const std::string chromium = findChromium();
  if (std::string why; !CanRun(chromium, why))
    GTEST_SKIP() << why;
  const std::string path = Dump(Scope);
  ASSERT_FALSE(path.empty());
  ShellRun dom =
      shell(Chromium(chromium, "--dump-dom " + quoted("file://" + path)) + " 2>/dev/null");
  ASSERT_NE(dom.Out.find("<table"), std::string::npos)
      << "Chromium read no table from the dump (exit " << dom.Exit
      << "; 124: timed out, as a page waiting on a script's dialog does)\n"
      << dom.Out;

  EXPECT_EQ(dom.Out.find("<script"), std::string::npos) << "a name became markup:\n" << dom.Out;
  EXPECT_EQ(dom.Out.find("<b>"), std::string::npos) << dom.Out;
  std::vector<std::vector<std::string>> rows = tableRows(dom.Out);
  // The header row, one row per object, and the empty row that closes the
  // table.
  ASSERT_EQ(rows.size(), 8u) << dom.Out;
  EXPECT_TRUE(rows.front().empty() && rows.back().empty());
  const char *const Names[] = {"<script>alert(1)</script>", "Tom & \"Jerry\" 'n' <b>bold</b>",
                               "\xC3\x89"
                               "crou \xC3\xA0 \xC5\x93il, Stra\xC3\x9F"
                               "e",
                               "\xE8\x9E\xBA\xE6\xA0\x93 \xE3\x83\x9C\xE3\x83\xAB\xE3\x83\x88",
                               "\xF0\x9F\x94\xA9 Bolt \xF0\x9F\x9A\xB2",
                               // a C1 control and a bidirectional override, as the window
                               // shows them: no ellipsis, nothing reversed
                               "x\\u0085y \\u202egnp.exe\\u202c z"};
  // Every column shown: eleven, five of them with an icon cell too, one
  // ("Modification") with its icon cell only; the name is the sixth cell.
  const std::string nbsp = "\xC2\xA0";
  for (size_t r = 1; r <= 6; ++r) {
    ASSERT_EQ(rows[r].size(), 16u) << "row " << r;
    EXPECT_EQ(rows[r][5], nbsp + Names[r - 1] + "\n") << "row " << r;
  }
}

TEST_F(BrowserFixture, shouldTakeAScreenshotOfTheDump) {
  const std::string chromium = findChromium();
  if (std::string why; !CanRun(chromium, why))
    GTEST_SKIP() << why;
  const std::string path = Dump(Scope);
  ASSERT_FALSE(path.empty());
  const fs::path png = Dir / "dump.png";
  ShellRun run =
      shell(Chromium(chromium, "--window-size=1200,400 --screenshot=" + quoted(png.string()) + " " +
                                   quoted("file://" + path)) +
            " >/dev/null 2>&1");
  std::error_code ec;
  ASSERT_TRUE(fs::exists(png, ec)) << "no screenshot; Chromium's exit " << run.Exit;
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_GT(fs::file_size(png), 1000u);
}

} // namespace
