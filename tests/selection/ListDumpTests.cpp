// The list dump: when it writes, under which name, what the file holds, how
// a text of the scope is written, and that the file lands only in the dump
// directory, under a free name or over an earlier dump of ours, whole or
// not at all.

#include "ZULFakeScopeObject.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULPLMListFrameDumpWriter.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULScopedEnv.h"
#include "ZULTestListFrm.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Opens the dump entry points and records DumpColors.
class DumpFrame : public ZULTestListFrm {
public:
  using ZULPLMListFrm::DumpList3;
  using ZULTestListFrm::ZULTestListFrm;
  // The formats in call order, one entry for each call. The override writes a fixed marker in
  // place of the colors, so a test can also see where in the file the call fell.
  std::vector<int> ColorFormats;
  void DumpColors(int format, FILE *file) override {
    ColorFormats.push_back(format);
    std::fputs("<!-- colors -->\n", file);
  }
};

// Ends inside an open header row, so the header cells follow it directly. The tests compare these
// bytes exactly, and a change to the writer's opening has to be made here too.
const char *const Prologue =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
    "<HTML><HEAD><TITLE>Exported elements</TITLE>\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n"
    "<META content=\"MSHTML 6.00.2800.1479\" name=GENERATOR></HEAD>\n"
    "<BODY>\n<P>\n<TABLE cellPadding=5 border=1>\n<TBODY>\n<TR bgColor=#e0e0e0>\n";
// Starts by closing a row, because the writer puts "<TR>" after the header and after each row. The
// last of these is left open and empty, even when the list has no rows.
const char *const Epilogue = "</TR></TBODY></TABLE></P></BODY></HTML>\n";

// Cells have no end tag; the line feed is what ends them in the comparisons.
std::string th(const std::string &text) { return "<TH>" + text + "\n"; }
// The non-breaking space comes before each text, so an empty cell is "&nbsp;" and a line feed.
std::string td(const std::string &text) {
  return "<TD noWrap bgColor=#fffff0>&nbsp;" + text + "\n";
}

// Reads in binary mode, so the bytes compare as written. A file that cannot be opened gives "".
std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Names in `directory`, sorted; "." and ".." left out.
std::vector<std::string> namesIn(const std::string &directory) {
  // Stays empty when the directory cannot be opened.
  std::vector<std::string> names;
  if (DIR *d = opendir(directory.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  // `NewFiles` searches an earlier result by halving, which needs this order.
  std::sort(names.begin(), names.end());
  return names;
}

/// The number in a dump file name "..._WED_N.htm", or -1.
int numberOf(const std::string &name) {
  // "T12_WED_7.htm" gives 7. The pattern is tied to the end of the name, so a temporary such as
  // "_WED_7.htm.tmp.…" gives -1, as does the "" of a dump that wrote nothing.
  std::smatch m;
  static const std::regex pattern("_WED_(-?[0-9]+)\\.htm$");
  return std::regex_search(name, m, pattern) ? std::stoi(m[1]) : -1;
}

/// Removes `name` under the directory `dir` with everything below it,
/// through descriptors, so that paths of any length go.
void removeTreeAt(int dir, const char *name) {
  // Fails for anything but a real directory. A symbolic link is not followed, so the link itself
  // is unlinked below and what it points to stays.
  int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) {
    unlinkat(dir, name, 0);
    return;
  }
  if (DIR *d = fdopendir(fd)) {
    // The names are gathered before anything is removed, since deleting entries while readdir
    // walks the directory may change what it still returns.
    std::vector<std::string> entries;
    while (dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        entries.push_back(e->d_name);
    for (const auto &e : entries)
      removeTreeAt(dirfd(d), e.c_str());
    // Closes `fd` as well, which fdopendir took over; only the failure branch closes it directly.
    closedir(d);
  } else {
    close(fd);
  }
  // Works only on an empty directory, hence after the entries are gone.
  unlinkat(dir, name, AT_REMOVEDIR);
}

/// A directory of its own for the test's dumps, removed afterwards.
struct TempDirectory {
  std::string Path;
  TempDirectory() {
    // An empty TMPDIR counts as unset; otherwise the directory would be made at the root.
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zul-dump-XXXXXX";
    // mkdtemp replaces the six X in place and creates the directory, so it needs a writable
    // buffer.
    Path = mkdtemp(pattern.data());
  }
  ~TempDirectory() { removeTreeAt(AT_FDCWD, Path.c_str()); }
  TempDirectory(const TempDirectory &) = delete;
  TempDirectory &operator=(const TempDirectory &) = delete;
};

// Sets up a scope, an output directory and a known environment for a frame built by `Filled`. The
// member order matters: `Out` comes before `OutDir`, which reads its path, and since members are
// destroyed in reverse, the variables are restored before the directory is removed. A test adds
// its objects to `Scope` before it calls `Filled`, then dumps.
struct DumpFixture : ::testing::Test {
  ZULTestSettings Settings;
  TempDirectory Out;
  ZULFakeScope Scope;
  ZULDlgFrame *Panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  ZULHUXTreeViewFrame Tiles;
  DumpFrame *Frame = nullptr;
  // Every variable the dump reads, in a known state.
  ZULScopedEnv Trace{"PED_TRACE", "1"}, Trace1{"PED_TRACE_1", nullptr},
      Trace2{"PED_TRACE_2", nullptr}, OutDir{"KWB_RTX_OUT", Out.Path.c_str()},
      Run{"RTXNAME", nullptr}, User{"KWB_RTX_USER", nullptr}, Start{"KWB_INIT_UUID", nullptr};

  ~DumpFixture() override {
    // The frame goes first, as it was built on the panel and points into `Scope`, which is still
    // alive while this body runs. A test that never called `Filled` deletes null, which does
    // nothing.
    delete Frame;
    Panel->Release();
  }
  /// A frame over the scope showing `columns` (all eleven by default),
  /// filled: as a list, or as tiles.
  DumpFrame &Filled(std::vector<int> columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                    std::vector<std::string> titles = {}, bool tiles = false) {
    // Call this once per test: a second call would overwrite the only pointer to the first frame,
    // and the destructor would not delete it.
    Frame = new DumpFrame(Panel, &Scope.List, &Scope.Table);
    Frame->Visible = std::move(columns);
    Frame->Titles = std::move(titles);
    if (tiles)
      Frame->UseTiles(&Tiles);
    else
      Frame->BuildList();
    // The list or the tiles must be in place before the frame is initialized and filled. A frame
    // initialized without them has nothing to dump, as the test with `bare` shows.
    Frame->Initialize();
    Frame->FillFrame();
    return *Frame;
  }
  /// The dump files written since `before` (the names that were there, sorted).
  std::vector<std::string> NewFiles(const std::vector<std::string> &before) const {
    std::vector<std::string> out;
    for (const auto &n : namesIn(Out.Path))
      if (!std::binary_search(before.begin(), before.end(), n))
        out.push_back(n);
    return out;
  }
  /// Dumps the list once and answers the one file it wrote ("" for none).
  std::string DumpOnce() {
    // The new file is found by comparing the directory before and after. A dump that replaces a
    // name already there therefore counts as none, so the test on replacing files calls
    // `DumpList3` itself.
    auto before = namesIn(Out.Path);
    if (Frame->View())
      Frame->DumpList3(nullptr, nullptr, nullptr);
    else
      Frame->DumpListb();
    auto written = NewFiles(before);
    EXPECT_LE(written.size(), 1u);
    return written.empty() ? std::string() : written[0];
  }
  std::string Contents(const std::string &name) const { return readFile(Out.Path + "/" + name); }
};

TEST_F(DumpFixture, shouldWriteTheWholeTableByteForByte) {
  ZULFakeScopeObject *bolt = Scope.Add("Bolt");
  bolt->Version = "A";
  bolt->MinorVersion = "1";
  bolt->Maturity = "IN_WORK";
  bolt->TypeLabel = "Part";
  bolt->Gel = "G";
  bolt->CollabSpace = "Std";
  bolt->IconName = "I_Part";
  Filled();
  std::string name = DumpOnce();
  ASSERT_FALSE(name.empty());
  std::string expected = Prologue;
  // Eleven columns give sixteen cells. Severity, Lock, Name, Version and Maturity have a text and
  // an icon cell, Modification has only the icon, and the other five only the text.
  for (const char *h : {"Severity", "Severity(icon)", "Modification(icon)", "Lock", "Lock(icon)",
                        "Name", "Name(icon)", "Version", "Version(icon)", "MinorVersion",
                        "Maturity", "Maturity(icon)", "Gel", "Type", "CollabSpace", "Comment"})
    expected += th(h);
  expected += "<TR>\n";
  // One cell for each header above, in the same order; a column without a value still writes its
  // empty cell, or the row would shift to the left.
  for (const char *c : {"1", "I_WEDUnchanged", "", "", "I_RMVEmpty", "Bolt", "I_Part", "A", "", "1",
                        "IN_WORK", "", "G", "Part", "Std", ""})
    expected += td(c);
  expected += "<TR>\n";
  expected += Epilogue;
  EXPECT_EQ(Contents(name), expected);
}

TEST_F(DumpFixture, shouldWriteOnlyHeaderAndEpilogueForAListWithoutRows) {
  ZULFakeScopeObject *only = Scope.Add("Only");
  // Columns are written in the order given, not by number: Name (3) comes before Modification (1).
  DumpFrame &frame = Filled({3, 1});
  only->Displayed = 0;
  // Fills the rows again so that the object just hidden drops out; the assertion below makes sure
  // that the list really is empty before it is dumped.
  frame.FillMultiListCells(0);
  ASSERT_EQ(frame.Model()->GetItemCount(ZULBaseUnknown_var()), 0);
  std::string name = DumpOnce();
  EXPECT_EQ(Contents(name), std::string(Prologue) + th("Name") + th("Name(icon)") +
                                th("Modification(icon)") + "<TR>\n" + Epilogue);
}

TEST_F(DumpFixture, shouldWriteNothingAndTakeNoNumberUnlessTracing) {
  Scope.Add("A");
  Filled({3});
  // The counter is shared by the process and earlier tests may have moved it, so numbers are
  // compared with the first one and not with fixed values.
  int first = numberOf(DumpOnce());
  {
    ZULScopedEnv off("PED_TRACE", nullptr);
    EXPECT_EQ(DumpOnce(), "") << "PED_TRACE unset";
  }
  {
    ZULScopedEnv empty("PED_TRACE", "");
    EXPECT_EQ(numberOf(DumpOnce()), first + 1) << "an empty value counts as set";
  }
  EXPECT_EQ(numberOf(DumpOnce()), first + 2) << "the unset dump took no number";
}

TEST_F(DumpFixture, shouldSkipSilentlyWithoutWidgetsOrColumns) {
  Scope.Add("A");
  Filled({3});
  int first = numberOf(DumpOnce());
  // Initialized, but given neither a list nor tiles, so both entry points have nothing to write
  // from.
  DumpFrame bare(Panel, &Scope.List, &Scope.Table);
  bare.Initialize();
  auto before = namesIn(Out.Path);
  bare.DumpList3(nullptr, nullptr, nullptr);
  bare.DumpListb();
  ZULColumnModel *columns = Frame->View()->GetColumnModel();
  // Holds the column model while the view is without it, so that the same one can be put back.
  columns->AddRef();
  Frame->View()->SetColumnModel(nullptr);
  // The second case to skip: the view is there but has no column model.
  Frame->DumpList3(nullptr, nullptr, nullptr);
  EXPECT_TRUE(NewFiles(before).empty());
  Frame->View()->SetColumnModel(columns);
  columns->Release();
  EXPECT_EQ(numberOf(DumpOnce()), first + 1) << "the skipped dumps took no number";
}

TEST_F(DumpFixture, shouldNameTheFileAfterTheRunAndTheCounterInTheChosenDirectory) {
  Scope.Add("A");
  Filled({3});
  std::string plain = DumpOnce();
  int n = numberOf(plain);
  // The run name comes before "_WED_". With RTXNAME unset nothing does, so the name starts with
  // the underscore.
  EXPECT_EQ(plain, "_WED_" + std::to_string(n) + ".htm");
  {
    ZULScopedEnv run("RTXNAME", "T12");
    EXPECT_EQ(DumpOnce(), "T12_WED_" + std::to_string(n + 1) + ".htm");
  }
  {
    // A second directory, so a file that landed in the usual one would be noticed.
    TempDirectory temp;
    ZULScopedEnv out("KWB_RTX_OUT", nullptr);
    ZULScopedEnv tmp("TMPDIR", temp.Path.c_str());
    auto before = namesIn(Out.Path);
    Frame->DumpList3(nullptr, nullptr, nullptr);
    EXPECT_TRUE(NewFiles(before).empty());
    EXPECT_EQ(namesIn(temp.Path),
              std::vector<std::string>{"_WED_" + std::to_string(n + 2) + ".htm"})
        << "without KWB_RTX_OUT the temporary directory";
  }
  {
    ZULScopedEnv out("KWB_RTX_OUT", (Out.Path + "/missing").c_str());
    Frame->DumpList3(nullptr, nullptr, nullptr);
  }
  // The numbers in turn: n for the plain dump, n+1 for T12, n+2 in the temporary directory, n+3
  // lost on the missing directory, and so n+4 here.
  EXPECT_EQ(numberOf(DumpOnce()), n + 4) << "a file that cannot be created still takes its number";
}

TEST_F(DumpFixture, shouldAppendTheTooltipColumnsUnderPedTrace1) {
  ZULFakeScopeObject *a = Scope.Add("A");
  a->TypeLabel = "Part";
  Filled({3});
  // An empty value is enough to switch the tooltip columns on, as with PED_TRACE.
  ZULScopedEnv on("PED_TRACE_1", "");
  std::string file = Contents(DumpOnce());
  EXPECT_NE(file.find(th("Name") + th("Name(icon)") + th("Modification tooltip") + th("Tooltip") +
                      "<TR>\n"),
            std::string::npos)
      << file;
  // The row's severity icon is "I_WEDUnchanged"; its sentence comes from the
  // catalog, and the general tooltip has a line per non-empty text.
  ZULBaseUnknown_var row = Frame->View()->GetRowItem(0);
  // The expected texts are taken from the model, so a change in the catalog's wording does not
  // break the test.
  std::string sentence = Frame->Model()->GetLabel(row, "ModificationTooltip").Str();
  std::string tooltip = Frame->Model()->GetLabel(row, "Tooltip").Str();
  EXPECT_FALSE(sentence.empty());
  EXPECT_NE(tooltip.find("A\n"), std::string::npos) << tooltip;
  // The tooltip cells stand at the end of the row, in the order of their headers, and the tooltip
  // keeps its raw line feeds inside the cell.
  EXPECT_NE(file.find(td("A") + td("") + td(sentence) + td(tooltip) + "<TR>\n"), std::string::npos)
      << file;
}

TEST_F(DumpFixture, shouldCallDumpColorsBeforeTheEpilogueOnlyUnderPedTrace2) {
  Scope.Add("A");
  DumpFrame &frame = Filled({3});
  // The fixture has PED_TRACE_2 unset, so this first dump must not call `DumpColors` at all.
  EXPECT_EQ(Contents(DumpOnce()).find("colors"), std::string::npos);
  EXPECT_TRUE(frame.ColorFormats.empty());
  ZULScopedEnv on("PED_TRACE_2", "1");
  std::string file = Contents(DumpOnce());
  // One entry: a single call for the whole file, with format 1.
  EXPECT_EQ(frame.ColorFormats, std::vector<int>{1});
  EXPECT_TRUE(file.ends_with(std::string("<TR>\n<!-- colors -->\n") + Epilogue)) << file;
}

TEST_F(DumpFixture, shouldHideTheUserAndStartIdentifiersInTextsButNotInIcons) {
  // The user name appears in two spellings and both must go, so the match ignores case.
  ZULFakeScopeObject *a = Scope.Add("jdoe and JDOE at 42-abc");
  a->IconName = "I_jdoe";
  // Two identifiers side by side: each occurrence is replaced, not just the first.
  a->Maturity = "42-abc42-abc";
  Filled({3, 6});
  ZULScopedEnv user("KWB_RTX_USER", "jdoe");
  ZULScopedEnv start("KWB_INIT_UUID", "42-abc");
  std::string file = Contents(DumpOnce());
  // The middle cell is the icon name, which keeps its "jdoe".
  EXPECT_NE(file.find(td("Quib and Quib at $KWB_RTX_UUID") + td("I_jdoe") +
                      td("$KWB_RTX_UUID$KWB_RTX_UUID")),
            std::string::npos)
      << file;
  {
    ZULScopedEnv empty("KWB_RTX_USER", "");
    EXPECT_NE(Contents(DumpOnce()).find(td("jdoe and JDOE at $KWB_RTX_UUID")), std::string::npos)
        << "an empty identifier hides nothing";
  }
}

TEST_F(DumpFixture, shouldDumpASortedListInTheOrderShown) {
  for (const char *n : {"B", "C", "A"})
    Scope.Add(n);
  Filled({3});
  // The second click turns the order to descending. The objects were added as B, C, A, so neither
  // that order nor the ascending one would pass the checks below.
  Frame->View()->ClickColumnHeader("Name");
  Frame->View()->ClickColumnHeader("Name");
  std::string file = Contents(DumpOnce());
  size_t c = file.find(td("C")), b = file.find(td("B")), a = file.find(td("A"));
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(c, b);
  EXPECT_LT(b, a) << "descending, as the view shows it";
}

TEST_F(DumpFixture, shouldDumpTheTilesFromTheirOwnLabelsAndIcons) {
  Scope.Add("A")->TypeLabel = "Part";
  Scope.Add("B");
  DumpFrame &frame = Filled({3, 1, 8}, {}, true);
  // Ids and titles belong together by position: "Type" is shown as "Genre".
  ZULListValZULString ids, extra;
  ZULListValZULUnicodeString titles;
  for (const char *id : {"Name", "Modification", "Type"})
    ids.Append(id);
  for (const char *t : {"Nom", "Modif", "Genre"})
    titles.Append(t);
  Tiles.SetColumns(ids, titles, extra);
  ZULScopedEnv on("PED_TRACE_1", "1");
  std::string file = Contents(DumpOnce());
  // The headings are the titles given to the tiles. Modification again has only an icon cell, and
  // the two tooltip headers come last because PED_TRACE_1 is set.
  std::string expected = std::string(Prologue) + th("Nom") + th("Nom(icon)") + th("Modif(icon)") +
                         th("Genre") + th("Modification tooltip") + th("Tooltip") + "<TR>\n";
  // The tooltip and icon cells are empty because the dump takes what the tiles hold, not what the
  // frame's model would answer. The name and type come through.
  expected += td("A") + td("") + td("") + td("Part") + td("") + td("") + "<TR>\n";
  expected += td("B") + td("") + td("") + td("") + td("") + td("") + "<TR>\n";
  EXPECT_EQ(file, expected + Epilogue);
  EXPECT_TRUE(frame.ColorFormats.empty());
}

TEST_F(DumpFixture, shouldWriteEveryTextAsHtmlTextTrueToTheDeclaredEncoding) {
  struct {
    const char *Desc;
    std::string Name;
    // The text expected after the "&nbsp;" of the cell. A character beyond ASCII becomes a decimal
    // reference: C3 89 is U+00C9, which is 201, hence "&#201;". Malformed bytes become one
    // "&#65533;" for each piece the decoder steps over, so the cut E2 82 gives one and the
    // surrogate ED A0 80 gives three.
    const char *Cell;
  } Cases[] = {
      {"plain", "Bolt M6 (x2)", "Bolt M6 (x2)"},
      {"markup", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"ampersand and quotes", "R&D \"big\" 'nut'", "R&amp;D &quot;big&quot; &#39;nut&#39;"},
      {"an entity stays text", "&amp;", "&amp;amp;"},
      {"accents",
       "\xC3\x89"
       "crou \xC3\xB8",
       "&#201;crou &#248;"},
      {"CJK", "\xE8\x9E\xBA\xE6\xA0\x93", "&#34746;&#26643;"},
      {"astral (emoji)", "\xF0\x9F\x94\xA9", "&#128297;"},
      {"highest code point", "\xF4\x8F\xBF\xBF", "&#1114111;"},
      {"lone continuation byte", "a\x80z", "a&#65533;z"},
      {"lead byte cut by ASCII", "\xC3(", "&#65533;("},
      {"truncated three-byte sequence", "x\xE2\x82", "x&#65533;"},
      {"overlong slash", "\xC0\xAF", "&#65533;&#65533;"},
      {"overlong three-byte slash", "\xE0\x80\xAF", "&#65533;&#65533;&#65533;"},
      {"surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
      {"windows-1252 byte", "caf\xE9", "caf&#65533;"},
      // A control character acts on the terminal that shows the file: none
      // is written raw but tab and line feed.
      {"NUL", std::string("a\0b", 3), "a&#65533;b"},
      {"escape sequence", "A\x1b[2JB", "A&#27;[2JB"},
      {"bell, carriage return, delete", "\a\r\x7f", "&#7;&#13;&#127;"},
      {"tab and line feed", "a\tb\nc", "a\tb\nc"},
      // A browser reads "&#133;" as the windows-1252 ellipsis and obeys a
      // bidirectional control: both are written as the window shows them.
      {"C1 controls",
       "a\xC2\x85"
       "b\xC2\x9B"
       "c\xC2\x80",
       "a\\u0085b\\u009bc\\u0080"},
      {"bidi override and embedding",
       "\xE2\x80\xAE"
       "gnp.exe\xE2\x80\xAA",
       "\\u202egnp.exe\\u202a"},
      {"bidi marks and isolates", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C\xE2\x81\xA6\xE2\x81\xA9",
       "\\u200e\\u200f\\u061c\\u2066\\u2069"},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\u2028b\\u2029"},
      {"neighbours stay references", "\xC2\xA0\xE2\x80\x8D\xE2\x80\xAF\xD8\x9B",
       "&#160;&#8205;&#8239;&#1563;"},
  };
  // The name is set from the whole std::string with its length, since the NUL row would end early
  // as a C string.
  for (const auto &c : Cases)
    Scope.Add("")->Name = ZULUnicodeString(c.Name);
  Filled({3});
  std::string file = Contents(DumpOnce());
  // Starts behind the header row, so that no heading can match a cell.
  size_t at = file.find("<TR>\n", file.find("<TH>"));
  for (const auto &c : Cases) {
    std::string cell = td(c.Cell) + td("");
    // Each search starts where the last match ended, so the cells must appear in row order. After
    // a miss `at` stays put, and the later rows are still checked.
    size_t found = file.find(cell, at);
    EXPECT_NE(found, std::string::npos) << c.Desc << ": " << file.substr(at, 200);
    if (found != std::string::npos)
      at = found + cell.size();
  }
  // DEL (7F) is left out along with the bytes from 80 up; of the control characters only tab and
  // line feed may appear.
  EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte == '\t' || byte == '\n' || (byte >= 0x20 && byte < 0x7F);
  })) << "nothing outside printable ASCII reaches the file";
}

TEST_F(DumpFixture, shouldWriteTheHeaderCellsAsHtmlTextToo) {
  // A column title comes from a catalog or a host: it is text like any cell.
  Scope.Add("A");
  // The length is given because the literal holds a NUL: 14 bytes up to and including it, then the
  // two of C3 A9. Without it the title would stop after the escape character.
  const std::string title("<b>N&m\"e</b>\x1b\0\xC3\xA9", 16);
  Filled({3}, {title});
  const std::string cell = "&lt;b&gt;N&amp;m&quot;e&lt;/b&gt;&#27;&#65533;&#233;";
  // The "(icon)" suffix follows the escaped title, so both headers carry the same escaped text.
  EXPECT_NE(Contents(DumpOnce()).find(th(cell) + th(cell + "(icon)") + "<TR>\n"),
            std::string::npos);
}

TEST_F(DumpFixture, shouldReplaceOnlyARegularFileOfOursAndPassOverEverythingElse) {
  Scope.Add("A");
  Filled({3});
  int n = numberOf(DumpOnce());
  TempDirectory elsewhere;
  const std::string victim = elsewhere.Path + "/victim";
  std::ofstream(victim) << "keep";
  // Does not exist, and must not afterwards: a writer that opened its file through the link would
  // create it here.
  const std::string dangling = elsewhere.Path + "/created-through-link";
  // The path for the k-th number after the first dump's. The counter moves on by one for each name
  // it tries, so the names can be occupied in advance.
  auto planted = [&](int k) { return Out.Path + "/_WED_" + std::to_string(n + k) + ".htm"; };
  // Given each name from the next number on taken by what is not ours to replace
  const std::string keep = Out.Path + "/keep";
  std::ofstream(keep) << "linked";
  const bool otherOwner = [&] {
    std::ofstream(planted(6)) << "another's";
    return geteuid() == 0 && chown(planted(6).c_str(), 65534, 65534) == 0;
  }();
  struct {
    const char *Desc;
    bool Planted;
  } Taken[] = {
      {"a link to a file", symlink(victim.c_str(), planted(1).c_str()) == 0},
      {"a dangling link", symlink(dangling.c_str(), planted(2).c_str()) == 0},
      {"a directory", mkdir(planted(3).c_str(), 0700) == 0},
      {"a FIFO", mkfifo(planted(4).c_str(), 0600) == 0},
      {"a file with two links", link(keep.c_str(), planted(5).c_str()) == 0},
      {"another owner's file", otherOwner},
  };
  for (const auto &t : Taken)
    ASSERT_TRUE(t.Planted || std::string(t.Desc) == "another owner's file") << t.Desc;
  // and then a file of an earlier run of ours, with a link of ours to it elsewhere
  std::ofstream(planted(7)) << "an earlier dump";
  // A symbolic link and not a hard one, which would give the dump file a second link and make it
  // one of the files to pass over.
  const std::string pointer = elsewhere.Path + "/pointer";
  ASSERT_EQ(symlink(planted(7).c_str(), pointer.c_str()), 0);

  // When the list is dumped
  ASSERT_TRUE(Frame->View());
  Frame->DumpList3(nullptr, nullptr, nullptr);

  // Then the earlier dump of ours is replaced, and nothing else is touched
  EXPECT_EQ(ZULGetLastNewFilePath().Str(), planted(7));
  EXPECT_TRUE(Contents("_WED_" + std::to_string(n + 7) + ".htm").starts_with(Prologue));
  // Read back through their own names: a write through the planted link, or into the file with two
  // links, would show here.
  EXPECT_EQ(readFile(victim), "keep");
  EXPECT_EQ(readFile(keep), "linked");
  EXPECT_EQ(namesIn(elsewhere.Path), (std::vector<std::string>{"pointer", "victim"}))
      << "nothing created outside the directory";
  struct stat st;
  // lstat looks at the entry itself, where stat would follow the link and report the victim file.
  ASSERT_EQ(lstat(planted(1).c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(planted(4).c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (otherOwner)
    EXPECT_EQ(readFile(planted(6)), "another's");
  else
    std::printf("[  NOTE    ] another owner's file not planted: chown needs root\n");
  // and no temporary stays behind
  for (const auto &name : namesIn(Out.Path))
    EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

TEST_F(DumpFixture, shouldGiveUpAfterTenThousandTakenNamesInARowAndSaySo) {
  Scope.Add("A");
  Filled({3});
  int n = numberOf(DumpOnce());
  // Directories cannot be replaced by a file, so each of these names has to be passed over.
  for (int k = 1; k <= ZULPLMListFrameDumpWriter::MaxPassedOver; ++k)
    ASSERT_EQ(mkdir((Out.Path + "/_WED_" + std::to_string(n + k) + ".htm").c_str(), 0700), 0);
  auto before = namesIn(Out.Path);
  Frame->DumpList3(nullptr, nullptr, nullptr);
  EXPECT_EQ(NewFiles(before), std::vector<std::string>{});
  // The first dump of this test had set a path; a dump that gives up must clear it.
  EXPECT_EQ(ZULGetLastNewFilePath().Str(), "");
  const ZULNewFileFailure failure = ZULGetLastNewFileFailure();
  // No single file is to blame, so the failure names the directory, and the reason gives the first
  // and the last name tried.
  EXPECT_EQ(failure.Path.Str(), Out.Path);
  EXPECT_EQ(failure.Reason, "_WED_" + std::to_string(n + 1) + ".htm to _WED_" +
                                std::to_string(n + 10000) + ".htm: 10000 names taken");
  // If the first dump took 5, the numbers 6 to 10005 were used up on taken names and this one gets
  // 10006.
  EXPECT_EQ(numberOf(DumpOnce()), n + 10001) << "the next dump goes on after them";
}

TEST_F(DumpFixture, shouldTreatAnEmptyDirectoryOrRunNameAsUnset) {
  Scope.Add("A");
  Filled({3});
  // `here` becomes the current directory, so a file written relative to an empty directory name
  // would turn up in it.
  TempDirectory temp, here;
  ZULScopedEnv tmp("TMPDIR", temp.Path.c_str());
  ZULScopedEnv out("KWB_RTX_OUT", "");
  ZULScopedEnv run("RTXNAME", "");
  // With a null buffer the library allocates the text, hence the free below.
  char *cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(here.Path.c_str()), 0);
  Frame->DumpList3(nullptr, nullptr, nullptr);
  // The current directory belongs to the whole process, so it is restored before the checks and
  // before `here` is removed.
  EXPECT_EQ(chdir(cwd), 0);
  std::free(cwd);
  EXPECT_TRUE(namesIn(here.Path).empty()) << "nothing in the current directory";
  std::vector<std::string> written = namesIn(temp.Path);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(written[0].starts_with("_WED_")) << written[0];
}

TEST_F(DumpFixture, shouldLeaveNoFileAndNoPathWhenAWriteFails) {
  // A file-size limit makes every write past it fail, as a full disk does.
  Scope.Add(std::string(8192, 'N').c_str());
  Filled({3});
  std::string earlier = DumpOnce();
  ASSERT_FALSE(earlier.empty());
  // Establishes that a path was recorded, so the empty one after the failed dump shows that it was
  // cleared.
  ASSERT_EQ(ZULGetLastNewFilePath().Str(), Out.Path + "/" + earlier);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, and so the process may raise it again.
  small.rlim_cur = 4096;
  // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto before = namesIn(Out.Path);
  Frame->DumpList3(nullptr, nullptr, nullptr);
  // The limit holds for every file the process writes, so it is lifted before the checks report
  // anything.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(NewFiles(before), std::vector<std::string>{}) << "neither the file nor its temporary";
  EXPECT_EQ(ZULGetLastNewFilePath().Str(), "") << "the earlier dump is not this one's";
  const ZULNewFileFailure failure = ZULGetLastNewFileFailure();
  // The failed dump has used up its number, and the path is that of the final file: for a
  // temporary's name `numberOf` would answer -1.
  EXPECT_EQ(numberOf(failure.Path.Str()), numberOf(earlier) + 1) << failure.Path.Str();
  EXPECT_EQ(failure.Reason, "cannot write: File too large");
}

TEST_F(DumpFixture, shouldRemoveTheTemporariesOfDeadWritersOnly) {
  Scope.Add("A");
  Filled({3});
  // A pid that ran and is gone, and one that runs (ours)
  pid_t child = fork();
  if (child == 0)
    _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  // A temporary's name ends in the writer's pid, a dot and sixteen hexadecimal digits. The ".xyz"
  // row has a dead pid but not this ending, and must stay.
  const std::string hex = ".0123456789abcdef";
  struct {
    const char *Desc;
    std::string Name;
    bool Removed;
  } Cases[] = {
      {"a dead writer's", "_WED_7.htm.tmp." + dead + hex, true},
      {"a dead writer's of another run", "T12_WED_1.htm.tmp." + dead + hex, true},
      {"a living writer's", "_WED_8.htm.tmp." + alive + hex, false},
      {"not a dump's", "notes.txt.tmp." + dead + hex, false},
      {"not a temporary's name", "_WED_9.htm.tmp." + dead + ".xyz", false},
  };
  for (const auto &c : Cases)
    std::ofstream(Out.Path + "/" + c.Name) << "<!DOCTYPE";
  // and a dead writer's temporary that something still holds locked
  const std::string locked = "_WED_6.htm.tmp." + dead + hex;
  int lockFd = open((Out.Path + "/" + locked).c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(lockFd, 0);
  // The lock belongs to this opening of the file, so the dump, which has to open the file anew,
  // meets it although it runs in the same process.
  ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
  // The old temporaries are cleared in the course of an ordinary dump, so one dump is enough.
  ASSERT_FALSE(DumpOnce().empty());
  std::vector<std::string> names = namesIn(Out.Path);
  auto present = [&](const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const auto &c : Cases)
    EXPECT_EQ(present(c.Name), !c.Removed) << c.Desc;
  EXPECT_TRUE(present(locked)) << "a held lock keeps its temporary";
  // Closing the descriptor also gives up the lock, so this comes after the checks.
  close(lockFd);
}

TEST_F(DumpFixture, shouldAcceptDirectoriesAndNamesLongerThanAnyFixedBuffer) {
  Scope.Add("A");
  Filled({3});
  // Twenty directories of 250 characters: a path beyond the system's limit.
  std::string deep = Out.Path;
  const std::string component(250, 'd');
  // Each level is made and opened relative to its parent, since the system refuses a full path of
  // this length in a single call.
  int dir = open(Out.Path.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  for (int k = 0; k < 20; ++k) {
    ASSERT_EQ(mkdirat(dir, component.c_str(), 0700), 0);
    int next = openat(dir, component.c_str(), O_RDONLY | O_DIRECTORY);
    // The parent can be closed once the child is open, so only one descriptor is held at a time.
    close(dir);
    ASSERT_GE(next, 0);
    dir = next;
    deep += "/" + component;
  }
  // Twenty times 251 characters, the slash included, is 5020 before the base path is added.
  ASSERT_GT(deep.size(), 4096u);
  const std::string longRun(200, 'r');
  ZULScopedEnv out("KWB_RTX_OUT", deep.c_str());
  ZULScopedEnv run("RTXNAME", longRun.c_str());
  Frame->DumpList3(nullptr, nullptr, nullptr);
  // Takes over `dir`, which closedir closes at the end. The directory is read through it because
  // its path is too long to open.
  DIR *d = fdopendir(dir);
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  while (dirent *e = readdir(d))
    if (e->d_name[0] != '.')
      names.push_back(e->d_name);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with(longRun + "_WED_")) << names[0];
  int fd = openat(dirfd(d), names[0].c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // All zeros, so the nine bytes read are already terminated for the string comparison.
  char head[16] = {};
  EXPECT_EQ(read(fd, head, 9), 9);
  EXPECT_STREQ(head, "<!DOCTYPE");
  close(fd);
  closedir(d);
}

TEST_F(DumpFixture, shouldGiveConcurrentDumpsDistinctNumbers) {
  Scope.Add("A");
  // Each thread dumps a frame of its own over a scope of its own; what they share is the counter,
  // the output directory and the panel.
  ZULFakeScope otherScope;
  otherScope.Add("B");
  Filled({3});
  DumpFrame other(Panel, &otherScope.List, &otherScope.Table);
  other.Visible = {3};
  other.BuildList();
  other.Initialize();
  other.FillFrame();
  constexpr int PerThread = 40;
  auto dumps = [](DumpFrame *frame) {
    for (int k = 0; k < PerThread; ++k)
      frame->DumpList3(nullptr, nullptr, nullptr);
  };
  std::thread first(dumps, Frame), second(dumps, &other);
  first.join();
  second.join();
  std::vector<std::string> names = namesIn(Out.Path);
  // Two dumps with the same number would have the same name, and one would replace the other,
  // leaving fewer than 80 files.
  ASSERT_EQ(names.size(), 2u * PerThread);
  std::vector<int> numbers;
  int withA = 0;
  for (const auto &n : names) {
    numbers.push_back(numberOf(n));
    std::string file = Contents(n);
    // A file that ends in the epilogue was written to its end.
    EXPECT_TRUE(file.ends_with(Epilogue)) << n;
    // Counts the files that hold the first scope's object; the total must be 40, or a dump has
    // been written with the other frame's rows.
    withA += file.find(td("A")) != std::string::npos;
  }
  // Sorting brings equal numbers next to each other, which is all that adjacent_find looks for.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(withA, PerThread) << "each dump is whole and its own";
}

} // namespace
