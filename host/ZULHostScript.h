#pragma once
/// \file
/// The save panel's script language: one command a line, each command's
/// effect printed. Blank lines and lines starting with "#" are skipped.
///
///   show                          print the list (or the tiles)
///   sort COLUMN asc|desc          sort by a column, as header clicks do
///   hover ROW COLUMN              the tooltip with the mouse over a cell
///   refresh                       refill, as the save command does after a change
///   option NAME on|off            switch a save option
///   dashboard toolbar|help VALUE  store a "SaveDashBoard" preference
///   panel                         print the immersive panel's state
///
/// COLUMN is a column identifier ("Name", "Lock", ...), ROW a row number as
/// shown (from 1). An unknown command or a bad argument stops the script.

#include <iosfwd>
#include <string>

class ZULHostSavePanel;

/// Runs the script read from `in` (named `name` in messages). Returns 0, or
/// 2 after printing "NAME:LINE: what is wrong" on `err` for the first bad line;
/// no later line runs.
int ZULRunScript(std::istream &in, const std::string &name, ZULHostSavePanel &panel,
                 std::ostream &out, std::ostream &err);
