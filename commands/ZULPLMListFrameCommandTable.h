#pragma once
/// \file
/// The frame's commands, one row each: what the toolbar, the contextual
/// menu and the availability know of a command (its entry, flags, button,
/// menu item, command header, icons, title and callback). Each of them
/// iterates the rows; adding a command is one row and its catalog texts.

#include "ZULPLMListFrameCommandFlags.h"
#include "ZULPLMListFrm.h"

#include <span>

/// When the contextual menu offers a command whose flags are set.
enum class ZULPLMMenuCondition {
  Flags,           ///< the flags alone
  NewMinorVersion, ///< and isNewMinorVersionAvailable
  NewMajorVersion, ///< and isNewMajorVersionAvailable
  DumpWanted,      ///< and "KWB_RTX_OUT" set when the process filled its first menu
  Never,           ///< never: the command has no menu item the frame makes
};

/// How the toolbar makes a command's button.
enum class ZULPLMButtonMaker {
  None,  ///< no button
  Frame, ///< the frame, from the row's name and icon
  Hook,  ///< a builder hook the save command overrides (promote, versions)
};

struct ZULPLMListFrameCommand {
  ZULPLMCommandEntry Entry;
  /// The command flags it needs, every bit of them; 0 for always.
  int Flags;

  ZULPLMButtonMaker Button;
  /// The button's slot in _CommandButtons: the entry, or the filter's own.
  int ButtonSlot;
  const char *ButtonName; ///< for ZULPLMButtonMaker::Frame
  const char *ButtonIcon;
  bool ButtonSensitive; ///< before any selection
  /// The spacer after the button: its name, empty for none.
  const char *ButtonSpacer;

  ZULPLMMenuCondition Menu;
  /// The menu item the availability greys; null where none stands for the
  /// command.
  const char *ItemName;
  int ItemStyle;
  const char *TitleKey; ///< null: the default title, with no catalog look-up
  const char *DefaultTitle;
  const char *ItemIcon; ///< null: none
  /// Separators around the item, shown with it: names, null for none.
  const char *SeparatorBefore;
  const char *SeparatorAfter;

  /// The command header of the immersive toolbar; null for none.
  const char *HeaderName;
  ZULPLMListFrm::Callback Run;
};

class ZULPLMListFrameCommandTable {
public:
  /// Every command, in the order of the contextual menu.
  static std::span<const ZULPLMListFrameCommand> Rows();
  /// The command of availability entry `entry`, or null (entry 15, an
  /// index out of range).
  static const ZULPLMListFrameCommand *OfEntry(int entry);
};
