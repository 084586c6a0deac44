#pragma once
/// \file
/// An item of a menu that runs a command when the user chooses it. Choosing
/// it sends ZULDlgPushItemActivateNotification to whoever registered for it
/// on the item.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

inline const char *const ZULDlgPushItemActivateNotification = "ZULDlgPushItemActivate";

class ZULDlgPushItem : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  /// `style`: ZULDlgItemStylePlain or ZULDlgItemStyleCommand.
  ZULDlgPushItem(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgPushItem() override;
  /// The user chooses the item; nothing happens while it is insensitive.
  /// Returns how many callbacks ran.
  int Choose();
};
