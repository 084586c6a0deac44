#pragma once
/// \file
/// save-panel's window: what `save-panel --gui` runs. The reference host
/// shows its panel in the window library's widget like any other host; this
/// file is what it adds: the scope read under a progress dialog, the host's
/// answers to the widget (selection record, counts, filter, exclusion
/// preview), and the window's gestures as script commands.

#include "ZULHostScript.h"

#include <functional>
#include <memory>
#include <string>

class QImage;
class QProgressDialog;
class ZULGuiSavePanel;
class ZULHostSavePanel;
class ZULHostSaveScope;
struct ZULGuiPanelParts;

/// Reads the scope file at `path` as the window does: a progress dialog
/// (shown once the reading takes more than half a second) tells the objects
/// read so far, and its Cancel ends the reading, which then fails with
/// "PATH: loading cancelled". `watch`, when given, is told of each step
/// with the dialog, as it stands before the dialog is asked whether it was
/// cancelled. A QApplication must exist. Null, with `error` set, on failure.
std::unique_ptr<ZULHostSaveScope>
ZULHostWindowLoadScope(const std::string &path, std::string &error,
                       const std::function<void(QProgressDialog &)> &watch = {});

/// The parts of the reference host's panel as the widget takes them. Save
/// writes the save request to `saveRequest` (standard output when empty).
ZULGuiPanelParts ZULHostWindowParts(ZULHostSavePanel &panel, const std::string &saveRequest = {});

/// The window's gestures as script commands, on `window` over `panel`:
///   key KEYS          keys as Qt's key sequences name them ("Down",
///                     "Shift+Down", "Ctrl+A", "Menu", "Return", "PgUp") or
///                     as its key enum does ("Page_Up", "Key_PageUp"),
///                     several apart with commas, sent to the open dialog or
///                     menu when there is one, else to the list
///   type TEXT         the characters typed one by one (the type-ahead)
///   menu ROW COLUMN   the text program's right click, then the window's
///                     menu opened over the cell
///   click ROW, ctrl-click ROW, shift-click ROW   a click on the Name cell
///   press BUTTON      a toolbar button, or SaveButton, CancelButton
///   save, cancel-panel   the window's Save and Cancel
///   window            the window's state, one fact a line
ZULHostScriptExtension ZULHostWindowScript(ZULGuiSavePanel &window, ZULHostSavePanel &panel,
                                           const std::string &saveRequest = {});

/// The window as a picture shows it: the panel, the open dialog over its
/// middle and the open menu where it popped up, kept inside the picture as
/// Qt keeps a menu on the screen.
QImage ZULHostWindowPicture(ZULGuiSavePanel &window);

/// Reads the save scope (the file `scopeFile` with ZULHostWindowLoadScope,
/// else the built-in sample), builds its panel (as tiles when `tiles`),
/// opens the window over it, runs `runScript` with the window's script
/// commands (it answers an exit code, 0 when it went well), then either
/// renders the window to the PNG `screenshot` (off screen unless a platform
/// is chosen with QT_QPA_PLATFORM) and returns, or shows it until it is
/// closed. Save writes the save request (to `saveRequest`, standard output
/// when empty) and closes the window. Returns the exit code: the script's
/// when it failed, 2 when there is no display to open the window on or the
/// scope cannot be read (or its reading was cancelled), 1 when the picture
/// cannot be written; `error` then says why.
int ZULHostWindowRun(
    const std::string *scopeFile, bool tiles, const std::string &screenshot,
    const std::string &saveRequest,
    const std::function<int(ZULHostSavePanel &, const ZULHostScriptExtension &)> &runScript,
    std::string &error);
