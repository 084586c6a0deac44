/*
 * Checks how texts are read from catalog (.nls) and resource (.rsc) files: where the files are
 * searched, how their lines are parsed, what is reported, and which dialog's file gives a widget
 * its title. Most tests write small files into a temporary directory at the head of
 * ZUL_RESOURCE_PATH, ask for texts, and compare the answer with the expected text or the default.
 * The environment variable and the texts already read are shared by the whole process, so a test
 * that changes the path or rewrites a file must call Reset before it asks again. The last test
 * reads the shipped files instead.
 */
#include "ZULDlgCheckButton.h"
#include "ZULDlgDialog.h"
#include "ZULMsgCatalog.h"
#include "ZULResourcePath.h"

#include "ZULSystemServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A text that the files written here never hold, so that a miss can be told from an entry that is
// found but empty.
const ZULUnicodeString Default("<default>");

// Asks a catalog for a text with Default as the fallback. An empty list is passed as a null array
// with count 0, the form that means no parameters.
ZULUnicodeString message(const char *catalog, const char *key,
                         const std::vector<ZULUnicodeString> &params = {}) {
  return ZULMsgCatalog::BuildMessage(catalog, key, params.empty() ? nullptr : params.data(),
                                     static_cast<int>(params.size()), Default);
}

/// A resource directory of its own placed first on the search path; the
/// rest of the path stays as the test run set it.
class CatalogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string;
    // afterwards it holds the name of the directory created.
    std::string pattern = ZULGetTempDirectory().Str() + "/zul-catalog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Root = pattern;
    // One level below Root, so that a test can put files beside the resource directory that are
    // still removed with Root.
    Resources = Root / "resources";
    fs::create_directory(Resources);
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    if (const char *old = std::getenv("ZUL_RESOURCE_PATH"))
      OldPath = old;
    // The former path follows the test's directory: files written by a test win over others of the
    // same name, and the rest are still found.
    usePath(Resources.string() + (OldPath ? ":" + *OldPath : std::string()));
  }
  // Puts the variable back first and resets afterwards, so the next test neither searches this
  // directory nor gets texts read from it.
  void TearDown() override {
    if (OldPath)
      setenv("ZUL_RESOURCE_PATH", OldPath->c_str(), 1);
    else
      unsetenv("ZUL_RESOURCE_PATH");
    ZULMsgCatalog::Reset();
    std::error_code ec;
    // The overload with an error code does not throw a filesystem error, so a directory that
    // cannot be removed does not fail the test.
    fs::remove_all(Root, ec);
  }

  // Sets the search path and forgets what was read. Without the Reset, a text or a miss remembered
  // from the old path would still answer.
  void usePath(const std::string &path) {
    setenv("ZUL_RESOURCE_PATH", path.c_str(), 1);
    ZULMsgCatalog::Reset();
  }

  // Replaces the file with exactly these bytes; binary mode matters for the carriage returns and
  // control bytes in some tests. The stream closes on return, so the content is complete before a
  // catalog reads it. It does not reset the catalogs: a test that rewrites a file already read
  // must do that itself.
  static void write(const fs::path &path, const std::string &content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }

  fs::path Root, Resources;
  // Empty when the variable was not set, which TearDown must tell from a variable set to an empty
  // string: the first is unset again, the second restored.
  std::optional<std::string> OldPath;
};

// An entry with an empty text counts as found and does not fall back. A null catalog, a null key
// and an unknown name all give the default, and the catalog is named without its extension.
TEST_F(CatalogTest, shouldAnswerTheCatalogTextOrTheDefault) {
  write(Resources / "TestCat.nls", "Name = \"Part name\";\nEmpty = \"\";\n");
  struct {
    const char *Desc;
    const char *Catalog;
    const char *Key;
    const char *Expected;
  } Cases[] = {
      {"key found", "TestCat", "Name", "Part name"},
      {"empty text is a text", "TestCat", "Empty", ""},
      {"keys are case-sensitive", "TestCat", "name", "<default>"},
      {"missing key", "TestCat", "Lock", "<default>"},
      {"missing catalog", "NoSuchCatalog", "Name", "<default>"},
      {"null catalog", nullptr, "Name", "<default>"},
      {"null key", "TestCat", nullptr, "<default>"},
      {"catalog name with extension", "TestCat.nls", "Name", "<default>"},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(message(c.Catalog, c.Key).Str(), c.Expected) << c.Desc;
}

// A mark is /P and one digit from 1 to 9, replaced wherever it stands. "/P10" is therefore /P1
// followed by a 0 and gives "A0" for the parameter "A". A mark without a matching parameter stays
// in the text.
TEST_F(CatalogTest, shouldPutParametersWhereTheTextMarksThem) {
  write(Resources / "Params.nls", "Of = \"/P1 of /P2\";\n"
                                  "Swapped = \"/P2 before /P1\";\n"
                                  "Twice = \"/P1 and /P1\";\n"
                                  "Third = \"/P1, /P3\";\n"
                                  "Edges = \"/P0 /P /P10 P1\";\n");
  struct {
    const char *Desc;
    const char *Key;
    // For "/P1 of /P2" with "/P2" and "z" the result is "/P2 of z": the first parameter is
    // inserted as plain text, and only the mark in the catalog's own text becomes "z".
    std::vector<ZULUnicodeString> Params;
    const char *Expected;
  } Cases[] = {
      {"in order", "Of", {"3", "5"}, "3 of 5"},
      {"out of order", "Swapped", {"a", "b"}, "b before a"},
      {"repeated", "Twice", {"x"}, "x and x"},
      {"no such parameter stays as it is", "Third", {"one", "two"}, "one, /P3"},
      {"no parameters at all", "Of", {}, "/P1 of /P2"},
      {"a parameter's own text is not rescanned", "Of", {"/P2", "z"}, "/P2 of z"},
      {"only /P1 to /P9 are marks", "Edges", {"A"}, "/P0 /P A0 P1"},
      {"UTF-8 parameter", "Of", {"\xc3\xa9t\xc3\xa9", "2"}, "\xc3\xa9t\xc3\xa9 of 2"},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(message("Params", c.Key, c.Params).Str(), c.Expected) << c.Desc;

  // The array and the count must both be there before a parameter is used: a count of 0 leaves a
  // valid array unread, and a null array must not be read whatever the count says.
  ZULUnicodeString one("1");
  EXPECT_EQ(ZULMsgCatalog::BuildMessage("Params", "Of", &one, 0, Default).Str(), "/P1 of /P2")
      << "count 0 means no parameters";
  EXPECT_EQ(ZULMsgCatalog::BuildMessage("Params", "Of", nullptr, 2, Default).Str(), "/P1 of /P2")
      << "a null array means no parameters";
}

TEST_F(CatalogTest, shouldDecodeTheEscapesOfATextAndTheLayoutAroundIt) {
  // Escapes are written twice over here, once for C++ and once for the catalog: the entry Back
  // holds a\\b in the file and is read as a\b. The byte order mark must not become part of the
  // first key, and the last entry ends without a line feed.
  write(Resources / "Format.nls", "\xEF\xBB\xBF"
                                  "First = \"after the byte order mark\";\n"
                                  "// a comment = \"not an entry\";\n"
                                  "   // an indented comment\n"
                                  "\n"
                                  "   \t\n"
                                  "Quote = \"say \\\"hi\\\"\";\n"
                                  "Back = \"a\\\\b\";\n"
                                  "Lines = \"one\\ntwo\";\n"
                                  "Spaced=\"no blanks\";\n"
                                  "\tIndented   =   \"blanks\"   ;   \n"
                                  "Crlf = \"windows line\";\r\n"
                                  "Trailing = \"then a comment\"; // why\n"
                                  "Semicolon = \"a;b\";\n"
                                  "Dotted.Key_1-x = \"dotted\";\n"
                                  "Repeated = \"first\";\n"
                                  "Repeated = \"second\";\n"
                                  "Last = \"no final line feed\";");
  struct {
    const char *Desc;
    const char *Key;
    const char *Expected;
  } Cases[] = {
      {"first line after a byte order mark", "First", "after the byte order mark"},
      {"quote escape", "Quote", "say \"hi\""},
      {"backslash escape", "Back", "a\\b"},
      {"line feed escape", "Lines", "one\ntwo"},
      {"no blanks around the equals sign", "Spaced", "no blanks"},
      {"blanks and tabs around the parts", "Indented", "blanks"},
      {"carriage return before the line feed", "Crlf", "windows line"},
      {"comment after the entry", "Trailing", "then a comment"},
      {"semicolon inside the text", "Semicolon", "a;b"},
      {"dots, digits and dashes in the key", "Dotted.Key_1-x", "dotted"},
      {"the later of two entries", "Repeated", "second"},
      {"last line without line feed", "Last", "no final line feed"},
      {"a comment is no entry", "a", "<default>"},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(message("Format", c.Key).Str(), c.Expected) << c.Desc;
}

TEST_F(CatalogTest, shouldSkipMalformedLinesReportingThemAndKeepEveryGoodOne) {
  // Given a catalog whose good lines alternate with damaged ones
  write(Resources / "Damaged.nls", "Good1 = \"one\";\n"       // 1
                                   "NoSemicolon = \"x\"\n"    // 2
                                   "Good2 = \"two\";\n"       // 3
                                   "Unclosed = \"x;\n"        // 4
                                   "NoEquals \"x\";\n"        // 5
                                   "Unquoted = x;\n"          // 6
                                   "BadEscape = \"a\\tb\";\n" // 7
                                   "Two Words = \"x\";\n"     // 8
                                   "Junk = \"x\"; junk\n"     // 9
                                   "= \"no key\";\n"          // 10
                                   "Good3 = \"three\";\n"     // 11
                                   "EndsInEscape = \"x\\\n"   // 12
                                   "Good4 = \"four\";\n");    // 13

  // When a text is asked for, which reads the catalog
  testing::internal::CaptureStderr();
  // The first request reads the whole file, so this one capture holds the reports of all lines,
  // not only of those before Good1.
  ZULUnicodeString first = message("Damaged", "Good1");
  std::string report = testing::internal::GetCapturedStderr();

  // Then every good line answers and every damaged one gives the default
  EXPECT_EQ(first.Str(), "one");
  EXPECT_EQ(message("Damaged", "Good2").Str(), "two");
  EXPECT_EQ(message("Damaged", "Good3").Str(), "three");
  EXPECT_EQ(message("Damaged", "Good4").Str(), "four");
  // "Two" and "Words" are both asked for, because the line with a blank in its key must leave no
  // entry under either half.
  for (const char *key : {"NoSemicolon", "Unclosed", "NoEquals", "Unquoted", "BadEscape", "Two",
                          "Words", "Junk", "EndsInEscape"})
    EXPECT_EQ(message("Damaged", key).Str(), "<default>") << key;

  // And each damaged line is reported with the file and its line, once
  std::string path = (Resources / "Damaged.nls").string();
  // Nine of the thirteen lines are damaged, and each must be reported under its own number, so a
  // skipped, blank or commented line may not upset the count.
  for (int line : {2, 4, 5, 6, 7, 8, 9, 10, 12})
    EXPECT_NE(report.find(path + ":" + std::to_string(line) + ": "), std::string::npos)
        << "line " << line << " in:\n"
        << report;
  for (int line : {1, 3, 11, 13})
    EXPECT_EQ(report.find(path + ":" + std::to_string(line) + ": "), std::string::npos)
        << "line " << line;
  testing::internal::CaptureStderr();
  message("Damaged", "Good2");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the catalog is read once";
}

// A printable character after the backslash is shown as itself, any other byte as two hexadecimal
// digits. Of a multi-byte character only the first byte is named, so an escaped é is reported as
// 0xc3.
TEST_F(CatalogTest, shouldReportAnEscapeOfAnUnprintableByteByItsValueOnOneLine) {
  // Given escapes of bytes that would break a report's line if shown raw
  struct {
    const char *Desc;
    // A std::string, because the NUL case needs its length given: its 11 bytes run past the zero
    // byte, where a plain C string would end.
    std::string Line;
    const char *Shown;
  } Cases[] = {
      {"printable", "A = \"a\\tb\";", "unknown escape \"\\t\"; line skipped"},
      {"control character",
       "A = \"a\\\x01"
       "b\";",
       "unknown escape \"\\\" followed by the byte 0x01; line skipped"},
      {"carriage return inside the line", "A = \"a\\\rb\";",
       "unknown escape \"\\\" followed by the byte 0x0d; line skipped"},
      {"NUL byte", std::string("A = \"a\\\0b\";", 11),
       "unknown escape \"\\\" followed by the byte 0x00; line skipped"},
      {"delete", "A = \"a\\\x7f\";",
       "unknown escape \"\\\" followed by the byte 0x7f; line skipped"},
      {"lead byte of a multi-byte character", "A = \"a\\\xc3\xa9\";",
       "unknown escape \"\\\" followed by the byte 0xc3; line skipped"},
  };
  std::string path = (Resources / "Escapes.nls").string();
  for (const auto &c : Cases) {
    write(Resources / "Escapes.nls", c.Line + "\nGood = \"kept\";\n");
    // Each case rewrites the same file, so without this the first reading would answer for all of
    // them.
    ZULMsgCatalog::Reset();

    // When the catalog is read
    testing::internal::CaptureStderr();
    ZULUnicodeString good = message("Escapes", "Good");
    std::string report = testing::internal::GetCapturedStderr();

    // Then the line is reported on one line, naming the byte, and the rest is kept
    EXPECT_EQ(report, path + ":1: " + c.Shown + "\n") << c.Desc;
    // The entry after the damaged line must still be found, even where the line holds a carriage
    // return or a NUL byte that could be taken for its end.
    EXPECT_EQ(good.Str(), "kept") << c.Desc;
    EXPECT_EQ(message("Escapes", "A").Str(), "<default>") << c.Desc;
  }
}

TEST_F(CatalogTest, shouldRefuseNamesThatWalkOutOfTheResourceDirectory) {
  // Given catalogs that exist next to the resource directory, and a hidden one in it
  write(Root / "Outside.nls", "Key = \"outside\";\n");
  fs::create_directory(Resources / "sub");
  write(Resources / "sub" / "Inner.nls", "Key = \"inner\";\n");
  write(Resources / ".Hidden.nls", "Key = \"hidden\";\n");
  struct {
    const char *Desc;
    const char *Catalog;
  } Cases[] = {
      {"parent directory", "../Outside"},
      {"sub-directory", "sub/Inner"},
      {"absolute path", "/etc/passwd"},
      {"leading dot", ".Hidden"},
  };
  for (const auto &c : Cases) {
    EXPECT_EQ(message(c.Catalog, "Key").Str(), "<default>") << c.Desc;
    // The path search is asked directly as well, so a name is shown to be refused there and not
    // only by the catalog on top of it.
    EXPECT_EQ(ZULResourcePath::Find(ZULString(std::string(c.Catalog) + ".nls")).Str(), "")
        << c.Desc;
  }
  EXPECT_EQ(ZULResourcePath::Find(ZULString("")).Str(), "") << "empty name";
}

TEST_F(CatalogTest, shouldSearchThePathInOrderSkippingEmptyEntries) {
  // Given the same catalog in two directories, and one only in the second
  fs::path second = Root / "second";
  fs::create_directory(second);
  write(Resources / "Both.nls", "Key = \"from the first\";\n");
  write(second / "Both.nls", "Key = \"from the second\";\n");
  write(second / "OnlySecond.nls", "Key = \"only in the second\";\n");
  // Split at the colons this gives six entries, four of them empty: two in front, one between the
  // directories and one at the end.
  usePath("::" + Resources.string() + "::" + second.string() + ":");

  // Then the first directory wins, and a miss there falls through to the next
  EXPECT_EQ(message("Both", "Key").Str(), "from the first");
  EXPECT_EQ(message("OnlySecond", "Key").Str(), "only in the second");
  EXPECT_EQ(ZULResourcePath::Find(ZULString("Both.nls")).Str(), (Resources / "Both.nls").string());

  // And the search path is the variable's directories, then the shipped one
  std::vector<ZULString> directories = ZULResourcePath::Directories();
  // An assertion that ends the test, since the lines below index the list and would read past a
  // shorter one.
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0].Str(), Resources.string());
  EXPECT_EQ(directories[1].Str(), second.string());
  EXPECT_EQ(directories[2].Str(), ZULResourcePath::ShippedDirectory().Str());
  // A directory is not a catalog file
  fs::create_directory(Resources / "Dir.nls");
  // The entry exists under the right name, so a mere check for existence would accept it; only a
  // file may be found.
  EXPECT_EQ(ZULResourcePath::Find(ZULString("Dir.nls")).Str(), "");
}

// Without the variable the shipped directory is the only one searched. TearDown puts the variable
// back, so later tests are not affected.
TEST_F(CatalogTest, shouldFindTheShippedTextsBesideTheLibraryWithoutTheVariable) {
  // Given no search path of the user's
  unsetenv("ZUL_RESOURCE_PATH");
  ZULMsgCatalog::Reset();

  // Then the texts come from the resources at their place beside the
  // library, which the build tree shares with an install tree
  const std::string shipped = ZULResourcePath::ShippedDirectory().Str();
  // Only the end of the path is compared, because what comes before it depends on where the
  // library lies.
  EXPECT_TRUE(shipped.ends_with("/ZULPLMListFrame/resources")) << shipped;
  EXPECT_EQ(ZULResourcePath::Find(ZULString("ZULPLMListFrm.nls")).Str(),
            shipped + "/ZULPLMListFrm.nls");
  EXPECT_EQ(message("ZULPLMListFrameFilterDlg", "Title").Str(), "Filter the Save Scope");
}

TEST_F(CatalogTest, shouldKeepWhatItReadUntilReset) {
  // Given a catalog read once and a catalog that was missing when asked for
  write(Resources / "Cached.nls", "Key = \"old\";\n");
  EXPECT_EQ(message("Cached", "Key").Str(), "old");
  // A miss is remembered as well: the file written later under this name stays unseen until Reset,
  // just like the changed text of a file already read.
  EXPECT_EQ(message("Late", "Key").Str(), "<default>");

  // When the files change
  write(Resources / "Cached.nls", "Key = \"new\";\n");
  write(Resources / "Late.nls", "Key = \"late\";\n");

  // Then the process keeps its first reading until Reset
  EXPECT_EQ(message("Cached", "Key").Str(), "old");
  EXPECT_EQ(message("Late", "Key").Str(), "<default>");
  ZULMsgCatalog::Reset();
  EXPECT_EQ(message("Cached", "Key").Str(), "new");
  EXPECT_EQ(message("Late", "Key").Str(), "late");
}

TEST_F(CatalogTest, shouldRefuseAFileOverTheLimitUnreadAndGiveEveryDefault) {
  // Given catalogs that start with a good line and are sparse up to their
  // size: one at the limit, one a byte over it (a file of gigabytes costs
  // no disk)
  struct {
    const char *Desc;
    // The report names the limit as 16 MiB, which is itself still accepted; one byte more is
    // refused. 2 GiB is one more than a signed 32-bit integer can hold, and 2 is widened before
    // the shift because the shift would overflow an int.
    std::uintmax_t Size;
    const char *Expected;
  } Cases[] = {
      {"at the limit", ZULMsgCatalog::MaxFileSize, "kept"},
      {"one byte over", ZULMsgCatalog::MaxFileSize + 1, "<default>"},
      {"2 GiB", std::uintmax_t(2) << 30, "<default>"},
  };
  const std::string path = (Resources / "Large.nls").string();
  for (const auto &c : Cases) {
    write(path, "Key = \"kept\";\n");
    // Extends the file with zero bytes after the good line. At the limit that line must still
    // answer although all the rest is no entry.
    fs::resize_file(path, c.Size);
    ZULMsgCatalog::Reset();

    // When a text is asked for
    testing::internal::CaptureStderr();
    ZULUnicodeString text = message("Large", "Key");
    std::string report = testing::internal::GetCapturedStderr();

    // Then a file over the limit answers the default, told on one line
    EXPECT_EQ(text.Str(), c.Expected) << c.Desc;
    // Over the limit the size message must be the whole report, so no line of the file was parsed.
    // At the limit other reports are allowed, and only the size message must be absent.
    if (c.Size > ZULMsgCatalog::MaxFileSize)
      EXPECT_EQ(report, path + ": the file is larger than 16 MiB, the limit of a message "
                               "catalog; not read\n")
          << c.Desc;
    else
      EXPECT_EQ(report.find("larger than"), std::string::npos) << c.Desc << ": " << report;
  }
}

// The reporter is a plain function with no state of its own, so it collects what it hears in this
// global; the test clears it before use.
std::vector<std::string> ReportsHeard;
// Asks for a text while a report is being delivered, which would hang if the catalogs still held a
// lock that cannot be taken twice. The test writes no catalog "Other", so the request ends in a
// miss and adds no report.
void hear(const std::string &message) {
  ReportsHeard.push_back(message);
  // A reporter may ask a catalog for its own words: the lock is given back.
  ZULMsgCatalog::BuildMessage("Other", "Key", nullptr, 0, Default);
}

TEST_F(CatalogTest, shouldTellTheProgramsReporterInsteadOfStandardError) {
  write(Resources / "Heard.rsc", "Good = \"one\";\nBad line\n");
  ReportsHeard.clear();
  ZULMsgCatalog::SetReporter(hear);
  testing::internal::CaptureStderr();
  ZULUnicodeString text = ZULMsgCatalog::ResourceText("Heard", "Good", Default);
  std::string printed = testing::internal::GetCapturedStderr();
  // Removed before the checks, since a failing ASSERT leaves the test at once and the reporter
  // would then stay set for the tests that follow.
  ZULMsgCatalog::SetReporter(nullptr);

  EXPECT_EQ(text.Str(), "one");
  EXPECT_EQ(printed, "");
  ASSERT_EQ(ReportsHeard.size(), 1u);
  EXPECT_EQ(ReportsHeard[0], (Resources / "Heard.rsc").string() +
                                 ":2: \"=\" was expected after the key \"Bad\"; line skipped");
}

// Both files share the name and the key "Title", so texts already read must be kept apart by kind
// of file and not by name alone. ResourceText takes no parameters, so a mark such as /P1 stays in
// its text.
TEST_F(CatalogTest, shouldReadResourceFilesApartFromCatalogs) {
  write(Resources / "Dialog.rsc", "Title = \"Dialog title\";\nButton.Title = \"/P1 stays\";\n");
  write(Resources / "Dialog.nls", "Title = \"Catalog title\";\n");
  EXPECT_EQ(ZULMsgCatalog::ResourceText("Dialog", "Title", Default).Str(), "Dialog title");
  EXPECT_EQ(ZULMsgCatalog::ResourceText("Dialog", "Button.Title", Default).Str(), "/P1 stays");
  EXPECT_EQ(message("Dialog", "Title").Str(), "Catalog title");
  EXPECT_EQ(ZULMsgCatalog::ResourceText("Dialog", "Missing", Default).Str(), "<default>");
  EXPECT_EQ(ZULMsgCatalog::ResourceText("NoSuchFile", "Title", Default).Str(), "<default>");
  EXPECT_EQ(ZULMsgCatalog::ResourceText(nullptr, "Title", Default).Str(), "<default>");
}

/// A dialog class with a resource file of its own, as the module's dialogs have.
struct FiledDialog : ZULDlgDialog {
  FiledDialog(ZULDialog *parent, const char *name, const char *file)
      : ZULDlgDialog(parent, ZULString(name)), File(file) {}
  // Only the pointer is kept, so the name must outlive the dialog; the test passes string
  // literals.
  const char *File;
  // Level 0 or below gives this class's own file. A higher level is handed to the base class less
  // one, so each class of the chain counts from its own file: level 1 here is level 0 there.
  const char *GetResourceFilename(int level) const override {
    return level <= 0 ? File : ZULDlgDialog::GetResourceFilename(level - 1);
  }
};

// A dialog first looks for "Title" in its own file, then for its name and ".Title" in the dialogs
// around it, from the inside out. A box has no file and starts with the dialog that holds it. A
// title set by the program comes before any file.
TEST_F(CatalogTest, shouldTitleADialogFromItsOwnFileAndItsWidgetsFromTheDialogsAroundThem) {
  // Given a panel whose file titles itself and an inner dialog by name, and
  // an inner dialog whose own file titles itself and one of its boxes
  write(Resources / "Outer.rsc", "Title = \"Outer title\";\nInner.Title = \"Inner by name\";\n"
                                 "Bare.Title = \"Bare by name\";\nFar.Title = \"Far box\";\n");
  write(Resources / "Inner.rsc", "Title = \"Inner title\";\nNear.Title = \"Near box\";\n");
  write(Resources / "Untitled.rsc", "Other.Title = \"unused\";\n");
  auto *outer = new FiledDialog(nullptr, "Outer", "Outer");
  auto *inner = new FiledDialog(outer, "Inner", "Inner");
  // Its file exists but holds no "Title" of its own, so the search must go on to "Bare.Title" in
  // the outer file instead of stopping at the file found.
  auto *bare = new FiledDialog(outer, "Bare", "Untitled");
  auto *near = new ZULDlgCheckButton(inner, ZULString("Near"));
  // Inner.rsc has no "Far.Title", so the text comes from Outer.rsc, two steps out.
  auto *far = new ZULDlgCheckButton(inner, ZULString("Far"));
  auto *none = new ZULDlgCheckButton(inner, ZULString("None"));
  auto *blank = new ZULDlgCheckButton(inner, ZULString("Near"));
  // Named "Near" like the box above, so a file does hold a title for it. The empty title set here
  // must still win, which needs a title set empty to differ from one never set.
  blank->SetTitle(ZULUnicodeString());

  const struct {
    const char *Desc;
    ZULDialog *Widget;
    const char *Title;
  } Cases[] = {
      {"a dialog from its own file", outer, "Outer title"},
      {"its own file before the dialog around it", inner, "Inner title"},
      {"a file without a title: by name around it", bare, "Bare by name"},
      {"a box from the dialog that holds it", near, "Near box"},
      {"a box from a dialog further out", far, "Far box"},
      {"a box named nowhere", none, ""},
      {"a title set by the program, even empty", blank, ""},
  };
  for (const auto &c : Cases)
    EXPECT_EQ(c.Widget->GetShownTitle().Str(), c.Title) << c.Desc;
  // Only the outermost dialog is released; every other widget here was created under it.
  outer->Release();
}

// The shipped files, found through the resource path that the test run sets
// to the source tree.
TEST(ShippedResourcesTest, shouldHoldEveryTextTheListFrameAsksFor) {
  // Forgets earlier readings, so the files are read again inside the capture below and their
  // reports are seen.
  ZULMsgCatalog::Reset();
  const char *Keys[] = {
      // column titles
      "Severity", "Modification", "Lock", "Name", "Version", "MinorVersion", "Maturity", "Gel",
      "Type", "CollabSpace", "Comment",
      // placeholder and immersive save item
      "NothingToOperateOn", "LabelSave", "LabelSave1",
      // status sentences
      "I_RMVWarning", "I_RMVStop", "I_WEDUnchanged", "I_WEDNew", "I_WEDModified", "I_WEDDeleted",
      "I_WEDUnchangedWithChildError", "I_WEDModifiedWithChildError", "I_WEDNewWithChildError",
      "I_WEDNewWithModifiedChild", "I_WEDModifiedWithNewChild", "I_WEDModifiedWithDeletedChild",
      "I_WEDModifiedWithNewDeletedChild", "I_WEDModifiedWithExcludedChild",
      "I_WEDModifiedWithExcludedNewChild", "I_WEDModifiedWithExcludedDeletedChild",
      "I_WEDModifiedWithExcludedDeletedNewChild", "I_WEDNewWithExcludedChild",
      "I_WEDNewWithExcludedModifiedChild", "I_WEDUnchangedWithModifiedChild",
      "I_WEDUnchangedWithNewChild", "I_WEDUnchangedWithDeletedChild",
      "I_WEDUnchangedWithNewModifiedChild", "I_WEDUnchangedWithNewDeletedChild",
      "I_WEDUnchangedWithModifiedDeletedChild", "I_WEDUnchangedWithNewModifiedDeletedChild",
      "I_WEDUnchangedWithModifiedExcludedChild", "I_WEDUnchangedWithDeletedExcludedChild",
      "I_WEDUnchangedWithModifiedExcludedDeletedChild",
      // contextual menu
      "SelectAll.Title", "IDD_SelectSimilarButton.Title", "IDD_ZoomButton_CM.Title",
      "IDD_ZoomOutButton_CM.Title", "IDD_ExcludeButton_CM.Title", "IDD_RestoreButton_CM.Title",
      "IDD_GetExclusionImpacts.Title", "IDD_GetExclusionRoot.Title", "IDD_PromoteButton_CM.Title",
      "IDD_SaveAsNewButton_CM.Title", "IDD_ImmediateSaveAsNewButton_CM.Title",
      "IDD_SaveAsNewEvolutionButton_CM.Title", "IDD_ImmediateSaveAsNewEvolutionButton_CM.Title",
      "IDD_MinorVersionButton_CM.Title", "IDD_MajorVersionButton_CM.Title",
      "IDD_ImmediateRevisionButton_CM.Title", "IDD_CenterGraphButton.Title",
      "IDD_ReframeOnButton.Title"};

  testing::internal::CaptureStderr();
  for (const char *key : Keys) {
    ZULUnicodeString text = message("ZULPLMListFrm", key);
    EXPECT_NE(text.Str(), "<default>") << key;
    // A key present with an empty text would pass the comparison with the default, so emptiness is
    // checked apart.
    EXPECT_FALSE(text.empty()) << key;
  }
  // Keys are case-sensitive: "I_RMVStop" is in the list above, while this spelling must find
  // nothing.
  EXPECT_EQ(message("ZULPLMListFrm", "I_RMVSTOP").Str(), "<default>")
      << "the stop sentence is under its own key, not the icon name";
  for (const char *name :
       {"ZULPLMListFrm", "ZULPLMListFrameExcludeDlg", "ZULPLMListFrameFilterDlg"})
    EXPECT_NE(ZULMsgCatalog::ResourceText(name, "Title", Default).Str(), "<default>") << name;
  // The same dialogs are asked again through their catalogs, because a title in the .rsc file does
  // not answer for the .nls file.
  for (const char *name : {"ZULPLMListFrameExcludeDlg", "ZULPLMListFrameFilterDlg"})
    EXPECT_NE(message(name, "Title").Str(), "<default>") << name;
  // Reports come when a file is read, so an empty capture covers every line of the files asked
  // above, not only the keys requested.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the shipped files are well-formed";
  ZULMsgCatalog::Reset();
}

} // namespace
