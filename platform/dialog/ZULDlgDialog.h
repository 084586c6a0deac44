#pragma once
/// \file
/// A dialog window: a widget at the top of its own grid, hidden until shown,
/// answered by the user with OK, Cancel or its close box. Each answer sends
/// its notification to whoever registered for it on the dialog; a dialog
/// that wants its father to hear an answer passes it on (SendToFather).
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

inline const char *const ZULDlgDialogCancelNotification = "ZULDlgDialogCancel";
inline const char *const ZULDlgDialogCloseNotification = "ZULDlgDialogClose";

/// Window style: a window with an OK and a Cancel button, whose close box
/// answers as well, and that does not block the rest of the application.
constexpr int ZULDlgDialogOKCancelStyle = 0x2040201;

class ZULDlgDialog : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  /// Created hidden (ZULDlgHide): a window appears only when asked to.
  ZULDlgDialog(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgDialog() override;
  const char *GetResourceFilename(int level = 0) const override;

  const char *GetOKNotification() const { return ZULDlgDialogOKNotification; }
  const char *GetCancelNotification() const { return ZULDlgDialogCancelNotification; }
  const char *GetCloseNotification() const { return ZULDlgDialogCloseNotification; }

  /// True while the dialog is shown.
  bool IsShown() const { return GetVisibility() == ZULDlgShow; }

  /// The user presses OK, presses Cancel or closes the window. A hidden
  /// dialog cannot be answered: nothing happens and 0 is returned.
  /// Otherwise returns how many callbacks ran.
  int PressOK();
  int PressCancel();
  int Close();

  /// Passes `notification` on to the father command: the callbacks
  /// registered on the father for it run. Without a father, nothing; returns
  /// how many ran.
  int SendToFather(const char *notification, ZULNotification *object = nullptr);

private:
  int Answer(const char *notification);
};
