// save-panel: the reference host's save panel on the command line.
//
//   save-panel [OPTION...] [SCOPE.json]      (save-panel --help tells them)
//
// Shows the save scope of SCOPE.json (the built-in sample without a file)
// as the list frame fills it, or runs a script of gestures on the panel.
// Every message goes to standard error as one line "save-panel: SOURCE:
// what is wrong"; the exit code is 0, 2 for bad input, 1 when the output
// cannot be written. A settings file that cannot be read or replaced, and a
// catalog that cannot be read or has a damaged line, are warnings: the panel
// goes on without them and the exit code stays 0.

#include "ZULHostLegend.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveRequest.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULHostVisibleText.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULSysPreferenceRepository.h"
#ifdef ZUL_HAVE_GUI
#include "ZULHostWindow.h"
#endif

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int BadInput = 2;
constexpr int OutputFailed = 1;

const char *const Usage =
    "usage: save-panel [OPTION...] [SCOPE.json]\n"
    "  Shows the save panel over the save scope of SCOPE.json (the built-in\n"
    "  sample scope when no file is given).\n"
    "  --tiles          show the objects as tiles in the immersive panel\n"
    "  --script FILE    run the commands of FILE (- for standard input)\n"
    "  --columns ID,... print only these columns of the list, in this order\n"
    "  --quiet          print no list: after the commands, or at all without a script\n"
    "  --save-request FILE\n"
    "                   where a save writes its request (standard output without it)\n"
    "  --timings FILE   write the milliseconds of the load, the fill and each command\n"
    "  --legend         print what each icon of the table means, and exit\n"
    "  --gui            open the panel in a window (after the script)\n"
    "  --screenshot FILE.png\n"
    "                   with --gui: render the window off screen to FILE.png\n"
    "                   and exit\n"
    "  --help           print this help; --version the version\n";

/// What --help adds to the usage: the columns, the script's commands, the
/// environment and the exit codes.
void printHelp(std::ostream &out) {
  out << Usage << "\ncolumns (for --columns, sort, hover, activate, menu):\n";
  for (int x = 0; x < ZULPLMColumnCount; ++x) {
    const ZULString id = ZULPLMColumnId(x);
    out << "  " << id.Str() << std::string(14 - id.Str().size(), ' ')
        << ZULHostVisibleText(ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, id.Str().c_str(),
                                                          nullptr, 0, ZULUnicodeString(id.Str()))
                                  .Str())
        << '\n';
  }
  out << "\nscript commands (ROW as shown, from 1):\n";
  ZULPrintScriptCommands(out);
  out << "\nenvironment (a variable set to an empty value counts as unset, but for the\n"
         "frame's switches, which any value turns on):\n"
         "  ZUL_SETTINGS_DIR    the settings directory (else $XDG_CONFIG_HOME/\n"
         "                      zulplmlistframe, else $HOME/.config/zulplmlistframe)\n"
         "  ZUL_RESOURCE_PATH   directories of catalogs and resource files, \":\"-separated\n"
         "  ZUL_SAVE_OPTIONS    the save options on at start, \",\"-separated\n"
         "  TMPDIR              where dumps go without KWB_RTX_OUT (else /tmp)\n"
         "  QT_QPA_PLATFORM     the window's platform (offscreen for --screenshot)\n"
         "  read by the frame:\n"
         "  PLM_TraceSaveScope  trace the save scope on standard output at each fill\n"
         "  PED_TRACE           let dump write the HTML dump (PED_TRACE_1 adds the\n"
         "                      tooltips, PED_TRACE_2 the save command's part)\n"
         "  KWB_RTX_OUT         the dump's directory; also the menu's Dump List item\n"
         "  RTXNAME             the start of the dump's file name\n"
         "  KWB_RTX_USER, KWB_INIT_UUID  texts the dump writes in a neutral form\n"
         "  KWB_RTX_IN, PLM_NoSortInPropagate  let the save command sort the scope first\n"
         "  WED_AllObjectVisu   a row of its own for an object shown under its parent\n"
         "  PLM_NoExcludeOnPublication  the exclusion rules' setting for publication\n"
         "  PLM_LogInfo         record the selection in row order\n"
         "  PLM_MajorVersionForDA, PLM_PropagateSaveAsNewMajorVersion,\n"
         "  PLM_PropagateSaveAsNewMinorAndMajorVersion, PropagateNoSaveAsNewMinorVersion,\n"
         "  PLM_PropagateNoSaveAsNewMinorVersion  which versioning commands are offered\n"
         "\nexit codes: 0 success (nothing on standard error), 2 bad input (an option, the\n"
         "scope file, a script line), 1 output that cannot be written (standard output,\n"
         "the save request, the timings)\n";
}

/// The width of the terminal on standard output, or 0 when it is none.
int terminalWidth() {
  struct winsize size {};
  if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
    return 0;
  return size.ws_col;
}

/// Splits "A,B,C" at its commas.
std::vector<std::string> splitList(const std::string &list) {
  std::vector<std::string> items;
  for (size_t start = 0;;) {
    const size_t end = list.find(',', start);
    items.push_back(list.substr(start, end - start));
    if (end == std::string::npos)
      return items;
    start = end + 1;
  }
}

/// Prints one message, the program's name first.
void report(const std::string &message) { std::cerr << "save-panel: " << message << '\n'; }

/// A settings file that cannot be read or replaced, a catalog or resource
/// file that cannot be read or has a damaged line: a warning in the
/// program's voice. The reader quotes the file's text escaped already; its
/// path is made visible here.
void reportWarning(const std::string &message) { report(ZULHostVisibleText(message)); }

int badUsage(const std::string &message) {
  report(message);
  std::cerr << Usage;
  return BadInput;
}

/// Whether `a` and `b` name one regular file (by any of its names); false
/// when either is not there. A terminal or a pipe may well be both read and
/// written.
bool sameFile(const std::string &a, const std::string &b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && S_ISREG(first.st_mode) &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

/// Where a name leads once its symbolic links are followed, as a file to
/// be written there would be made: a link to a file still to be made leads
/// to that file.
std::filesystem::path landing(const std::string &name) {
  namespace fs = std::filesystem;
  fs::path at = name;
  std::error_code ec;
  for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hop) {
    const fs::path next = fs::read_symlink(at, ec);
    if (ec)
      break;
    at = next.is_relative() ? at.parent_path() / next : next;
  }
  const fs::path whole = fs::weakly_canonical(at, ec);
  return ec ? at : whole;
}

/// Whether two outputs would land in one file: a regular file by any of
/// its names, or one name still to be made. The later write would replace
/// the earlier (the timings the save request). Devices and pipes take both.
bool sameOutput(const std::string &a, const std::string &b) {
  if (sameFile(a, b))
    return true;
  struct stat first {
  }, second{};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return false;
  return landing(a) == landing(b);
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

/// Whether the script's message `error` already says that standard output
/// cannot be written (a save request sent there): one fault, one message.
bool toldOfStandardOutput(const std::string &error) {
  return error.find(": <stdout>: ") != std::string::npos;
}

/// Flushes standard output; false when what was printed did not all reach
/// it, with a message unless `told` says one was given already.
bool outputWritten(bool told = false) {
  std::cout.flush();
  if (std::cout)
    return true;
  if (told)
    return false;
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

/// The program, but for the last word on what escapes it.
int run(int argc, char **argv) {
  // A reader that stops early (`save-panel big.json | head`) is an output
  // that cannot be written, told and answered with exit 1 like a full disk,
  // not a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  // Likewise a file-size limit (ulimit -f): the write past it fails with
  // EFBIG and the file it was for is reported, instead of the process
  // dying half way with its temporaries left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  if (reopenClosedStandardStreams()) {
    report("<stdout>: cannot be written: it is closed");
    return OutputFailed;
  }
  ZULSysPreferenceRepository::SetReporter(reportWarning);
  ZULMsgCatalog::SetReporter(reportWarning);
  bool tiles = false, quiet = false;
  std::string script, scopeFile, saveRequest, timingsFile;
  bool haveScript = false, haveScope = false, haveColumns = false;
  std::vector<std::string> columns;
  bool gui = false;
  std::string screenshot;
  // The options that name a file, each at most once and never empty.
  auto fileArgument = [&](int &i, std::string &into) {
    if (i + 1 >= argc || !into.empty() || argv[i + 1][0] == '\0')
      return false;
    into = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      printHelp(std::cout);
      return outputWritten() ? 0 : OutputFailed;
    }
    if (arg == "--version") {
      std::cout << "save-panel " << ZUL_VERSION << '\n';
      return outputWritten() ? 0 : OutputFailed;
    }
    if (arg == "--legend") {
      ZULHostPrintLegend(std::cout);
      return outputWritten() ? 0 : OutputFailed;
    }
    if (arg == "--tiles") {
      tiles = true;
    } else if (arg == "--gui") {
      gui = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--screenshot") {
      if (!fileArgument(i, screenshot))
        return badUsage("--screenshot needs one file name");
    } else if (arg == "--save-request") {
      if (!fileArgument(i, saveRequest))
        return badUsage("--save-request needs one file name");
    } else if (arg == "--timings") {
      if (!fileArgument(i, timingsFile))
        return badUsage("--timings needs one file name");
    } else if (arg == "--columns") {
      if (i + 1 >= argc || haveColumns || argv[i + 1][0] == '\0')
        return badUsage("--columns needs one list of column identifiers, such as Name,Lock");
      columns = splitList(argv[++i]);
      haveColumns = true;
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
  // An output over an input would destroy what is read: the timings file
  // is emptied before the scope is read, which then looks empty.
  const std::pair<const char *, const std::string *> outputs[] = {
      {"--timings", &timingsFile}, {"--save-request", &saveRequest}, {"--screenshot", &screenshot}};
  for (size_t k = 0; k < std::size(outputs); ++k) {
    const auto &[option, output] = outputs[k];
    if (output->empty())
      continue;
    // Two outputs in one file: the one written last would replace the other.
    for (size_t j = 0; j < k; ++j)
      if (!outputs[j].second->empty() && sameOutput(*output, *outputs[j].second))
        return badUsage(std::string(option) + ": " + ZULHostVisibleText(*output) +
                        " is the file of " + outputs[j].first + " too");
    if (haveScope && sameFile(*output, scopeFile))
      return badUsage(std::string(option) + ": " + ZULHostVisibleText(*output) +
                      " is the save scope read");
    if (haveScript && script != "-" && sameFile(*output, script))
      return badUsage(std::string(option) + ": " + ZULHostVisibleText(*output) +
                      " is the script run");
  }
#ifndef ZUL_HAVE_GUI
  if (gui) {
    report("--gui: the window is not built (Qt 6 was not found when save-panel was built)");
    return BadInput;
  }
#endif

  // The timings are gathered and written at the end, whole, as the save
  // request is: a run that fails or is killed half way leaves the earlier
  // timings file as it was, never a torn one.
  std::ostringstream timingsOut;
  ZULScriptOptions options;
  options.SaveRequest = saveRequest;
  if (!timingsFile.empty())
    options.Timings = &timingsOut;
  // The timings file, when there is one, is output too: what cannot take
  // it is not bad input.
  auto timingsWritten = [&] {
    if (timingsFile.empty())
      return true;
    const std::string text = std::move(timingsOut).str();
    const int why = ZULHostWriteFileWhole(timingsFile, [&text](std::ostream &out) { out << text; });
    if (why < 0)
      return true;
    report(ZULHostVisibleText(timingsFile) + ": cannot be written" +
           (why ? std::string(": ") + std::strerror(why) : std::string()));
    return false;
  };

  std::string error;
  // Gives the panel the options of the command line; false, with `error`
  // set, when they do not fit it.
  auto configure = [&](ZULHostSavePanel &panel) {
    panel.SetQuiet(quiet);
    panel.SetTerminalWidth(terminalWidth());
    if (!haveColumns)
      return true;
    error = panel.SetPrintedColumns(columns);
    if (!error.empty())
      error = "--columns: " + error;
    return error.empty();
  };
  // The script, when there is one; 0 when it ran through.
  auto runScript = [&](ZULHostSavePanel &panel, const ZULHostScriptExtension &extension) -> int {
    if (!configure(panel))
      return BadInput;
    if (!haveScript)
      return 0;
    ZULScriptOptions run = options;
    run.Extension = extension;
    if (script == "-")
      return ZULRunScript(std::cin, "<stdin>", panel, std::cout, error, run);
    const std::string name = script.empty() ? "\"\"" : ZULHostVisibleText(script);
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) {
      error = name + ": cannot be opened: it is a directory";
      return BadInput;
    }
    errno = 0;
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      // Missing or forbidden: the user needs to know which.
      error = name + ": cannot be opened" + (errno ? std::string(": ") + std::strerror(errno) : "");
      return BadInput;
    }
    return ZULRunScript(in, name, panel, std::cout, error, run);
  };
  int result = 0;
#ifdef ZUL_HAVE_GUI
  if (gui) {
    // The window reads the scope itself, under its progress dialog.
    result = ZULHostWindowRun(haveScope ? &scopeFile : nullptr, tiles, screenshot, saveRequest,
                              runScript, error);
    const bool written = outputWritten(result != 0 && toldOfStandardOutput(error)) &&
                         timingsWritten();
    if (result != 0)
      report(error);
    return result == 0 && !written ? OutputFailed : result;
  }
#endif

  using Clock = std::chrono::steady_clock;
  const auto loadStarted = Clock::now();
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
  const auto fillStarted = Clock::now();
  ZULHostSavePanel panel(*scope, tiles);
  if (options.Timings)
    timingsOut << "load\t" << ZULHostMilliseconds(fillStarted - loadStarted) << "\nfill\t"
               << ZULHostMilliseconds(Clock::now() - fillStarted) << '\n';
  if (!haveScript) {
    if (!configure(panel)) {
      report(error);
      return BadInput;
    }
    if (!quiet) {
      panel.Show(std::cout);
      if (tiles)
        panel.ShowImmersivePanel(std::cout);
    }
  } else {
    result = runScript(panel, ZULHostScriptExtension());
  }
  // The script's output comes before its message, as it was made.
  const bool written =
      outputWritten(result != 0 && toldOfStandardOutput(error)) && timingsWritten();
  if (result != 0)
    report(error);
  return result == 0 && !written ? OutputFailed : result;
}

} // namespace

int main(int argc, char **argv) {
  // What the panel cannot do without memory (a fill, a sort or an exclusion
  // of a scope too large for the machine) ends the run in the program's
  // voice: the files it was writing are not renamed, their temporaries go
  // as their writers unwind.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc &) {
    report("not enough memory to go on");
  } catch (const std::exception &e) {
    report(std::string("unexpected failure: ") + ZULHostVisibleText(e.what(), ZULHostQuoteWidth));
  }
  std::cout.flush();
  return BadInput;
}
