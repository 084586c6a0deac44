// save-panel with a stored column list: what the user chose is what shows.

#include "ZULTestShell.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

/// The title line of save-panel's list, run over a settings directory whose
/// "SavePanel" repository holds `columns` under "Columns".
std::string titleLineWithStoredColumns(const std::string &columns) {
  const std::filesystem::path dir = ZULMakeTempDir("zul-columns");
  std::ofstream(dir / "SavePanel.prefs") << "ZULPreferences 1\nColumns=" << columns << "\n";
  std::string command =
      "ZUL_SETTINGS_DIR='" + dir.string() + "' '" + ZUL_SAVE_PANEL + "' < /dev/null 2>&1";
  const std::string out = ZULRunShell(command).Out;
  std::filesystem::remove_all(dir);
  // The toolbar's lines come first; the titles are the first line of cells.
  size_t at = 0;
  while (at < out.size() &&
         out.substr(at, out.find('\n', at) - at).find(" | ") == std::string::npos)
    at = out.find('\n', at) + 1;
  std::string line = out.substr(at, out.find('\n', at) - at);
  // Cells are padded to the widest one; only the titles matter here. The
  // first cell is the gutter of the selection and zoom marks.
  line = line.substr(line.find(" | ") + 3);
  std::string titles;
  for (size_t start = 0; start <= line.size();) {
    size_t bar = line.find(" | ", start);
    std::string cell =
        line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    cell.erase(cell.find_last_not_of(' ') + 1);
    titles += (titles.empty() ? "" : "|") + cell;
    if (bar == std::string::npos)
      break;
    start = bar + 3;
  }
  return titles;
}

TEST(HostColumnsTest, shouldShowAStoredColumnOnceAtItsFirstPlace) {
  struct {
    const char *Desc;
    const char *Stored;
    const char *Titles;
  } Cases[] = {
      {"one column three times", "3&3&3", "Name"},
      {"a repeat around another", "3&5&3", "Name|Minor Version"},
      {"no repeat", "3&4", "Name|Version"},
      {"a damaged list shows every column", "3&x",
       "Status|Modified|Lock|Name|Version|Minor Version|Maturity|Gel|Type|Collaborative "
       "Space|Comment"},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(titleLineWithStoredColumns(c.Stored), c.Titles) << c.Desc;
}

} // namespace
