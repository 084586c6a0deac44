#pragma once
/// \file
/// save-panel's window: what `save-panel --gui` runs.

#include <functional>
#include <memory>
#include <string>

class QProgressDialog;
class ZULHostSavePanel;
class ZULHostSaveScope;

/// Reads the scope file at `path` as the window does: a progress dialog
/// (shown once the reading takes more than half a second) tells the objects
/// read so far, and its Cancel ends the reading, which then fails with
/// "PATH: loading cancelled". `watch`, when given, is told of each step
/// with the dialog, as it stands before the dialog is asked whether it was
/// cancelled. A QApplication must exist. Null, with `error` set, on failure.
std::unique_ptr<ZULHostSaveScope>
ZULGuiLoadScope(const std::string &path, std::string &error,
                const std::function<void(QProgressDialog &)> &watch = {});

/// Reads the save scope (the file `scopeFile` with ZULGuiLoadScope, else
/// the built-in sample), builds its panel (as tiles when `tiles`), opens
/// the window over it, runs `runScript` (which drives the panel and answers
/// an exit code, 0 when it went well), then either renders the window to
/// the PNG `screenshot` (off screen unless a platform is chosen with
/// QT_QPA_PLATFORM) and returns, or shows it until it is closed. Returns
/// the exit code: the script's when it failed, 2 when there is no display
/// to open the window on or the scope cannot be read (or its reading was
/// cancelled), 1 when the picture cannot be written; `error` then says why.
int ZULGuiRun(const std::string *scopeFile, bool tiles, const std::string &screenshot,
              const std::function<int(ZULHostSavePanel &)> &runScript, std::string &error);
