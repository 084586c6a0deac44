// save-panel: the reference host's save panel on the command line.
//
//   save-panel [--tiles] [--script FILE|-] [SCOPE.json]
//   save-panel --gui [--tiles] [--screenshot FILE.png] [--script FILE|-] [SCOPE.json]
//
// Shows the save scope of SCOPE.json (the built-in sample without a file)
// as the list frame fills it, or runs a script of gestures on the panel.
// Every message goes to standard error as one line "save-panel: SOURCE:
// what is wrong"; the exit code is 0, 2 for bad input, 1 when the output
// cannot be written.

#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULHostVisibleText.h"
#ifdef ZUL_HAVE_GUI
#include "ZULHostWindow.h"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int BadInput = 2;
constexpr int OutputFailed = 1;

const char *const Usage =
    "usage: save-panel [--gui [--screenshot FILE.png]] [--tiles] [--script FILE|-]\n"
    "                  [SCOPE.json]\n"
    "  Shows the save panel over the save scope of SCOPE.json (the built-in\n"
    "  sample scope when no file is given).\n"
    "  --tiles          show the objects as tiles in the immersive panel\n"
    "  --script FILE    run the commands of FILE (- for standard input)\n"
    "  --gui            open the panel in a window (after the script)\n"
    "  --screenshot FILE.png\n"
    "                   with --gui: render the window off screen to FILE.png\n"
    "                   and exit\n";

/// Prints one message, the program's name first.
void report(const std::string &message) { std::cerr << "save-panel: " << message << '\n'; }

int badUsage(const std::string &message) {
  report(message);
  std::cerr << Usage;
  return BadInput;
}

/// A standard stream that was closed is opened on /dev/null, so that no
/// file the program opens later (a preference repository) takes its
/// number and receives what was meant for the terminal. True when standard
/// output was closed.
bool reopenClosedStandardStreams() {
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
      continue;
    outputClosed |= fd == STDOUT_FILENO;
    int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return outputClosed;
}

/// Flushes standard output; false, with a message, when what was printed
/// did not all reach it.
bool outputWritten() {
  std::cout.flush();
  if (std::cout)
    return true;
  // The stream does not keep why a write failed, and errno has moved on.
  report("<stdout>: cannot be written");
  return false;
}

/// The progress of reading a large scope file, on standard error as one
/// line rewritten in place and ended by a newline. Only a terminal gets it,
/// and only for a file that takes a while: a pipe or a log reads nothing
/// but the messages.
class LoadProgress {
public:
  static constexpr std::uintmax_t LargeFile = std::uintmax_t(16) << 20;

  explicit LoadProgress(const std::string &path) {
    struct stat st {};
    if (isatty(STDERR_FILENO) && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uintmax_t>(st.st_size) > LargeFile) {
      _Size = static_cast<std::uintmax_t>(st.st_size);
      _Label = ZULHostVisibleText(path, ZULHostQuoteWidth);
    }
  }
  /// What ZULHostSaveScope::LoadFile is told; never cancels.
  ZULHostSaveScope::Progress Callback() {
    if (_Size == 0)
      return {};
    return [this](std::size_t bytes, int objects) {
      const int percent = static_cast<int>(std::min<std::uintmax_t>(bytes, _Size) * 100 / _Size);
      if (percent != _Shown) {
        _Shown = percent;
        Print(percent, objects);
      }
      return true;
    };
  }
  /// Ends the line, with the objects of the scope when it was read.
  void Finish(const ZULHostSaveScope *scope) {
    if (_Shown < 0)
      return;
    if (scope)
      Print(100, scope->Size());
    std::cerr << '\n' << std::flush;
  }

private:
  void Print(int percent, int objects) {
    std::cerr << "\rsave-panel: reading " << _Label << ": " << percent << "%, " << objects
              << (objects == 1 ? " object" : " objects") << std::flush;
  }
  std::uintmax_t _Size = 0;
  std::string _Label;
  int _Shown = -1;
};

} // namespace

int main(int argc, char **argv) {
  if (reopenClosedStandardStreams()) {
    report("<stdout>: cannot be written: it is closed");
    return OutputFailed;
  }
  bool tiles = false;
  std::string script, scopeFile;
  bool haveScript = false, haveScope = false;
  bool gui = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return outputWritten() ? 0 : OutputFailed;
    }
    if (arg == "--tiles") {
      tiles = true;
    } else if (arg == "--gui") {
      gui = true;
    } else if (arg == "--screenshot") {
      if (i + 1 >= argc || !screenshot.empty() || argv[i + 1][0] == '\0')
        return badUsage("--screenshot needs one file name");
      screenshot = argv[++i];
    } else if (arg == "--script") {
      if (i + 1 >= argc || haveScript)
        return badUsage("--script needs one file name");
      script = argv[++i];
      haveScript = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return badUsage("unknown option " + ZULHostVisibleText(arg, ZULHostQuoteWidth + 3));
    } else if (!haveScope) {
      // Even an empty name is a file to read: only no name at all means
      // the sample.
      scopeFile = arg;
      haveScope = true;
    } else {
      return badUsage("one save scope at most");
    }
  }

  if (!screenshot.empty() && !gui)
    return badUsage("--screenshot renders the window: it needs --gui");
#ifndef ZUL_HAVE_GUI
  if (gui) {
    report("--gui: the window is not built (Qt 6 was not found when save-panel was built)");
    return BadInput;
  }
#endif

  std::string error;
  // The script, when there is one; 0 when it ran through.
  auto runScript = [&](ZULHostSavePanel &panel, const ZULHostScriptExtension &extension) -> int {
    if (!haveScript)
      return 0;
    if (script == "-")
      return ZULRunScript(std::cin, "<stdin>", panel, std::cout, error, extension);
    const std::string name = script.empty() ? "\"\"" : ZULHostVisibleText(script);
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) {
      error = name + ": cannot be opened: it is a directory";
      return BadInput;
    }
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      error = name + ": cannot be opened";
      return BadInput;
    }
    return ZULRunScript(in, name, panel, std::cout, error, extension);
  };
  int result = 0;
#ifdef ZUL_HAVE_GUI
  if (gui) {
    // The window reads the scope itself, under its progress dialog.
    result =
        ZULHostWindowRun(haveScope ? &scopeFile : nullptr, tiles, screenshot, runScript, error);
    const bool written = outputWritten();
    if (result != 0)
      report(error);
    return result == 0 && !written ? OutputFailed : result;
  }
#endif

  std::unique_ptr<ZULHostSaveScope> scope;
  if (haveScope) {
    LoadProgress progress(scopeFile);
    scope = ZULHostSaveScope::LoadFile(scopeFile, error, progress.Callback());
    progress.Finish(scope.get());
  } else {
    scope = ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
  }
  if (!scope) {
    report(error);
    return BadInput;
  }

  ZULHostSavePanel panel(*scope, tiles);
  if (!haveScript) {
    panel.Show(std::cout);
    if (tiles)
      panel.ShowImmersivePanel(std::cout);
  } else {
    result = runScript(panel, ZULHostScriptExtension());
  }
  // The script's output comes before its message, as it was made.
  const bool written = outputWritten();
  if (result != 0)
    report(error);
  return result == 0 && !written ? OutputFailed : result;
}
