#pragma once
/// \file
/// The save panel's script language: one command a line, each command's
/// effect printed. Blank lines and lines starting with "#" are skipped.
///
///   show                          print the list (or the tiles)
///   sort COLUMN asc|desc          sort by a column, as header clicks do
///   hover ROW COLUMN              the tooltip with the mouse over a cell
///   refresh                       refill, as the save command does after a change
///   exclude                       exclude the selected objects from the save scope
///   restore                       restore the selected excluded objects
///   option NAME on|off            switch a save option
///   dashboard toolbar|help VALUE  store a "SaveDashBoard" preference
///   panel                         print the immersive panel's state
///   select ROW...                 click the first row, control-click the others
///   select-ids ID...              set the selection from outside, by object ids
///   select-all                    select every row (or tile)
///   select-status N               select the tiles of a status (1 to 4)
///   activate ROW COLUMN           double-click a cell
///   zoom in|out|toggle            zoom into or out of the selected objects
///   filter                        open the filter dialog, print its check buttons
///   check BOX on|off              click a check button of the open dialog
///   ok                            confirm the open dialog (filter: store, refill)
///   cancel                        close the open dialog without effect
///   menu ROW COLUMN               right-click a row over a column, print the menu
///   press BUTTON                  press a toolbar button (by its name)
///   pick ITEM                     choose an item of the last menu (by its name)
///   dump                          write the HTML dump of the list (or the
///                                 tiles) and print its path
///   env NAME VALUE                set an environment variable
///
/// COLUMN is a column identifier ("Name", "Lock", ...), ROW a row number as
/// shown (from 1). An unknown command or a bad argument stops the script.
/// A byte-order mark at the start of the script is skipped. Each line run
/// is echoed as "> LINE", its control characters escaped and cut to a
/// readable length.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ZULHostSavePanel;

/// Runs the script read from `in` (named `name` in messages), printing on
/// `out`. Returns 0 with `error` emptied, or 2 with `error` set to the one
/// line "NAME:LINE: what is wrong" for the first bad line (or "NAME: cannot
/// be read"); no later line runs. Input quoted in `error` has its control
/// characters escaped and is cut to a readable length.
int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::string &error);

/// Commands a front end adds to the language (the window's gestures): told
/// the words of each line before the built-in commands are, it answers
/// true when the line was its own, with `fault` set to what is wrong (or
/// left empty).
using ZULHostScriptExtension = std::function<bool(const std::vector<std::string> &words,
                                                  std::ostream &out, std::string &fault)>;

/// The same, with the commands of `extension` besides the language's own.
int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::string &error, const ZULHostScriptExtension &extension);
