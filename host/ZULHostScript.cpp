#include "ZULHostScript.h"

#include "ZULDlgCheckButton.h"
#include "ZULDlgDialog.h"
#include "ZULHostSavePanel.h"
#include "ZULHostScopeObject.h"
#include "ZULHostVisibleText.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSysPreferenceRepository.h"
#include "ZULSystemServices.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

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
    out << (k ? ", " : ": ") << ZULHostVisibleText(objects[k]->Id(), MaxEchoWidth);
  if (objects.size() > MaxNamedObjects)
    out << ", ...";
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
  panel.Show(out);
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
    if (!ZULSysPreferenceRepository::GetPreferenceRepository(
            ZULHostSaveCommand::PreferenceRepository))
      out << "the filter mask is not stored: "
          << ZULHostVisibleText(ZULSysPreferenceRepository::LastError()) << '\n';
    else
      out << "filter mask = " << ZULHostSaveCommand::StoredFilterMask() << '\n';
    panel.Show(out);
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
/// itself; the path is the one the platform last created on this thread.
std::string runDump(const std::vector<std::string> &w, ZULHostSavePanel &panel, std::ostream &out) {
  if (w.size() != 1)
    return "dump takes no argument";
  if (!ZULGetEnv("PED_TRACE")) {
    out << "no dump: PED_TRACE is not set\n";
    return {};
  }
  const ZULString before = ZULGetLastNewFilePath();
  panel.Command().DumpView();
  const ZULString written = ZULGetLastNewFilePath();
  if (written == before) {
    const char *dir = ZULGetEnv("KWB_RTX_OUT");
    return "the dump file cannot be created in " +
           ZULHostQuoted(dir ? std::string(dir) : ZULGetTempDirectory().Str());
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
  if (setenv(w[1].c_str(), w[2].c_str(), 1) != 0)
    return "cannot set " + ZULHostQuoted(w[1]);
  out << ZULHostVisibleText(w[1], MaxEchoWidth) << '=' << ZULHostVisibleText(w[2], MaxEchoWidth)
      << '\n';
  return {};
}

/// Runs one command; an empty result, or what is wrong.
std::string run(const std::vector<std::string> &w, ZULHostSavePanel &panel, std::ostream &out) {
  const std::string &command = w[0];
  auto arguments = [&](size_t n) { return w.size() == n + 1; };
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
    panel.Show(out);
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
      out << " (none)";
    // One indented line per line of the tooltip (a comment may have several),
    // and nothing inside a line that a terminal would act on.
    for (size_t start = 0; !tooltip.empty() && start <= tooltip.size();) {
      size_t end = tooltip.find('\n', start);
      if (end == std::string::npos)
        end = tooltip.size();
      out << "\n  " << ZULHostVisibleText(std::string_view(tooltip).substr(start, end - start));
      start = end + 1;
    }
    out << '\n';
    return {};
  }
  if (command == "refresh") {
    if (!arguments(0))
      return "refresh takes no argument";
    panel.Refresh();
    out << "refreshed\n";
    panel.Show(out);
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
    ZULSysPreferenceRepository *r =
        ZULSysPreferenceRepository::GetPreferenceRepository("SaveDashBoard");
    if (!r)
      return "the preference repository \"SaveDashBoard\" cannot be read: " +
             ZULHostVisibleText(ZULSysPreferenceRepository::LastError());
    const char *key = w[1] == "toolbar" ? "DisplayToolbar" : "DisplayHelp";
    if (r->WritePreference(key, &value, 1) != S_OK || r->SaveRepository() != S_OK)
      return "cannot store " + std::string(key) + ": " +
             ZULHostVisibleText(ZULSysPreferenceRepository::LastError());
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
    panel.Show(out);
    return {};
  }
  if (command == "select-ids") {
    if (w.size() < 2)
      return "usage: select-ids ID...";
    std::string error = panel.SelectIds(std::vector<std::string>(w.begin() + 1, w.end()));
    if (!error.empty())
      return error;
    panel.Show(out);
    return {};
  }
  if (command == "select-all") {
    if (!arguments(0))
      return "select-all takes no argument";
    panel.SelectAll();
    panel.Show(out);
    return {};
  }
  if (command == "select-status") {
    int status = 0;
    if (!arguments(1) || !parseInt(w[1], status) || status < 1 || status > 4)
      return "usage: select-status N (1 modified, 2 new, 3 excluded, 4 flagged)";
    std::string error = panel.SelectStatus(status);
    if (!error.empty())
      return error;
    panel.Show(out);
    return {};
  }
  if (command == "activate") {
    int row = 0;
    if (!arguments(2) || !parseRow(w[1], row))
      return "usage: activate ROW COLUMN (ROW from 1)";
    std::string error = panel.Activate(row, w[2]);
    if (!error.empty())
      return error;
    panel.Show(out);
    return {};
  }
  if (command == "zoom") {
    if (!arguments(1) || (w[1] != "in" && w[1] != "out" && w[1] != "toggle"))
      return "usage: zoom in|out|toggle";
    panel.Zoom(w[1] == "in" ? 1 : w[1] == "out" ? 2 : 0);
    panel.Show(out);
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
  if (handled)
    return fault;
  return "unknown command " + ZULHostQuoted(command);
}

} // namespace

int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::string &error) {
  error.clear();
  const std::string source = ZULHostVisibleText(name);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Editors that save "UTF-8 with BOM" put an invisible mark first.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
      line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#')
      continue;
    out << "> " << ZULHostVisibleText(line, MaxEchoWidth) << '\n';
    std::string fault = run(w, panel, out);
    if (!fault.empty()) {
      error = source + ':' + std::to_string(number) + ": " + fault;
      return 2;
    }
  }
  if (in.bad()) {
    error = source + ": cannot be read";
    return 2;
  }
  return 0;
}
