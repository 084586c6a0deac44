#pragma once
/// \file
/// The reference host's save panel: a dialog holding the save command's
/// list frame, shown either as a list view or as tiles in an immersive
/// panel, and the gestures a user makes on it. save-panel drives it from
/// the command line and from scripts.

#include "ZULHostSaveCommand.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZULCAfrPanelComponent;
class ZULDlgPushButton;
class ZULDlgFrame;
class ZULHUXTreeViewFrame;
class ZULHostSaveScope;

class ZULHostSavePanel {
public:
  /// The level the reference host gives its frame.
  static constexpr int Level = 14330;

  /// Builds the panel over `scope` (which must outlive the panel), fills it
  /// once. `tiles`: the immersive panel with a tile view instead of a list.
  ZULHostSavePanel(ZULHostSaveScope &scope, bool tiles);
  /// Closes the panel (as Close) and destroys it.
  ~ZULHostSavePanel();
  ZULHostSavePanel(const ZULHostSavePanel &) = delete;
  ZULHostSavePanel &operator=(const ZULHostSavePanel &) = delete;

  bool IsTiles() const { return _Tiles != nullptr; }
  /// Prints the toolbar (one line per button, in grid order: its name,
  /// title, [icon] and whether it is greyed), then the rows as a text table:
  /// the shown columns with their titles, then one line per row with each
  /// cell's label and [icon].
  void Show(std::ostream &out) const;
  /// What a command prints after its effect: the list, as Show, unless the
  /// panel is quiet.
  void ShowAfterCommand(std::ostream &out) const {
    if (!_Quiet)
      Show(out);
  }
  void SetQuiet(bool quiet) { _Quiet = quiet; }
  /// The time spent printing the list so far, for the timings of the
  /// commands that print it.
  std::chrono::nanoseconds PrintingTime() const { return _Printing; }
  /// With `ids` (column identifiers, in order) the text table prints only
  /// those columns; an empty list prints every shown column. Empty result,
  /// or what is wrong (an unknown column, or one the frame does not show).
  std::string SetPrintedColumns(const std::vector<std::string> &ids);
  /// With a width > 0 (a terminal's), a table wider than it is followed by
  /// one line that says how to print fewer columns.
  void SetTerminalWidth(int width) { _TerminalWidth = width; }
  /// The message for a text that is no column identifier: it names the
  /// identifiers and their titles.
  static std::string UnknownColumn(const std::string &column);
  /// Prints the toolbar only; nothing in the tile view, which has none.
  void ShowToolbar(std::ostream &out) const;
  /// Right-clicks a row (1-based, as shown) with the mouse over `column`,
  /// then prints the menu it opened. Empty result, or what is wrong.
  std::string RightClick(int row, const std::string &column, std::ostream &out);
  /// Presses the toolbar button named `name`; a greyed button does nothing.
  /// Empty result, or what is wrong.
  std::string Press(const std::string &name, std::ostream &out);
  /// Chooses the item named `name` of the last menu opened; a greyed item
  /// does nothing. Empty result, or what is wrong.
  std::string Pick(const std::string &name, std::ostream &out);
  /// Prints the immersive panel's state (toolbar, help area, save item).
  void ShowImmersivePanel(std::ostream &out) const;

  /// Sorts by a shown column, as clicks on its header do (tiles: as the
  /// tile view's sort does). Empty result, or what is wrong.
  std::string Sort(const std::string &column, int order);
  /// The tooltip shown with the mouse over a cell (row: 1-based, as shown).
  std::string Hover(int row, const std::string &column, std::string &error);
  void Refresh();

  // Selection and zoom, as a user (or an outside component) makes them.
  // Each answers an empty text, or what is wrong.
  enum class Click { Plain, Control, Shift };
  /// A click on a row (or tile), ROW as shown, from 1, as the window sends
  /// it: a plain click makes it the selection, a control-click adds it or
  /// takes it out, and both make it the anchor; a shift-click selects the
  /// rows from the anchor to it (from the first row when nothing was
  /// clicked yet) in place of the selection, as one range selection of the
  /// list view.
  std::string ClickRow(int row, Click click);
  /// Clicks the first row (ROW as shown, from 1) and control-clicks the
  /// others; the last is the anchor of a later shift-click.
  std::string Select(const std::vector<int> &rows);
  /// Sets the selection from outside with the objects of these ids.
  std::string SelectIds(const std::vector<std::string> &ids);
  void SelectAll();
  /// Tiles only: selects every tile of status 1 modified, 2 new, 3
  /// excluded, 4 flagged.
  std::string SelectStatus(int status);
  /// A double click on a cell; the frame acts by the column.
  std::string Activate(int row, const std::string &column);

  /// 0 toggles, 1 zooms in, 2 zooms out the selected objects.
  void Zoom(int mode);

  // Confirming the panel.
  /// Writes the save request of the scope as it stands (format in
  /// ZULHostSaveRequest.h) to `file`, or to standard output when `file` is
  /// empty. False, with the one line "FILE: what is wrong" in `error`, when
  /// it cannot be written.
  bool WriteSaveRequest(const std::string &file, std::string &error);
  /// The Save button: the frame's OnOK, then WriteSaveRequest. The panel is
  /// closed afterwards, even when the request could not be written.
  bool Save(const std::string &file, std::string &error);
  /// The Cancel button: the frame's OnCancel; no request is written.
  void Cancel();
  /// Closes the panel as the user's leaving it does: the frame's OnOK, which
  /// stores the column widths, unless Save, Cancel or a front end closed it
  /// already.
  void Close();
  /// Whether Save or Cancel closed the panel: its gestures no longer reach
  /// the frame, which has let go of its view.
  bool IsClosed() const { return _Closed; }
  /// A front end answered the panel itself (the window's Save or Cancel
  /// called the frame's OnOK or OnCancel): the panel is closed as by Save
  /// or Cancel, and the frame is not told again.
  void SetClosed() { _Closed = true; }

  ZULHostSaveCommand &Command() { return *_Command; }
  /// The tile view and the immersive panel around it (null without tiles),
  /// for a front end that shows them.
  ZULHUXTreeViewFrame *GetTiles() const { return _Tiles; }
  ZULCAfrPanelComponent *GetImmersivePanel() const { return _Immersive; }
  /// The part of the immersive panel named `name`, depth first; null without
  /// a panel or such a part.
  ZULCAfrPanelComponent *FindImmersivePart(const char *name) const;
  /// The toolbar's buttons in grid column order; empty without a toolbar.
  std::vector<ZULDlgPushButton *> ToolbarButtons() const;

private:
  void _Show(std::ostream &out) const;
  /// The object names the selection record designates, and the objects
  /// zoomed into, as `show` prints them under the rows.
  void _ShowSelectionAndZoom(std::ostream &out) const;
  std::string _NameOfIndex(int index) const;
  std::string _CheckCell(int row, const std::string &column) const;

  ZULHostSaveScope &_Scope;
  ZULDlgFrame *_Dialog;
  ZULHostSaveCommand *_Command;
  ZULHUXTreeViewFrame *_Tiles = nullptr;
  ZULCAfrPanelComponent *_Immersive = nullptr;
  bool _Closed = false;
  bool _Quiet = false;
  int _TerminalWidth = 0;
  mutable std::chrono::nanoseconds _Printing{0};
  /// The view row (or tile index, 0-based) of the last plain or control
  /// click, which a shift-click extends from; -1 before any.
  int _Anchor = -1;
  /// Column identifiers to print, in order; empty: every shown column.
  std::vector<ZULString> _PrintedColumns;
};
