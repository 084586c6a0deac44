#pragma once
/// \file
/// The save panel's script language: one command a line, each command's
/// effect printed. Blank lines and lines starting with "#" are skipped. The
/// commands, one line each, are what ZULPrintScriptCommands prints (and the
/// script's own `help`).
///
/// COLUMN is a column identifier ("Name", "Lock", ...), ROW a row number as
/// shown (from 1). An unknown command or a bad argument stops the script.
/// A byte-order mark at the start of the script is skipped. Each line run
/// is echoed as "> LINE", its control characters escaped and cut to a
/// readable length. A line longer than ZULScriptMaxLine, or a script longer
/// than ZULScriptMaxSize, stops the script without running the line.
///
/// While a dialog is open, the commands that would act on the panel behind
/// it (selection, scope, sort, toolbar and menu) are refused, as a modal
/// dialog refuses the clicks of a window; after `save` or `cancel-panel`
/// the panel is closed and every command that acts on it is refused.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ZULHostSavePanel;

/// The longest script line, in bytes (1 MiB).
inline constexpr std::size_t ZULScriptMaxLine = std::size_t(1) << 20;
/// The longest script, in bytes: the limit of a save scope (1 GiB).
inline constexpr std::size_t ZULScriptMaxSize = std::size_t(1) << 30;

/// Commands a front end adds to the language (the window's gestures): told
/// the words of each line before the built-in commands are, it answers
/// true when the line was its own, with `fault` set to what is wrong (or
/// left empty) and `outputFault` set when that is a fault of the output (a
/// save request that cannot be written), which ends the run with 1, not 2.
using ZULHostScriptExtension =
    std::function<bool(const std::vector<std::string> &words, std::ostream &out, std::string &fault,
                       bool &outputFault)>;

/// What a run of a script is told besides the script itself.
struct ZULScriptOptions {
  /// Where `save` writes the save request; empty: standard output.
  std::string SaveRequest;
  /// When set, one line per command run: "LINE:COMMAND", a tab and the
  /// milliseconds of the command's own work, its printing left out.
  std::ostream *Timings = nullptr;
  /// The commands of a front end, besides the language's own.
  ZULHostScriptExtension Extension;
};

/// Runs the script read from `in` (named `name` in messages), printing on
/// `out`. Returns 0 with `error` emptied, or 2 with `error` set to the one
/// line "NAME:LINE: what is wrong" for the first bad line (or "NAME: cannot
/// be read"), or 1 when a save request cannot be written; no later line
/// runs. Input quoted in `error` has its control
/// characters escaped and is cut to a readable length.
int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::string &error,
                 const ZULScriptOptions &options = ZULScriptOptions());

/// The script commands, one line each: the usage, then what it does.
void ZULPrintScriptCommands(std::ostream &out);

/// `elapsed` in milliseconds, as the timings file writes it ("12.345").
inline std::string ZULHostMilliseconds(std::chrono::nanoseconds elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(elapsed.count()) / 1e6);
  return text;
}
