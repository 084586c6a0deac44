#pragma once
/// \file
/// save-panel's window: what `save-panel --gui` runs once the save panel is
/// built.

#include <functional>
#include <string>

class ZULHostSavePanel;

/// Opens the window over `panel`, runs `runScript` (which drives the panel
/// and answers an exit code, 0 when it went well), then either renders the
/// window to the PNG `screenshot` (off screen unless a platform is chosen
/// with QT_QPA_PLATFORM) and returns, or shows it until it is closed.
/// Returns the exit code: the script's when it failed, 2 when there is no
/// display to open the window on, 1 when the picture cannot be written;
/// `error` then says why.
int ZULGuiRun(ZULHostSavePanel &panel, const std::string &screenshot,
              const std::function<int()> &runScript, std::string &error);
