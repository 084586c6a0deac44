#include "ZULHostScript.h"

#include "ZULDlgCheckButton.h"
#include "ZULDlgDialog.h"
#include "ZULHostSavePanel.h"
#include "ZULHostScopeObject.h"
#include "ZULHostVisibleText.h"
#include "ZULNewFile.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULSystemServices.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

struct CommandHelp {
  const char *Usage;
  const char *Effect;
};

// The one list of the commands: `help`, --help and the README's table say
// the same.
constexpr CommandHelp Commands[] = {
    {"show", "print the toolbar and the list (or the tiles)"},
    {"sort COLUMN asc|desc", "sort by a column, as clicks on its header do"},
    {"hover ROW COLUMN", "move the mouse over a cell, print its tooltip"},
    {"refresh", "refill the list, as after a change of the scope"},
    {"exclude", "exclude the selected objects from the save scope"},
    {"restore", "restore the selected excluded objects"},
    {"option NAME on|off", "switch a save option"},
    {"dashboard toolbar|help VALUE", "store DisplayToolbar or DisplayHelp"},
    {"panel", "print the immersive panel's state (with --tiles)"},
    {"click ROW", "click a row (or tile): it becomes the selection"},
    {"ctrl-click ROW", "control-click a row: add it or take it out"},
    {"shift-click ROW", "select the rows from the last click to it"},
    {"select ROW...", "click the first row and control-click the others"},
    {"select-ids ID...", "set the selection from outside, by object ids"},
    {"select-all", "select every row (or tile)"},
    {"select-status N", "select the tiles of a status (1 to 4)"},
    {"activate ROW COLUMN", "double-click a cell"},
    {"zoom in|out|toggle", "zoom into or out of the selected objects"},
    {"filter", "open the filter dialog, print its check buttons"},
    {"check BOX on|off", "click a check button of the open dialog"},
    {"ok", "confirm the open dialog"},
    {"cancel", "close the open dialog without effect"},
    {"menu ROW COLUMN", "right-click a row over a column, print the menu"},
    {"press BUTTON", "press a toolbar button (by its name)"},
    {"pick ITEM", "choose an item of the last menu (by its name)"},
    {"dump", "write the HTML dump of the list, print its path"},
    {"env NAME VALUE", "set an environment variable from now on"},
    {"save", "confirm: write the save request, close the panel"},
    {"cancel-panel", "cancel the panel: close it without a request"},
    {"help", "print these commands"},
};

// Commands that act on the panel behind an open dialog, which a modal
// dialog keeps the user from; reading the panel stays allowed.
constexpr const char *GesturesOnThePanel[] = {
    "sort",       "refresh",     "exclude",       "restore",     "select",
    "select-ids", "select-all",  "select-status", "activate",    "zoom",
    "filter",     "menu",        "press",         "pick",        "click",
    "ctrl-click", "shift-click", "save",          "cancel-panel"};

// Commands that need the panel open: all but those that only set the run's
// surroundings.
constexpr const char *OutsideThePanel[] = {"option", "dashboard", "env", "help"};

// No command is longer; a longer line is echoed cut, as messages quote it.
constexpr size_t MaxEchoWidth = 80;

// The save options the frame reads; other names are most likely typos.
const char *const KnownOptions[] = {"Save_SingleRevisionColumn", "PLM_SaveWithCollabSpace",
                                    "PLM_NewImmersiveSaveForKQ", "PLM_ImmersiveSaveForKQ"};

std::vector<std::string> words(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

/// An integer written with an optional "-" and at most nine digits.
bool parseInt(const std::string &text, int &value) {
  size_t digits = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() == digits || text.size() - digits > 9 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos)
    return false;
  value = std::stoi(text);
  return true;
}

bool parseRow(const std::string &text, int &row) { return parseInt(text, row) && row >= 1; }

// A whole selection may hold a million objects: name the first few only.
constexpr size_t MaxNamedObjects = 8;

void printObjects(std::ostream &out, const char *what,
                  const std::vector<ZULHostScopeObject *> &objects) {
  out << objects.size() << ' ' << what;
  for (size_t k = 0; k < objects.size() && k < MaxNamedObjects; ++k)
    out << (k ? ", " : ": ") << ZULHostVisibleText(objects[k]->Id(), ZULHostCellWidth);
  if (objects.size() > MaxNamedObjects)
    out << ", ...";
}

// A tooltip shows a whole comment, which a file may make of any length:
// the terminal gets a screenful of lines that wrap a few times at most.
constexpr size_t MaxTooltipLines = 40;
constexpr size_t MaxTooltipWidth = 1000;

/// One indented line per line of the tooltip (a comment may have several),
/// nothing inside a line that a terminal would act on, each line cut as a
/// cell is and the tooltip after MaxTooltipLines, saying how much was left
/// out.
void printTooltip(std::ostream &out, std::string_view tooltip) {
  std::string line;
  for (size_t start = 0, lines = 0; start <= tooltip.size(); ++lines) {
    if (lines == MaxTooltipLines) {
      const size_t more =
          1 + static_cast<size_t>(std::count(tooltip.begin() + start, tooltip.end(), '\n'));
      out << "\n  ... (" << more << (more == 1 ? " more line)" : " more lines)");
      break;
    }
    size_t end = tooltip.find('\n', start);
    if (end == std::string::npos)
      end = tooltip.size();
    const std::string_view text = tooltip.substr(start, end - start);
    size_t shown = 0;
    line.clear();
    ZULHostAppendVisibleText(line, text, MaxTooltipWidth, &shown);
    out << "\n  " << line;
    if (shown < text.size()) {
      const size_t more = ZULHostCharacterCount(text.substr(shown));
      out << " (" << more << (more == 1 ? " more character)" : " more characters)");
    }
    start = end + 1;
  }
  out << '\n';
}

/// Prints what an exclusion or a restoration changed and, when it changed
/// anything, the list.
void printChange(std::ostream &out, ZULHostSavePanel &panel, const char *done,
                 const ZULHostSaveCommand::ScopeChange &change) {
  if (change.Roots.empty()) {
    out << "nothing to " << (done[0] == 'e' ? "exclude" : "restore") << " in the selection\n";
    return;
  }
  out << done << ' ';
  printObjects(out, change.Roots.size() == 1 ? "root" : "roots", change.Roots);
  out << "; ";
  printObjects(out, "carried", change.Carried);
  out << '\n';
  panel.ShowAfterCommand(out);
}

const char *const FilterDialogName = "WEDFilterPanel";

/// The text a widget shows, read as the window reads it; its name when it
/// has no title.
std::string titleOf(const ZULDialog &widget) {
  const std::string title = widget.GetShownTitle().Str();
  return title.empty() ? widget.GetName().Str() : title;
}

/// Every check button of `root`, depth first, in creation order.
void collectBoxes(const ZULCommand &root, std::vector<ZULDlgCheckButton *> &boxes) {
  for (ZULCommand *child : root.GetChildren()) {
    if (auto *box = dynamic_cast<ZULDlgCheckButton *>(child))
      boxes.push_back(box);
    collectBoxes(*child, boxes);
  }
}

/// Prints the dialog's title and one line per check button: checked or
/// not, name, title, grid place, and whether the user can change it.
void printDialog(std::ostream &out, const ZULDlgDialog &dialog) {
  out << "dialog " << ZULHostQuoted(titleOf(dialog)) << " (" << dialog.GetName().Str() << ")\n";
  std::vector<ZULDlgCheckButton *> boxes;
  collectBoxes(dialog, boxes);
  for (const ZULDlgCheckButton *box : boxes) {
    out << "  [" << (box->IsChecked() ? 'x' : ' ') << "] " << box->GetName().Str() << ' '
        << ZULHostQuoted(titleOf(*box));
    const ZULGridConstraints &grid = box->GetGridConstraints();
    if (grid.Set)
      out << ", row " << grid.Row << ", column " << grid.Column;
    if (box->GetVisibility() == ZULDlgHide)
      out << ", hidden";
    else if (box->GetSensitivity() == ZULDlgSensitivityOff)
      out << ", greyed";
    out << '\n';
  }
}

/// The check button `name` of `dialog`, or null.
ZULDlgCheckButton *findBox(const ZULDlgDialog &dialog, const std::string &name) {
  return dynamic_cast<ZULDlgCheckButton *>(dialog.FindChild(ZULString(name)));
}

/// Answers the open dialog with OK or Cancel and prints what followed.
std::string answer(ZULHostSavePanel &panel, bool ok, std::ostream &out) {
  ZULHostSaveCommand &save = panel.Command();
  ZULDlgDialog *dialog = save.GetOpenDialog();
  if (!dialog)
    return std::string("no dialog is open to ") + (ok ? "confirm" : "cancel");
  const bool filter = dialog->GetName() == FilterDialogName;
  ok ? dialog->PressOK() : dialog->PressCancel();
  out << (ok ? "confirmed " : "cancelled ") << dialog->GetName().Str() << '\n';
  if (!ok)
    return {};
  if (filter) {
    // Why it is not stored was reported by the repository, once, with the
    // program's other messages.
    const ZULSysPreferenceRepository *r = ZULSysPreferenceRepository::GetPreferenceRepository(
        ZULHostSaveCommand::PreferenceRepository);
    if (!r || r->HasUnsavedChanges())
      out << "the filter mask is not stored\n";
    else
      out << "filter mask = " << ZULHostSaveCommand::StoredFilterMask() << '\n';
    panel.ShowAfterCommand(out);
    return {};
  }
  printChange(out, panel, "excluded", save.LastConfirmedExclusion());
  return {};
}

/// The toolbar's and the menu's commands: a user's clicks on them. Empty
/// when `w` is none of them and `handled` is then false.
std::string runCommandWidgets(const std::vector<std::string> &w, ZULHostSavePanel &panel,
                              std::ostream &out, bool &handled) {
  const std::string &command = w[0];
  handled = true;
  if (command == "menu") {
    int row = 0;
    if (w.size() != 3 || !parseRow(w[1], row))
      return "usage: menu ROW COLUMN (ROW from 1)";
    return panel.RightClick(row, w[2], out);
  }
  if (command == "press") {
    if (w.size() != 2)
      return "usage: press BUTTON";
    return panel.Press(w[1], out);
  }
  if (command == "pick") {
    if (w.size() != 2)
      return "usage: pick ITEM";
    return panel.Pick(w[1], out);
  }
  handled = false;
  return {};
}

/// dump: the frame writes its file only under "PED_TRACE", and names it
/// itself; the platform tells this thread where it went, or why not.
std::string runDump(const std::vector<std::string> &w, ZULHostSavePanel &panel, std::ostream &out) {
  if (w.size() != 1)
    return "dump takes no argument";
  if (!ZULGetEnv("PED_TRACE")) {
    out << "no dump: PED_TRACE is not set\n";
    return {};
  }
  panel.Command().DumpView();
  const ZULString written = ZULGetLastNewFilePath();
  if (written.empty()) {
    const ZULNewFileFailure failure = ZULGetLastNewFileFailure();
    if (failure.Reason.empty())
      return "no dump written";
    return "no dump: " + ZULHostQuoted(failure.Path.Str()) + ": " + failure.Reason;
  }
  out << "dumped to " << ZULHostVisibleText(written.Str()) << '\n';
  return {};
}

/// env NAME VALUE: for the variables the frame reads when it acts (the
/// dump's among them); those it reads once per process count from then on
/// only if it has not read them yet.
std::string runEnv(const std::vector<std::string> &w, std::ostream &out) {
  if (w.size() != 3 || w[1].find('=') != std::string::npos)
    return "usage: env NAME VALUE (NAME without \"=\")";
  // The environment ends a text at its first NUL: what was set would not
  // be what the line asked and the echo says.
  if (w[1].find('\0') != std::string::npos || w[2].find('\0') != std::string::npos)
    return "env: a NUL byte cannot be part of NAME or VALUE";
  if (setenv(w[1].c_str(), w[2].c_str(), 1) != 0)
    return "cannot set " + ZULHostQuoted(w[1]);
  out << ZULHostVisibleText(w[1], MaxEchoWidth) << '=' << ZULHostVisibleText(w[2], MaxEchoWidth)
      << '\n';
  return {};
}

/// What the user is told while a dialog is open; empty when none is.
std::string openDialogSentence(ZULHostSavePanel &panel) {
  if (panel.IsClosed())
    return {};
  const ZULDlgDialog *dialog = panel.Command().GetOpenDialog();
  if (!dialog)
    return {};
  return std::string("the ") + (dialog->GetName() == FilterDialogName ? "filter" : "exclude") +
         " dialog is open: answer it with ok or cancel";
}

bool isOneOf(const std::string &command, const auto &names) {
  for (const char *name : names)
    if (command == name)
      return true;
  return false;
}

/// click, ctrl-click and shift-click of one row (or tile), as shown.
std::string runClick(const std::vector<std::string> &w, ZULHostSavePanel &panel,
                     std::ostream &out) {
  int row = 0;
  if (w.size() != 2 || !parseRow(w[1], row))
    return "usage: " + w[0] + " ROW (ROW from 1)";
  const ZULHostSavePanel::Click click = w[0] == "click"        ? ZULHostSavePanel::Click::Plain
                                        : w[0] == "ctrl-click" ? ZULHostSavePanel::Click::Control
                                                               : ZULHostSavePanel::Click::Shift;
  std::string error = panel.ClickRow(row, click);
  if (!error.empty())
    return error;
  panel.ShowAfterCommand(out);
  return {};
}

/// Runs one command; an empty result, or what is wrong.
/// `outputFault` tells a fault of the output (the save request) from one of
/// the script.
std::string run(const std::vector<std::string> &w, ZULHostSavePanel &panel, std::ostream &out,
                const ZULScriptOptions &options, bool &outputFault) {
  const std::string &command = w[0];
  auto arguments = [&](size_t n) { return w.size() == n + 1; };
  if (command == "help") {
    if (!arguments(0))
      return "help takes no argument";
    ZULPrintScriptCommands(out);
    return {};
  }
  if (panel.IsClosed() && !isOneOf(command, OutsideThePanel))
    return "the panel is closed: " + ZULHostQuoted(command) + " comes after save or cancel-panel";
  if (isOneOf(command, GesturesOnThePanel))
    if (std::string open = openDialogSentence(panel); !open.empty())
      return open;
  if (command == "click" || command == "ctrl-click" || command == "shift-click")
    return runClick(w, panel, out);
  if (command == "save") {
    if (!arguments(0))
      return "save takes no argument";
    std::string error;
    outputFault = !panel.Save(options.SaveRequest, error);
    if (outputFault)
      return error;
    if (!options.SaveRequest.empty())
      out << "saved: the save request is in " << ZULHostVisibleText(options.SaveRequest) << '\n';
    return {};
  }
  if (command == "cancel-panel") {
    if (!arguments(0))
      return "cancel-panel takes no argument";
    panel.Cancel();
    out << "cancelled: no save request\n";
    return {};
  }
  if (command == "show") {
    if (!arguments(0))
      return "show takes no argument";
    panel.Show(out);
    return {};
  }
  if (command == "sort") {
    if (!arguments(2) || (w[2] != "asc" && w[2] != "desc"))
      return "usage: sort COLUMN asc|desc";
    std::string error = panel.Sort(w[1], w[2] == "asc" ? 0 : 1);
    if (!error.empty())
      return error;
    out << "sorted by " << w[1] << (w[2] == "asc" ? ", ascending" : ", descending") << '\n';
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "hover") {
    int row = 0;
    if (!arguments(2) || !parseRow(w[1], row))
      return "usage: hover ROW COLUMN (ROW from 1)";
    std::string error;
    std::string tooltip = panel.Hover(row, w[2], error);
    if (!error.empty())
      return error;
    out << "tooltip of row " << row << ", " << w[2] << ":";
    if (tooltip.empty())
      out << " (none)\n";
    else
      printTooltip(out, tooltip);
    return {};
  }
  if (command == "refresh") {
    if (!arguments(0))
      return "refresh takes no argument";
    panel.Refresh();
    out << "refreshed\n";
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "exclude" || command == "restore") {
    if (!arguments(0))
      return command + " takes no argument";
    ZULHostSaveCommand &save = panel.Command();
    if (command == "exclude")
      printChange(out, panel, "excluded", save.ExcludeSelection());
    else
      printChange(out, panel, "restored", save.RestoreSelection());
    return {};
  }
  if (command == "option") {
    if (!arguments(2) || (w[2] != "on" && w[2] != "off"))
      return "usage: option NAME on|off";
    bool known = false;
    for (const char *o : KnownOptions)
      known |= w[1] == o;
    if (!known)
      return "unknown save option " + ZULHostQuoted(w[1]);
    ZULPLMMngtSaveOptions::SetActive(w[1].c_str(), w[2] == "on");
    out << "option " << w[1] << ' ' << w[2] << '\n';
    return {};
  }
  if (command == "dashboard") {
    int value = 0;
    if (!arguments(2) || (w[1] != "toolbar" && w[1] != "help") || !parseInt(w[2], value))
      return "usage: dashboard toolbar|help VALUE (an integer)";
    // A settings file that cannot be read or replaced is a warning, which
    // the repository gave: the script goes on, as the panel would.
    ZULSysPreferenceRepository *r =
        ZULSysPreferenceRepository::GetPreferenceRepository("SaveDashBoard");
    const char *key = w[1] == "toolbar" ? "DisplayToolbar" : "DisplayHelp";
    if (!r || r->WritePreference(key, &value, 1) != S_OK || r->SaveRepository() != S_OK) {
      out << key << " is not stored\n";
      return {};
    }
    out << key << " = " << value << '\n';
    return {};
  }
  if (command == "select") {
    std::vector<int> rows;
    for (size_t k = 1; k < w.size(); ++k) {
      int row = 0;
      if (!parseRow(w[k], row))
        return "usage: select ROW... (ROW from 1)";
      rows.push_back(row);
    }
    if (rows.empty())
      return "usage: select ROW... (ROW from 1)";
    std::string error = panel.Select(rows);
    if (!error.empty())
      return error;
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "select-ids") {
    if (w.size() < 2)
      return "usage: select-ids ID...";
    std::string error = panel.SelectIds(std::vector<std::string>(w.begin() + 1, w.end()));
    if (!error.empty())
      return error;
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "select-all") {
    if (!arguments(0))
      return "select-all takes no argument";
    panel.SelectAll();
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "select-status") {
    int status = 0;
    if (!arguments(1) || !parseInt(w[1], status) || status < 1 || status > 4)
      return "usage: select-status N (1 modified, 2 new, 3 excluded, 4 flagged)";
    std::string error = panel.SelectStatus(status);
    if (!error.empty())
      return error;
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "activate") {
    int row = 0;
    if (!arguments(2) || !parseRow(w[1], row))
      return "usage: activate ROW COLUMN (ROW from 1)";
    std::string error = panel.Activate(row, w[2]);
    if (!error.empty())
      return error;
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "zoom") {
    if (!arguments(1) || (w[1] != "in" && w[1] != "out" && w[1] != "toggle"))
      return "usage: zoom in|out|toggle";
    panel.Zoom(w[1] == "in" ? 1 : w[1] == "out" ? 2 : 0);
    panel.ShowAfterCommand(out);
    return {};
  }
  if (command == "filter") {
    if (!arguments(0))
      return "filter takes no argument";
    ZULHostSaveCommand &save = panel.Command();
    if (!save.OpenFilter())
      return "this panel has no filter dialog";
    if (ZULDlgDialog *dialog = save.GetOpenDialog())
      printDialog(out, *dialog);
    out << openDialogSentence(panel) << '\n';
    return {};
  }
  if (command == "check") {
    if (!arguments(2) || (w[2] != "on" && w[2] != "off"))
      return "usage: check BOX on|off";
    ZULDlgDialog *dialog = panel.Command().GetOpenDialog();
    if (!dialog)
      return "no dialog is open";
    ZULDlgCheckButton *box = findBox(*dialog, w[1]);
    if (!box)
      return "the dialog has no check button " + ZULHostQuoted(w[1]);
    if (box->GetVisibility() == ZULDlgHide || box->GetSensitivity() == ZULDlgSensitivityOff)
      return ZULHostQuoted(w[1]) + " is " +
             (box->GetVisibility() == ZULDlgHide ? "hidden" : "greyed") + ": it cannot be changed";
    box->Click(w[2] == "on");
    out << w[1] << ' ' << (box->IsChecked() ? "on" : "off") << '\n';
    return {};
  }
  if (command == "ok" || command == "cancel") {
    if (!arguments(0))
      return command + " takes no argument";
    return answer(panel, command == "ok", out);
  }
  if (command == "panel") {
    if (!arguments(0))
      return "panel takes no argument";
    panel.ShowImmersivePanel(out);
    return {};
  }
  if (command == "dump")
    return runDump(w, panel, out);
  if (command == "env")
    return runEnv(w, out);
  bool handled = false;
  std::string fault = runCommandWidgets(w, panel, out, handled);
  if (handled) {
    // A button or an item that opens a dialog leaves the user facing it.
    if (fault.empty() && command != "menu")
      if (std::string open = openDialogSentence(panel); !open.empty())
        out << open << '\n';
    return fault;
  }
  return "unknown command " + ZULHostQuoted(command);
}

} // namespace

namespace {

enum class LineRead { Line, End, TooLong, TooMuch, Failed };

/// Reads one line, its newline dropped, of at most ZULScriptMaxLine bytes;
/// `total` counts the bytes of the script read so far. A line too long is
/// not read further: nothing of it runs. Failed, with `why` set to the
/// errno, when the reading itself fails: the rest of the script is not
/// known, and an end that is not the script's must not pass for one.
LineRead readLine(std::istream &in, std::string &line, std::size_t &total, int &why) {
  line.clear();
  std::streambuf *buffer = in.rdbuf();
  if (!buffer || !in.good())
    return LineRead::End;
  for (;;) {
    int c;
    errno = 0;
    try {
      // A file's buffer throws when its read fails.
      c = buffer->sbumpc();
    } catch (const std::exception &) {
      why = errno ? errno : EIO;
      in.setstate(std::ios::badbit);
      return LineRead::Failed;
    }
    if (c == std::char_traits<char>::eof()) {
      // Standard input's buffer says only "end"; its stream knows better.
      if (&in == &std::cin && std::ferror(stdin)) {
        why = errno ? errno : EIO;
        in.setstate(std::ios::badbit);
        return LineRead::Failed;
      }
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (++total > ZULScriptMaxSize)
      return LineRead::TooMuch;
    if (c == '\n')
      return LineRead::Line;
    if (line.size() == ZULScriptMaxLine)
      return LineRead::TooLong;
    line += static_cast<char>(c);
  }
}

} // namespace

int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::string &error, const ZULScriptOptions &options) {
  error.clear();
  const std::string source = ZULHostVisibleText(name);
  std::string line;
  std::size_t total = 0;
  for (int number = 1;; ++number) {
    int why = 0;
    const LineRead read = readLine(in, line, total, why);
    if (read == LineRead::End)
      break;
    if (read == LineRead::Failed) {
      error = source + ':' + std::to_string(number) + ": cannot be read: " + std::strerror(why);
      return 2;
    }
    if (read != LineRead::Line) {
      error =
          source + ':' + std::to_string(number) +
          (read == LineRead::TooLong ? ": the line is longer than 1 MiB, the limit of a script line"
                                     : ": the script is larger than 1 GiB, the limit of a script");
      return 2;
    }
    // Editors that save "UTF-8 with BOM" put an invisible mark first.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
      line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#')
      continue;
    out << "> " << ZULHostVisibleText(line, MaxEchoWidth) << '\n';
    const auto started = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds printedBefore = panel.PrintingTime();
    bool outputFault = false;
    std::string fault;
    if (!options.Extension || !options.Extension(w, out, fault, outputFault))
      fault = run(w, panel, out, options, outputFault);
    if (options.Timings) {
      const auto work =
          std::chrono::steady_clock::now() - started - (panel.PrintingTime() - printedBefore);
      *options.Timings << number << ':' << ZULHostVisibleText(w[0], MaxEchoWidth) << '\t'
                       << ZULHostMilliseconds(work) << '\n';
    }
    if (!fault.empty()) {
      error = source + ':' + std::to_string(number) + ": " + fault;
      return outputFault ? 1 : 2;
    }
  }
  if (in.bad()) {
    error = source + ": cannot be read";
    return 2;
  }
  return 0;
}

void ZULPrintScriptCommands(std::ostream &out) {
  size_t width = 0;
  for (const CommandHelp &c : Commands)
    width = std::max(width, std::string_view(c.Usage).size());
  for (const CommandHelp &c : Commands)
    out << "  " << c.Usage << std::string(width + 2 - std::string_view(c.Usage).size(), ' ')
        << c.Effect << '\n';
}
