#pragma once
/// \file
/// A push button. Pressing it sends ZULDlgPushButtonActivateNotification to
/// whoever registered for it on the button.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

inline const char *const ZULDlgPushButtonActivateNotification = "ZULDlgPushButtonActivate";

class ZULDlgPushButton : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgPushButton(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgPushButton() override;
  /// The user presses the button; nothing happens while it is insensitive.
  /// Returns how many callbacks ran.
  int Press();
};
