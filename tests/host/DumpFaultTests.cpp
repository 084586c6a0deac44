// The list dump of save-panel under faults a user meets: a full disk, a
// process killed while it dumps, names already in the directory. Whatever
// happens, a file under a dump name is a whole table, and a dump that did
// not happen says so.

#include "ZULTestShell.h"
#include "ZULTestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

const std::string Epilogue = "</TR></TBODY></TABLE></P></BODY></HTML>\n";

std::string quoted(const std::string &text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isDumpName(const std::string &name) {
  static const std::regex pattern(".*_WED_[0-9]+\\.htm");
  return std::regex_match(name, pattern);
}

struct DumpDirectory {
  std::vector<std::string> Dumps;       ///< names under a dump name
  std::vector<std::string> Temporaries; ///< everything else
};

DumpDirectory listDumps(const fs::path &dir) {
  DumpDirectory out;
  for (const auto &entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    (isDumpName(name) ? out.Dumps : out.Temporaries).push_back(name);
  }
  std::sort(out.Dumps.begin(), out.Dumps.end());
  return out;
}

struct DumpFaultFixture : ::testing::Test {
  fs::path Dir = ZULMakeTempDir("zul-dump-faults");
  fs::path Out = Dir / "out";
  DumpFaultFixture() { fs::create_directory(Out); }
  ~DumpFaultFixture() override { fs::remove_all(Dir); }

  /// The environment and program of a run that dumps into `out`.
  std::string Program(const fs::path &out) const {
    return "ZUL_SETTINGS_DIR=" + quoted((Dir / "settings").string()) +
           " KWB_RTX_OUT=" + quoted(out.string()) + " " + quoted(ZUL_SAVE_PANEL);
  }
  std::string Script(const std::string &name, const std::string &text) const {
    std::ofstream(Dir / name) << text;
    return (Dir / name).string();
  }
};

TEST_F(DumpFaultFixture, shouldFailADumpThatCannotBeWrittenWholeAndLeaveNoFile) {
  const std::string script = Script("dump.txt", "env PED_TRACE 1\ndump\n");
  // A full disk is a small file system where one may be mounted (a user
  // namespace of our own), else a file-size limit that fails the writes the
  // same way; each run lists the directory before its file system goes.
  const bool canMount =
      ZULRunShell("unshare -rm sh -c " +
                  quoted("mount -t tmpfs -o size=8k tmpfs " + quoted(Out.string())) +
                  " 2>/dev/null")
          .Exit == 0;
  struct {
    const char *Desc;
    bool Available;
    std::string Command;
    const char *Reason;
  } Cases[] = {
      {"a full small file system", canMount,
       "unshare -rm sh -c " + quoted("mount -t tmpfs -o size=8k tmpfs " + quoted(Out.string()) +
                                     " && " + Program(Out) + " --script " + quoted(script) +
                                     " 2>&1; echo \"exit $?\"; ls -A " + quoted(Out.string())),
       "cannot write: No space left on device"},
      {"a file-size limit", true,
       "sh -c " + quoted("ulimit -f 4; " + Program(Out) + " --script " + quoted(script) +
                         " 2>&1; echo \"exit $?\"; ls -A " + quoted(Out.string())),
       "cannot write: File too large"},
  };
  for (const auto &c : Cases) {
    if (!c.Available) {
      std::printf("[  SKIPPED ] %s: cannot mount one here (no user namespace)\n", c.Desc);
      continue;
    }
    const ZULShellRun run = ZULRunShell(c.Command);
    const std::string expected = "> dump\nsave-panel: " + script + ":2: no dump: \"" +
                                 (Out / "_WED_1.htm").string() + "\": " + c.Reason + "\nexit 2\n";
    EXPECT_TRUE(run.Out.ends_with(expected))
        << c.Desc << ": the one line that says why, exit 2, and no file after it\n"
        << run.Out;
    EXPECT_EQ(run.Out.find("dumped to"), std::string::npos) << c.Desc;
  }
}

TEST_F(DumpFaultFixture, shouldNeverLeaveATornFileUnderADumpNameWhenKilled) {
  // Given a scope large enough that a dump takes a while (3 MB of table)
  std::string scope = R"({"objects": [)";
  for (int k = 0; k < 5000; ++k)
    scope += std::string(k ? ", " : "") + R"({"id": "P)" + std::to_string(k) +
             R"(", "type": 0, "name": "Part &lt; )" + std::to_string(k) + "\"}";
  scope += "]}";
  const std::string scopeFile = Script("large.json", scope);
  const std::string script = Script("dumps.txt", "env PED_TRACE 1\ndump\ndump\ndump\n");
  std::vector<std::string> arguments = {ZUL_SAVE_PANEL, "--script", script, scopeFile};
  std::vector<std::string> environment = {"ZUL_SETTINGS_DIR=" + (Dir / "settings").string(),
                                          "KWB_RTX_OUT=" + Out.string()};
  for (char **e = environ; *e; ++e)
    if (!std::string(*e).starts_with("KWB_RTX_OUT=") &&
        !std::string(*e).starts_with("ZUL_SETTINGS_DIR="))
      environment.push_back(*e);
  auto pointers = [](std::vector<std::string> &texts) {
    std::vector<char *> out;
    for (auto &t : texts)
      out.push_back(t.data());
    out.push_back(nullptr);
    return out;
  };
  std::vector<char *> argv = pointers(arguments), envp = pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = [&] {
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    return pid;
  };
  auto finish = [](pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  };

  // How long a whole run takes, so that the kills land all over it
  const auto before = std::chrono::steady_clock::now();
  const int whole = finish(start());
  ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - before)
                        .count();
  ASSERT_EQ(listDumps(Out).Dumps.size(), 3u);

  // When dumping children are killed at random moments
  std::mt19937 random(5000);
  std::uniform_int_distribution<long> moment(0, span);
  int killedInADump = 0;
  for (int k = 0; k < 20; ++k) {
    const pid_t pid = start();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    finish(pid);
    // Then every file under a dump name holds the table's end
    const DumpDirectory now = listDumps(Out);
    for (const auto &name : now.Dumps)
      ASSERT_TRUE(readFile(Out / name).ends_with(Epilogue)) << "kill " << k << ": " << name;
    killedInADump += !now.Temporaries.empty();
  }
  EXPECT_GT(killedInADump, 0) << "no kill landed inside a dump: the test proved nothing";

  // and a later dump removes what the killed ones left
  const int last = finish(start());
  ASSERT_TRUE(WIFEXITED(last) && WEXITSTATUS(last) == 0);
  EXPECT_EQ(listDumps(Out).Temporaries, std::vector<std::string>{});
  posix_spawn_file_actions_destroy(&actions);
}

TEST_F(DumpFaultFixture, shouldReplaceAnEarlierRunsDumpButNoLinkOrOtherOwnersFile) {
  const std::string script = Script("dump.txt", "env PED_TRACE 1\ndump\n");
  const fs::path first = Out / "_WED_1.htm";
  const fs::path elsewhere = Dir / "elsewhere.txt";
  struct {
    const char *Desc;
    std::function<bool()> Plant;
    const char *Written;
    const char *Kept; ///< what _WED_1.htm still reads, when it is not ours
  } Cases[] = {
      {"an earlier run's dump",
       [&] {
         std::ofstream(first) << "an earlier run";
         return true;
       },
       "_WED_1.htm", nullptr},
      {"a link",
       [&] {
         std::ofstream(elsewhere) << "keep";
         return symlink(elsewhere.c_str(), first.c_str()) == 0;
       },
       "_WED_2.htm", "keep"},
      {"another owner's file",
       [&] {
         std::ofstream(first) << "another's";
         return geteuid() == 0 && chown(first.c_str(), 65534, 65534) == 0;
       },
       "_WED_2.htm", "another's"},
  };
  for (const auto &c : Cases) {
    fs::remove_all(Out);
    fs::create_directory(Out);
    if (!c.Plant()) {
      std::printf("[  SKIPPED ] %s: cannot be planted here (chown needs root)\n", c.Desc);
      continue;
    }
    const ZULShellRun run =
        ZULRunShell(Program(Out) + " --script " + quoted(script) + " 2>&1 </dev/null");
    EXPECT_EQ(run.Exit, 0) << c.Desc << "\n" << run.Out;
    EXPECT_NE(run.Out.find("dumped to " + (Out / c.Written).string() + "\n"), std::string::npos)
        << c.Desc << "\n"
        << run.Out;
    EXPECT_TRUE(readFile(Out / c.Written).ends_with(Epilogue)) << c.Desc;
    if (c.Kept) {
      EXPECT_EQ(readFile(first), c.Kept) << c.Desc;
    }
  }
}

} // namespace
