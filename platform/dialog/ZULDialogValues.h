#pragma once
/// \file
/// Named values of the dialog toolkit.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

/// Sensitivity: a widget that reacts to the user, and one that is greyed.
constexpr int ZULDlgSensitivityOn = 32;
constexpr int ZULDlgSensitivityOff = 16;
/// Visibility.
constexpr int ZULDlgShow = 2;
constexpr int ZULDlgHide = 4;
/// Check states of check buttons and check items.
constexpr int ZULDlgCheck = 0x40000;
constexpr int ZULDlgUncheck = 0x80000;
/// Grid attachments: to the left side only, to all four sides.
constexpr int ZULDlgGridAttachLeft = 2;
constexpr int ZULDlgGridAttachAll = 30;
/// Frame style: a borderless frame that lays its children out in a grid.
constexpr int ZULDlgFrameStyleGrid = 0xC0001;
/// Item styles of menus: a plain item, and one that stands for a command
/// whose availability its owner keeps up to date.
constexpr int ZULDlgItemStylePlain = 0;
constexpr int ZULDlgItemStyleCommand = 16;

/// What a dialog box sends when the user confirms it with OK.
inline const char *const ZULDlgDialogOKNotification = "ZULDlgDialogOK";
