#include "ZULSysPreferenceRepository.h"

#include "ZULResultCodes.h"
#include "ZULScopedEnv.h"
#include "ZULTestSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::set<std::string> directoryEntries(const fs::path &directory) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

/// Each test gets its own settings directory, removed afterwards.
class SettingsTest : public ::testing::Test {
protected:
  /// The repository as a new process would find it.
  ZULSysPreferenceRepository *reopen(const char *name) {
    ZULSysPreferenceRepository::Reset();
    return ZULSysPreferenceRepository::GetPreferenceRepository(name);
  }

  ZULTestSettings Settings;
  fs::path Root = Settings.Directory();
};

TEST_F(SettingsTest, shouldReadBackTextsAndIntegersFromTheFileInANewSession) {
  struct {
    const char *Desc;
    std::string Key;
    std::string Value;
  } Cases[] = {
      {"plain text", "WidthColumn", "4&3&4&12&5&5&5&3&6&5&9"},
      {"empty text", "Empty", ""},
      {"equals signs in key and value", "a=b", "x=y=z"},
      {"backslashes", "Back\\slash", "C:\\dir\\"},
      {"line feeds and carriage returns", "Lines", "one\ntwo\r\nthree\n"},
      {"text that looks like an escape", "Escapes", "\\n is not a line feed"},
      {"UTF-8 text", "Unicode", "D\xc3\xa9j\xc3\xa0 vu"},
      {"leading and trailing blanks", "Blanks", "  padded  "},
  };

  // Given a repository with texts and an integer array, saved
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("RoundTrip");
  ASSERT_NE(repository, nullptr);
  for (const auto &c : Cases) {
    ZULString value(c.Value);
    ASSERT_EQ(repository->WritePreference(c.Key.c_str(), &value), S_OK) << c.Desc;
  }
  const int masks[] = {55, 0, -4, 2147483647, -2147483647 - 1};
  ASSERT_EQ(repository->WritePreference("Masks", masks, 5), S_OK);
  ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();

  // When the process forgets it and reads the file again
  ZULSysPreferenceRepository *again = reopen("RoundTrip");
  ASSERT_NE(again, nullptr) << ZULSysPreferenceRepository::LastError();
  EXPECT_EQ(ZULSysPreferenceRepository::LastError(), "") << "a good file is read silently";

  // Then every value comes back exactly
  for (const auto &c : Cases) {
    ZULString value("unchanged");
    EXPECT_EQ(again->ReadPreference(c.Key.c_str(), &value), S_OK) << c.Desc;
    EXPECT_EQ(value.Str(), c.Value) << c.Desc;
  }
  int read[5] = {};
  EXPECT_EQ(again->ReadPreference("Masks", read, 5), S_OK);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(read[k], masks[k]) << "integer " << k;
  EXPECT_EQ(again->GetFilePath(), (Root / "RoundTrip.prefs").string());
}

TEST_F(SettingsTest, shouldReadAsManyIntegersAsAskedAndStored) {
  // Given three integers stored under a key
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("Ints");
  ASSERT_NE(repository, nullptr);
  const int stored[] = {7, 8, 9};
  ASSERT_EQ(repository->WritePreference("Three", stored, 3), S_OK);

  // When fewer are asked, only those are written
  int one[2] = {-1, -1};
  EXPECT_EQ(repository->ReadPreference("Three", one, 1), S_OK);
  EXPECT_EQ(one[0], 7);
  EXPECT_EQ(one[1], -1);

  // When more are asked, the places beyond the stored ones keep their values
  int five[5] = {-1, -1, -1, -1, -1};
  EXPECT_EQ(repository->ReadPreference("Three", five, 5), S_OK);
  EXPECT_EQ(five[2], 9);
  EXPECT_EQ(five[3], -1);

  // And the integers read as text in their stored form, a digit text as integers
  ZULString text;
  EXPECT_EQ(repository->ReadPreference("Three", &text), S_OK);
  EXPECT_EQ(text.Str(), "7 8 9");
  ZULString digits("12");
  ASSERT_EQ(repository->WritePreference("Digits", &digits), S_OK);
  int value = 0;
  EXPECT_EQ(repository->ReadPreference("Digits", &value, 1), S_OK);
  EXPECT_EQ(value, 12);
}

TEST_F(SettingsTest, shouldAnswerFailureAndLeaveOutputsAloneForAbsentKeysAndBadArguments) {
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("Refusals");
  ASSERT_NE(repository, nullptr);
  ZULString width("4&3&abc");
  ASSERT_EQ(repository->WritePreference("Widths", &width), S_OK);
  for (const char *text : {"", "1  2", " 1", "1 ", "+1", "1.5", "99999999999", "12abc"}) {
    ZULString value(text);
    ASSERT_EQ(repository->WritePreference(text[0] ? text : "EmptyText", &value), S_OK);
  }

  struct {
    const char *Desc;
    const char *Key;
  } IntCases[] = {
      {"absent key", "Missing"},     {"text that is not integers", "Widths"},
      {"empty text", "EmptyText"},   {"two blanks", "1  2"},
      {"leading blank", " 1"},       {"trailing blank", "1 "},
      {"plus sign", "+1"},           {"decimal point", "1.5"},
      {"beyond int", "99999999999"}, {"digits then letters", "12abc"},
      {"null key", nullptr},
  };
  for (const auto &c : IntCases) {
    int value = 42;
    EXPECT_EQ(repository->ReadPreference(c.Key, &value, 1), E_FAIL) << c.Desc;
    EXPECT_EQ(value, 42) << c.Desc;
  }
  int value = 42;
  EXPECT_EQ(repository->ReadPreference("Widths", nullptr, 1), E_FAIL) << "null array";
  EXPECT_EQ(repository->ReadPreference("Widths", &value, 0), E_FAIL) << "count 0";

  ZULString text("untouched");
  EXPECT_EQ(repository->ReadPreference("Missing", &text), E_FAIL) << "absent text";
  EXPECT_EQ(text.Str(), "untouched");
  EXPECT_EQ(repository->ReadPreference(nullptr, &text), E_FAIL) << "null key";
  EXPECT_EQ(repository->ReadPreference("Widths", static_cast<ZULString *>(nullptr)), E_FAIL);

  const int ints[] = {1};
  EXPECT_EQ(repository->WritePreference(nullptr, &text), E_FAIL) << "null key";
  EXPECT_EQ(repository->WritePreference("", &text), E_FAIL) << "empty key";
  EXPECT_EQ(repository->WritePreference("K", static_cast<const ZULString *>(nullptr)), E_FAIL);
  EXPECT_EQ(repository->WritePreference("", ints, 1), E_FAIL) << "empty key, ints";
  EXPECT_EQ(repository->WritePreference("K", ints, 0), E_FAIL) << "no integer";
  EXPECT_EQ(repository->WritePreference("K", static_cast<const int *>(nullptr), 1), E_FAIL);
  EXPECT_EQ(repository->ReadPreference("K", &text), E_FAIL) << "refused writes store nothing";
}

TEST_F(SettingsTest, shouldCacheRepositoriesByNameAndForgetUnsavedChangesOnReset) {
  // Given a saved value and an unsaved change on top of it
  ZULSysPreferenceRepository *first = ZULSysPreferenceRepository::GetPreferenceRepository("Cache");
  ASSERT_NE(first, nullptr);
  const int saved = 1;
  ASSERT_EQ(first->WritePreference("DisplayHelp", &saved, 1), S_OK);
  ASSERT_EQ(first->SaveRepository(), S_OK);
  const int unsaved = 2;
  ASSERT_EQ(first->WritePreference("DisplayHelp", &unsaved, 1), S_OK);

  // When the same name is asked again, the same repository answers
  EXPECT_EQ(ZULSysPreferenceRepository::GetPreferenceRepository("Cache"), first);
  int value = 0;
  ASSERT_EQ(first->ReadPreference("DisplayHelp", &value, 1), S_OK);
  EXPECT_EQ(value, 2);

  // Then after Reset the file decides
  ZULSysPreferenceRepository *fresh = reopen("Cache");
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->ReadPreference("DisplayHelp", &value, 1), S_OK);
  EXPECT_EQ(value, 1);
}

TEST_F(SettingsTest, shouldLeaveOnlyTheRepositoryFileAfterSaving) {
  // Given a repository saved twice, the second time over the first file
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("SaveDashBoard");
  ASSERT_NE(repository, nullptr);
  const int on = 1, off = 0;
  ASSERT_EQ(repository->WritePreference("DisplayToolbar", &on, 1), S_OK);
  ASSERT_EQ(repository->SaveRepository(), S_OK);
  ASSERT_EQ(repository->WritePreference("DisplayToolbar", &off, 1), S_OK);
  ASSERT_EQ(repository->SaveRepository(), S_OK);

  // Then the directory holds the repository file and no temporary file
  EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"SaveDashBoard.prefs"});
  // And the file is the documented text, in key order
  EXPECT_EQ(readFile(Root / "SaveDashBoard.prefs"), "ZULPreferences 1\nDisplayToolbar=0\n");
}

TEST_F(SettingsTest, shouldCreateTheMissingSettingsDirectoryWithItsParents) {
  // Given a settings directory that does not exist yet, nor its parent
  fs::path nested = Root / "config" / "zulplmlistframe";
  ZULScopedEnv env("ZUL_SETTINGS_DIR", nested.c_str());
  ZULSysPreferenceRepository::Reset();
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("New");
  ASSERT_NE(repository, nullptr) << "a missing file is an empty repository";

  // When it is saved
  ZULString value("v");
  ASSERT_EQ(repository->WritePreference("k", &value), S_OK);
  ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();

  // Then the directories and the file exist
  EXPECT_TRUE(fs::is_regular_file(nested / "New.prefs"));
  ZULSysPreferenceRepository::Reset();
}

TEST_F(SettingsTest, shouldSaveUnderAnotherNameOrPathWhenGiven) {
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("Own");
  ASSERT_NE(repository, nullptr);
  ZULString value("v");
  ASSERT_EQ(repository->WritePreference("k", &value), S_OK);

  // A plain name is a file of the settings directory, a path is taken as given
  ASSERT_EQ(repository->SaveRepository("Copy.prefs"), S_OK);
  fs::path elsewhere = Root / "elsewhere" / "copy.txt";
  ASSERT_EQ(repository->SaveRepository(elsewhere.c_str()), S_OK);

  EXPECT_TRUE(fs::is_regular_file(Root / "Copy.prefs"));
  EXPECT_TRUE(fs::is_regular_file(elsewhere));
  EXPECT_FALSE(fs::exists(Root / "Own.prefs")) << "its own file was not asked for";
}

TEST_F(SettingsTest, shouldReportAFailedSaveAndRemoveItsTemporaryFile) {
  // Given a directory standing where the repository file should go
  fs::create_directory(Root / "Blocked.prefs");
  writeFile(Root / "Blocked.prefs" / "keep", "x");
  testing::internal::CaptureStderr();
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("Blocked");
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(repository, nullptr) << "a directory is not a readable repository";
  ZULSysPreferenceRepository::Reset();

  ZULSysPreferenceRepository *other = ZULSysPreferenceRepository::GetPreferenceRepository("Other");
  ASSERT_NE(other, nullptr);
  ZULString value("v");
  ASSERT_EQ(other->WritePreference("k", &value), S_OK);

  // When the repository is saved over it
  testing::internal::CaptureStderr();
  long result = other->SaveRepository("Blocked.prefs");
  std::string stderrText = testing::internal::GetCapturedStderr();

  // Then the save fails with a report naming the file, and leaves nothing behind
  EXPECT_EQ(result, E_FAIL);
  std::string error = ZULSysPreferenceRepository::LastError();
  EXPECT_NE(error.find((Root / "Blocked.prefs").string()), std::string::npos) << error;
  EXPECT_EQ(stderrText, error + "\n");
  EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"Blocked.prefs"});
  EXPECT_EQ(directoryEntries(Root / "Blocked.prefs"), std::set<std::string>{"keep"});
}

TEST_F(SettingsTest, shouldReportAFullDiskOnceByTheFilesNameUntilASaveGetsThrough) {
  ZULSysPreferenceRepository *repository = reopen("Full");
  ASSERT_NE(repository, nullptr);
  ZULString value(std::string(8192, 'w').c_str());
  ASSERT_EQ(repository->WritePreference("Widths", &value), S_OK);
  // A file-size limit makes the writes fail as a full disk does.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  const long first = repository->SaveRepository();
  const long second = repository->SaveRepository();
  const std::string stderrText = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(first, E_FAIL);
  EXPECT_EQ(second, E_FAIL);
  const std::string report = Settings.FileOf("Full") + ": cannot write: File too large";
  EXPECT_EQ(stderrText, report + "\n") << "one report, naming the file the user knows";
  EXPECT_EQ(directoryEntries(Root), std::set<std::string>{}) << "no temporary";

  // Once a save got through, a new failure is news again.
  ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
  fs::create_directory(Root / "Elsewhere.prefs");
  testing::internal::CaptureStderr();
  EXPECT_EQ(repository->SaveRepository("Elsewhere.prefs"), E_FAIL);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsTest, shouldReportACorruptFileWithItsPathAndLineAndNeverTouchIt) {
  struct {
    const char *Desc;
    std::string Content;
    int Line;
  } Cases[] = {
      {"empty file", "", 1},
      {"not a preference file", "DisplayHelp=1\n", 1},
      {"unknown format version", "ZULPreferences 2\nk=v\n", 1},
      {"header with trailing blank", "ZULPreferences 1 \nk=v\n", 1},
      {"line without equals sign", "ZULPreferences 1\nk=v\nDisplayHelp 1\n", 3},
      {"blank line", "ZULPreferences 1\n\nk=v\n", 2},
      {"escaped equals sign only", "ZULPreferences 1\nk\\=v\n", 2},
      {"unknown escape", "ZULPreferences 1\nk=a\\tb\n", 2},
      {"line ending inside an escape", "ZULPreferences 1\na=1\nk=ab\\\n", 3},
      {"empty key", "ZULPreferences 1\n=v\n", 2},
      {"repeated key", "ZULPreferences 1\nk=1\nj=2\nk=3\n", 4},
      {"repeated key holding a line feed", "ZULPreferences 1\na\\nb=1\na\\nb=2\n", 3},
      {"format version with control characters", "ZULPreferences \x01\r\n", 1},
      {"escape of a carriage return", "ZULPreferences 1\nk=\\\r\n", 2},
  };
  for (const auto &c : Cases) {
    // Given a damaged repository file
    fs::path file = Root / "Damaged.prefs";
    writeFile(file, c.Content);
    auto before = fs::last_write_time(file);
    ZULSysPreferenceRepository::Reset();

    // When it is asked for, twice
    testing::internal::CaptureStderr();
    ZULSysPreferenceRepository *first =
        ZULSysPreferenceRepository::GetPreferenceRepository("Damaged");
    ZULSysPreferenceRepository *second =
        ZULSysPreferenceRepository::GetPreferenceRepository("Damaged");
    std::string stderrText = testing::internal::GetCapturedStderr();

    // Then there is no repository, the report names the file and the line,
    // once, and the file is left exactly as it was
    EXPECT_EQ(first, nullptr) << c.Desc;
    EXPECT_EQ(second, nullptr) << c.Desc;
    std::string error = ZULSysPreferenceRepository::LastError();
    std::string place = file.string() + ":" + std::to_string(c.Line) + ": ";
    EXPECT_EQ(error.rfind(place, 0), 0u) << c.Desc << ": " << error;
    EXPECT_GT(error.size(), place.size()) << c.Desc << ": the report says what is wrong";
    EXPECT_EQ(error.find_first_of("\n\r"), std::string::npos) << c.Desc << ": one line";
    EXPECT_EQ(stderrText, error + "\n") << c.Desc;
    EXPECT_EQ(readFile(file), c.Content) << c.Desc;
    EXPECT_EQ(fs::last_write_time(file), before) << c.Desc;
    EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"Damaged.prefs"}) << c.Desc;
  }

  // And a repaired file is read after Reset, which also clears the report
  writeFile(Root / "Damaged.prefs", "ZULPreferences 1\nk=v\n");
  ZULSysPreferenceRepository *repaired = reopen("Damaged");
  ASSERT_NE(repaired, nullptr);
  EXPECT_EQ(ZULSysPreferenceRepository::LastError(), "");
}

TEST_F(SettingsTest, shouldQuoteWhatATerminalActsOnInAReportAsEscapes) {
  struct {
    const char *Desc;
    std::string Content;
    const char *Report; ///< after "PATH:"
  } Cases[] = {
      {"a bidirectional override in the version",
       "ZULPreferences \xE2\x80\xAE"
       "1\n",
       "1: unsupported format version \"\\u202e1\"\n"},
      {"half a character after a backslash", "ZULPreferences 1\nk=\\\xC2\n",
       "2: unknown escape \"\\\\xc2\"\n"},
      {"a C1 control in a key given twice", "ZULPreferences 1\n\xC2\x85=1\n\xC2\x85=2\n",
       "3: key \"\\u0085\" given twice\n"},
  };
  for (const auto &c : Cases) {
    writeFile(Root / "Damaged.prefs", c.Content);
    testing::internal::CaptureStderr();
    EXPECT_EQ(reopen("Damaged"), nullptr) << c.Desc;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Settings.FileOf("Damaged") + ":" + c.Report)
        << c.Desc;
  }
}

TEST_F(SettingsTest, shouldRefuseAFileLargerThanTheLimitWithoutReadingIt) {
  // Sparse files: no disk is used, but a reader that took them whole would
  // hold every byte in memory.
  const size_t limit = ZULSysPreferenceRepository::MaxFileSize;
  struct {
    const char *Desc;
    size_t Size;
    std::string Report;
  } Cases[] = {
      {"at the limit", limit, ":1: not a preference file (the first line is not"},
      {"one byte over it", limit + 1,
       ": the file is larger than 16 MiB, the limit of a preference file"},
      {"four times over it", limit * 4,
       ": the file is larger than 16 MiB, the limit of a preference file"},
  };
  for (const auto &c : Cases) {
    const fs::path file = Settings.FileOf("Huge");
    std::ofstream(file).close();
    fs::resize_file(file, c.Size);
    testing::internal::CaptureStderr();
    EXPECT_EQ(reopen("Huge"), nullptr) << c.Desc;
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.rfind(file.string() + c.Report, 0), 0u) << c.Desc << ": " << stderrText;
    EXPECT_EQ(fs::file_size(file), c.Size) << c.Desc << ": left as it is";
  }
}

TEST_F(SettingsTest, shouldRefuseUnsafeRepositoryNames) {
  struct {
    const char *Desc;
    const char *Name;
    bool Accepted;
  } Cases[] = {
      {"null", nullptr, false},
      {"empty", "", false},
      {"parent directory", "..", false},
      {"leading dot", ".hidden", false},
      {"walks up", "../Escape", false},
      {"slash", "a/b", false},
      {"absolute path", "/etc/passwd", false},
      {"blank", "Save Dash", false},
      {"backslash", "a\\b", false},
      {"non-ASCII letter", "Pr\xc3\xa9s", false},
      {"letters, digits, underscore, dash and dot", "Save_Dash-Board.2", true},
      {"dot inside", "PLMWorkspace.v1", true},
  };
  for (const auto &c : Cases) {
    ZULSysPreferenceRepository::Reset();
    testing::internal::CaptureStderr();
    ZULSysPreferenceRepository *repository =
        ZULSysPreferenceRepository::GetPreferenceRepository(c.Name);
    std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(repository != nullptr, c.Accepted) << c.Desc;
    bool silent = c.Accepted || !c.Name || !*c.Name;
    EXPECT_EQ(stderrText.empty(), silent) << c.Desc << ": " << stderrText;
  }
  EXPECT_TRUE(directoryEntries(Root).empty()) << "asking never writes";
}

/// Runs `ask` on a thread; when it has not come back after a few seconds
/// it is stuck on the named pipe `fifo`, which is then opened for writing
/// and closed so that the thread can end. True when `ask` came back alone.
bool returnsWithoutWaitingOnThePipe(const fs::path &fifo, const std::function<void()> &ask) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    ask();
    done.set_value();
  });
  bool alone = finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  while (!alone && finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      close(fd);
  }
  worker.join();
  return alone;
}

TEST_F(SettingsTest, shouldReportAFileThatIsNotRegularAtOnceAndLeaveIt) {
  // Given repository files that are a named pipe, a directory and a device
  fs::path fifo = Root / "Pipe.prefs";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(Root / "Folder.prefs");
  fs::create_symlink("/dev/null", Root / "Device.prefs");
  struct {
    const char *Desc;
    const char *Name;
    const char *Kind;
  } Cases[] = {
      {"named pipe", "Pipe", "a named pipe"},
      {"directory", "Folder", "a directory"},
      {"character device behind a link", "Device", "a character device"},
  };
  for (const auto &c : Cases) {
    ZULSysPreferenceRepository::Reset();
    fs::path file = Root / (std::string(c.Name) + ".prefs");

    // When it is asked for, twice
    ZULSysPreferenceRepository *first = nullptr, *second = nullptr;
    std::string stderrText;
    EXPECT_TRUE(returnsWithoutWaitingOnThePipe(
        fifo,
        [&] {
          testing::internal::CaptureStderr();
          first = ZULSysPreferenceRepository::GetPreferenceRepository(c.Name);
          second = ZULSysPreferenceRepository::GetPreferenceRepository(c.Name);
          stderrText = testing::internal::GetCapturedStderr();
        }))
        << c.Desc << ": waited on the pipe";

    // Then it is refused at once, with one line naming the file and its kind
    EXPECT_EQ(first, nullptr) << c.Desc;
    EXPECT_EQ(second, nullptr) << c.Desc;
    std::string error = ZULSysPreferenceRepository::LastError();
    EXPECT_EQ(error, file.string() + ": not a regular file (it is " + c.Kind + ")") << c.Desc;
    EXPECT_EQ(stderrText, error + "\n") << c.Desc << ": reported once";
  }

  // And saving over them replaces none of them, nor leaves anything
  ZULSysPreferenceRepository *other = reopen("Other");
  ASSERT_NE(other, nullptr);
  ZULString value("v");
  ASSERT_EQ(other->WritePreference("k", &value), S_OK);
  for (const auto &c : Cases) {
    std::string file = (Root / (std::string(c.Name) + ".prefs")).string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(other->SaveRepository((std::string(c.Name) + ".prefs").c_str()), E_FAIL) << c.Desc;
    std::string stderrText = testing::internal::GetCapturedStderr();
    std::string error = ZULSysPreferenceRepository::LastError();
    EXPECT_EQ(error.rfind(file + ": not a regular file (it is " + c.Kind + ")", 0), 0u)
        << c.Desc << ": " << error;
    EXPECT_EQ(stderrText, error + "\n") << c.Desc;
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(Root / "Folder.prefs"));
  EXPECT_TRUE(fs::is_symlink(Root / "Device.prefs"));
  EXPECT_EQ(directoryEntries(Root),
            (std::set<std::string>{"Pipe.prefs", "Folder.prefs", "Device.prefs"}));
}

TEST_F(SettingsTest, shouldLeaveAFileItsOwnerMadeReadOnlyAndSayItOnce) {
  // Given a repository file without write permission, in a writable
  // directory (a rename would replace it; so would the superuser's write)
  const std::string original = "ZULPreferences 1\nFilterMask=3\n";
  fs::path file = Settings.FileOf("Frozen");
  Settings.WriteFile("Frozen", original);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ZULSysPreferenceRepository *repository = reopen("Frozen");
  ASSERT_NE(repository, nullptr) << "a read-only file is read as any other";
  int mask = 0;
  EXPECT_EQ(repository->ReadPreference("FilterMask", &mask, 1), S_OK);
  EXPECT_EQ(mask, 3);

  // When what it holds is saved again, nothing is to be written
  testing::internal::CaptureStderr();
  EXPECT_EQ(repository->SaveRepository(), S_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(repository->HasUnsavedChanges());

  // When a change is saved, twice (two panels closing)
  mask = 7;
  ASSERT_EQ(repository->WritePreference("FilterMask", &mask, 1), S_OK);
  EXPECT_TRUE(repository->HasUnsavedChanges());
  testing::internal::CaptureStderr();
  EXPECT_EQ(repository->SaveRepository(), E_FAIL);
  EXPECT_EQ(repository->SaveRepository(), E_FAIL);
  const std::string stderrText = testing::internal::GetCapturedStderr();

  // Then the file is left as it was, and the refusal reported once
  const std::string report = file.string() + ": read-only, left as it is";
  EXPECT_EQ(stderrText, report + "\n");
  EXPECT_EQ(ZULSysPreferenceRepository::LastError(), report);
  EXPECT_TRUE(repository->HasUnsavedChanges()) << "the change is not stored";
  EXPECT_EQ(readFile(file), original);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"Frozen.prefs"}) << "no temporary";

  // And once the owner allows it again, the change is stored
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
  EXPECT_FALSE(repository->HasUnsavedChanges());
  EXPECT_EQ(readFile(file), "ZULPreferences 1\nFilterMask=7\n");
}

TEST_F(SettingsTest, shouldReadLinesEndedByCarriageReturnAndLineFeedAndWriteLineFeeds) {
  // Given a file an editor of another system wrote, the last line ended or not
  for (const char *last : {"\r\n", "\r"}) {
    Settings.WriteFile("Windows", std::string("ZULPreferences 1\r\nWidthColumn=4&3\r\n"
                                              "Text=a\\r\\nb") +
                                      last);
    testing::internal::CaptureStderr();
    ZULSysPreferenceRepository *repository = reopen("Windows");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "read silently";
    ASSERT_NE(repository, nullptr) << ZULSysPreferenceRepository::LastError();

    // Then no value keeps the line end, and escaped returns stay in values
    ZULString text;
    EXPECT_EQ(repository->ReadPreference("WidthColumn", &text), S_OK);
    EXPECT_EQ(text.Str(), "4&3");
    EXPECT_EQ(repository->ReadPreference("Text", &text), S_OK);
    EXPECT_EQ(text.Str(), "a\r\nb");

    // And a save writes line feeds only
    ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
    EXPECT_EQ(Settings.ReadFile("Windows"), "ZULPreferences 1\nText=a\\r\\nb\nWidthColumn=4&3\n")
        << "last line " << last;
  }
}

TEST_F(SettingsTest, shouldGiveEveryReportToTheProgramsReporterAndNothingToStandardError) {
  static std::vector<std::string> received;
  received.clear();
  ZULSysPreferenceRepository::SetReporter([](const std::string &m) { received.push_back(m); });
  Settings.WriteFile("Broken", "ZULPreferences 2\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(reopen("Broken"), nullptr);
  EXPECT_EQ(ZULSysPreferenceRepository::GetPreferenceRepository("Broken"), nullptr);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  ZULSysPreferenceRepository::SetReporter(nullptr);
  EXPECT_EQ(stderrText, "");
  EXPECT_EQ(received, std::vector<std::string>{Settings.FileOf("Broken") +
                                               ":1: unsupported format version \"2\""});
}

TEST_F(SettingsTest, shouldSaveThroughSymbolicLinksAndKeepThem) {
  struct {
    const char *Desc;
    std::string Link;    // as stored in the link, relative to Root
    std::string Through; // a second link between, when not empty
    std::string Target;  // the file that holds the repository, under Root
    bool TargetExists;
  } Cases[] = {
      {"relative link", "real/Linked.prefs", "", "real/Linked.prefs", true},
      {"absolute link", "", "", "elsewhere/Linked.prefs", true},
      {"link to a link", "hop.prefs", "real/Linked.prefs", "real/Linked.prefs", true},
  };
  for (const auto &c : Cases) {
    // Given Linked.prefs, a link to the repository's real file
    fs::remove_all(Root);
    fs::create_directories(Root / "real");
    fs::create_directories(Root / "elsewhere");
    fs::path target = Root / c.Target;
    if (c.TargetExists)
      writeFile(target, "ZULPreferences 1\nOld=1\n");
    std::string link = c.Link.empty() ? target.string() : c.Link;
    fs::create_symlink(link, Root / "Linked.prefs");
    if (!c.Through.empty())
      fs::create_symlink(c.Through, Root / "hop.prefs");
    ZULSysPreferenceRepository::Reset();

    // When it is read, changed and saved twice
    ZULSysPreferenceRepository *repository =
        ZULSysPreferenceRepository::GetPreferenceRepository("Linked");
    ASSERT_NE(repository, nullptr) << c.Desc << ": " << ZULSysPreferenceRepository::LastError();
    ZULString old;
    EXPECT_EQ(repository->ReadPreference("Old", &old) == S_OK, c.TargetExists) << c.Desc;
    ZULString value("2");
    ASSERT_EQ(repository->WritePreference("New", &value), S_OK);
    ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
    ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();

    // Then the links are still links and the target holds the new content
    EXPECT_TRUE(fs::is_symlink(Root / "Linked.prefs")) << c.Desc;
    EXPECT_EQ(fs::read_symlink(Root / "Linked.prefs").string(), link) << c.Desc;
    if (!c.Through.empty()) {
      EXPECT_TRUE(fs::is_symlink(Root / "hop.prefs")) << c.Desc;
    }
    EXPECT_EQ(readFile(target),
              c.TargetExists ? "ZULPreferences 1\nNew=2\nOld=1\n" : "ZULPreferences 1\nNew=2\n")
        << c.Desc;
    EXPECT_EQ(directoryEntries(target.parent_path()),
              std::set<std::string>{target.filename().string()})
        << c.Desc << ": no temporary beside the target";
  }
}

TEST_F(SettingsTest, shouldNeverWriteThroughALinkToAFileThatIsNoRepository) {
  struct {
    const char *Desc;
    const char *Target; // what the link names, under Root/outside
    const char *Before; // its content once the repository was read; null: absent
    const char *Says;
  } Cases[] = {
      {"link to nothing", "new/dir/notes", nullptr,
       "a symbolic link to a file that does not exist"},
      {"link to another file, changed after the read", "notes", "my own notes\n",
       "a symbolic link to a file that is not a preference file"},
      {"link to an empty file", "notes", "",
       "a symbolic link to a file that is not a preference file"},
      {"link to a file that only starts like a repository", "notes", "ZULPreferences 1x\n",
       "a symbolic link to a file that is not a preference file"},
  };
  for (const auto &c : Cases) {
    // Given Planted.prefs, a link into another directory, read as a repository
    fs::remove_all(Root);
    fs::create_directories(Root / "outside");
    const fs::path target = Root / "outside" / c.Target;
    fs::create_symlink(target, Root / "Planted.prefs");
    if (c.Before) {
      fs::create_directories(target.parent_path());
      writeFile(target, "ZULPreferences 1\nOld=1\n");
    }
    ZULSysPreferenceRepository *repository = reopen("Planted");
    ASSERT_NE(repository, nullptr) << c.Desc << ": " << ZULSysPreferenceRepository::LastError();
    if (c.Before)
      writeFile(target, c.Before);

    // When it is saved with a change
    ZULString value("2");
    ASSERT_EQ(repository->WritePreference("New", &value), S_OK);
    EXPECT_EQ(repository->SaveRepository(), E_FAIL) << c.Desc;

    // Then the save is refused, the link stays and nothing outside changed
    EXPECT_EQ(ZULSysPreferenceRepository::LastError(),
              Settings.FileOf("Planted") + ": " + c.Says + ", left as it is")
        << c.Desc;
    EXPECT_TRUE(fs::is_symlink(Root / "Planted.prefs")) << c.Desc;
    EXPECT_EQ(directoryEntries(Root), (std::set<std::string>{"Planted.prefs", "outside"}))
        << c.Desc;
    if (c.Before) {
      EXPECT_EQ(readFile(target), c.Before) << c.Desc;
      EXPECT_EQ(directoryEntries(target.parent_path()),
                std::set<std::string>{target.filename().string()})
          << c.Desc;
    } else {
      EXPECT_TRUE(fs::is_empty(Root / "outside")) << c.Desc << ": no directory made for it";
    }
  }
}

TEST_F(SettingsTest, shouldNotSaveThroughAnotherUsersLinkInASharedDirectory) {
  // Given settings in a world-writable sticky directory, as /tmp is, where
  // another user planted a link to a repository of this user's elsewhere
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can give a link to another user here";
  fs::create_directories(Root / "mine");
  const fs::path mine = Root / "mine" / "SaveDashBoard.prefs";
  writeFile(mine, "ZULPreferences 1\nDisplayHelp=1\n");
  fs::permissions(Root, fs::perms(01777));
  fs::create_symlink(mine, Root / "Planted.prefs");
  ASSERT_EQ(::lchown((Root / "Planted.prefs").c_str(), 65534, 65534), 0);
  ZULSysPreferenceRepository *repository = reopen("Planted");
  if (!repository && ZULSysPreferenceRepository::LastError().ends_with("Permission denied")) {
    fs::permissions(Root, fs::perms(0755));
    GTEST_SKIP() << "the kernel's protected links refuse the read already";
  }
  ASSERT_NE(repository, nullptr) << ZULSysPreferenceRepository::LastError();

  // When it is saved with a change
  ZULString value("0");
  ASSERT_EQ(repository->WritePreference("DisplayHelp", &value), S_OK);
  EXPECT_EQ(repository->SaveRepository(), E_FAIL);

  // Then the link is not followed and the repository it names is as it was
  EXPECT_EQ(ZULSysPreferenceRepository::LastError(),
            Settings.FileOf("Planted") + ": cannot replace: Permission denied");
  EXPECT_EQ(readFile(mine), "ZULPreferences 1\nDisplayHelp=1\n");
  EXPECT_TRUE(fs::is_symlink(Root / "Planted.prefs"));
  fs::permissions(Root, fs::perms(0755));
}

TEST_F(SettingsTest, shouldKeepThePermissionsOfTheFileItReplaces) {
  mode_t mask = umask(022);
  umask(mask);
  struct {
    const char *Desc;
    bool Exists;
    fs::perms Before;
    fs::perms After;
  } Cases[] = {
      {"private file", true, fs::perms(0600), fs::perms(0600)},
      {"group-readable file", true, fs::perms(0640), fs::perms(0640)},
      {"file only its owner may change", true, fs::perms(0644), fs::perms(0644)},
      {"new file", false, fs::perms::none, fs::perms(0666 & ~mask)},
  };
  for (const auto &c : Cases) {
    fs::path file = Root / "Modes.prefs";
    fs::remove(file);
    if (c.Exists) {
      writeFile(file, "ZULPreferences 1\n");
      fs::permissions(file, c.Before);
    }
    ZULSysPreferenceRepository *repository = reopen("Modes");
    ASSERT_NE(repository, nullptr) << c.Desc;
    ZULString value("v");
    ASSERT_EQ(repository->WritePreference("k", &value), S_OK);
    ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.After) << c.Desc;
    EXPECT_EQ(readFile(file), "ZULPreferences 1\nk=v\n") << c.Desc;
  }
}

TEST_F(SettingsTest, shouldGiveTheReplacedFileItsOwnerAndGroupWhereThisProcessMay) {
  // A group of the user's own other than the one new files get, if any.
  gid_t otherGroup = getegid();
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  groups.resize(
      static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  for (gid_t g : groups)
    if (g != getegid())
      otherGroup = g;
  const bool root = geteuid() == 0;
  constexpr uid_t Nobody = 65534;
  struct {
    const char *Desc;
    bool Available;
    uid_t Owner;
    gid_t Group;
    bool AsNobody; ///< saved by a child process as the user nobody
    uid_t OwnerAfter;
    gid_t GroupAfter;
  } Cases[] = {
      {"the superuser saving another user's file", root, Nobody, Nobody, false, Nobody, Nobody},
      {"a file of one of the user's other groups", otherGroup != getegid(), geteuid(), otherGroup,
       false, geteuid(), otherGroup},
      // nobody may write the file but give nothing away: the file is
      // nobody's, as it was before owners were kept.
      {"a user who may not give the file away", root, Nobody - 1, Nobody - 1, true, Nobody, Nobody},
  };
  for (const auto &c : Cases) {
    if (!c.Available) {
      // Not a skip: the other cases ran.
      std::printf("  %s: not tried here (%s)\n", c.Desc,
                  root ? "no group of the user's own but one" : "only as the superuser");
      continue;
    }
    // Given a repository file of that owner and group
    const fs::path file = Root / "Owned.prefs";
    fs::remove(file);
    writeFile(file, "ZULPreferences 1\n");
    ASSERT_EQ(chown(file.c_str(), c.Owner, c.Group), 0) << c.Desc;
    fs::permissions(file, fs::perms(c.AsNobody ? 0666 : 0640));
    if (c.AsNobody) {
      ASSERT_EQ(chown(Root.c_str(), Nobody, Nobody), 0);
    }

    // When it is saved
    long result = E_FAIL;
    if (c.AsNobody) {
      pid_t child = fork();
      if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
            setresuid(Nobody, Nobody, Nobody) != 0)
          _exit(2);
        ZULSysPreferenceRepository *r = reopen("Owned");
        ZULString value("v");
        _exit(r && r->WritePreference("k", &value) == S_OK && r->SaveRepository() == S_OK ? 0 : 1);
      }
      int status = -1;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      result = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? S_OK : E_FAIL;
      ASSERT_EQ(chown(Root.c_str(), 0, 0), 0);
    } else {
      ZULSysPreferenceRepository *repository = reopen("Owned");
      ASSERT_NE(repository, nullptr) << c.Desc;
      ZULString value("v");
      ASSERT_EQ(repository->WritePreference("k", &value), S_OK);
      result = repository->SaveRepository();
    }

    // Then the new file has the owner and group the process could keep,
    // and the mode
    ASSERT_EQ(result, S_OK) << c.Desc << ZULSysPreferenceRepository::LastError();
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.OwnerAfter) << c.Desc;
    EXPECT_EQ(info.st_gid, c.GroupAfter) << c.Desc;
    EXPECT_EQ(info.st_mode & 07777, c.AsNobody ? 0666u : 0640u) << c.Desc;
    EXPECT_EQ(readFile(file), "ZULPreferences 1\nk=v\n") << c.Desc;
    EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"Owned.prefs"}) << c.Desc;
  }
}

/// A process id that no process holds any more.
long deadPid() {
  pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(SettingsTest, shouldRemoveTheTemporariesOfInterruptedSavesAndNoOneElses) {
  // Given the leftovers of a hundred and twenty killed saves, and files
  // that a save must leave alone
  long dead = deadPid();
  std::string d = std::to_string(dead), me = std::to_string(static_cast<long>(getpid()));
  for (int k = 0; k < 120; ++k)
    writeFile(Root / ("Killed.prefs.tmp." + d + "." + std::to_string(1000 + k) + "abcdef"), "x");
  // The settings directory is one user's: a leftover of the superuser's
  // save there is tidied as well.
  if (geteuid() == 0) {
    ASSERT_EQ(chown((Root / ("Killed.prefs.tmp." + d + ".1000abcdef")).c_str(), 65534, 65534), 0);
  }
  writeFile(Root / ("Killed.prefs.tmp-" + d), "x");                // an earlier naming
  writeFile(Root / ("Killed.prefs.tmp." + me + ".0123abcd"), "x"); // reused pid, long ago
  fs::last_write_time(Root / ("Killed.prefs.tmp." + me + ".0123abcd"),
                      fs::file_time_type::clock::now() - std::chrono::minutes(5));
  std::set<std::string> kept = {
      "Killed.prefs.tmp." + me + ".0000beef", // a save running now, not yet locked
      "Killed.prefs.tmp." + d + ".0000cafe",  // a save locked by another pid namespace
      "Other.prefs.tmp." + d + ".00000001",   // another repository's
      "Killed.prefs.tmp." + d + ".notes",     // not a temporary name
      "Killed.prefs.tmp." + d,                // nor this
  };
  for (const std::string &name : kept)
    writeFile(Root / name, "x");
  int locked = open((Root / ("Killed.prefs.tmp." + d + ".0000cafe")).c_str(), O_RDONLY);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(flock(locked, LOCK_EX), 0);

  // When the repository is saved
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository("Killed");
  ASSERT_NE(repository, nullptr);
  ZULString value("v");
  ASSERT_EQ(repository->WritePreference("k", &value), S_OK);
  testing::internal::CaptureStderr();
  ASSERT_EQ(repository->SaveRepository(), S_OK) << ZULSysPreferenceRepository::LastError();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "cleaning up is silent";
  close(locked);

  // Then only the abandoned temporaries of this repository are gone
  kept.insert("Killed.prefs");
  EXPECT_EQ(directoryEntries(Root), kept);
}

TEST_F(SettingsTest, shouldLetTwoProcessesSaveTheSameRepositoryAtOnce) {
  // Given two processes saving the same repository over and over
  constexpr int Saves = 150;
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    children[w] = fork();
    if (children[w] == 0) {
      ZULSysPreferenceRepository::Reset();
      ZULSysPreferenceRepository *r = ZULSysPreferenceRepository::GetPreferenceRepository("Shared");
      int failures = r ? 0 : 1;
      for (int k = 0; r && k < Saves; ++k) {
        ZULString value(std::to_string(w) + ":" + std::to_string(k));
        r->WritePreference("Writer", &value);
        if (r->SaveRepository() != S_OK)
          ++failures;
      }
      _exit(failures > 100 ? 100 : failures);
    }
  }

  // Then no save of either fails, the file is whole and no temporary is left
  for (pid_t child : children) {
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves";
  }
  ZULSysPreferenceRepository *shared = reopen("Shared");
  ASSERT_NE(shared, nullptr) << ZULSysPreferenceRepository::LastError();
  ZULString last;
  ASSERT_EQ(shared->ReadPreference("Writer", &last), S_OK);
  EXPECT_TRUE(last.Str() == "0:" + std::to_string(Saves - 1) ||
              last.Str() == "1:" + std::to_string(Saves - 1))
      << last.Str();
  EXPECT_EQ(directoryEntries(Root), std::set<std::string>{"Shared.prefs"});
}

TEST(SettingsDirectoryTest, shouldFollowTheSettingsVariableThenTheConfigHomeThenHome) {
  struct {
    const char *Desc;
    const char *SettingsDir;
    const char *ConfigHome;
    const char *Home;
    std::string Expected;
  } Cases[] = {
      {"settings variable first", "/s/dir", "/x", "/h", "/s/dir"},
      {"empty settings variable ignored", "", "/x", "/h", "/x/zulplmlistframe"},
      {"config home", nullptr, "/x", "/h", "/x/zulplmlistframe"},
      {"relative config home ignored", nullptr, "rel", "/h", "/h/.config/zulplmlistframe"},
      {"home", nullptr, nullptr, "/h", "/h/.config/zulplmlistframe"},
  };
  for (const auto &c : Cases) {
    ZULScopedEnv settings("ZUL_SETTINGS_DIR", c.SettingsDir);
    ZULScopedEnv config("XDG_CONFIG_HOME", c.ConfigHome);
    ZULScopedEnv home("HOME", c.Home);
    EXPECT_EQ(ZULSysPreferenceRepository::SettingsDirectory(), c.Expected) << c.Desc;
  }
}

} // namespace
