/*
 * Turns the choice of a menu item into a notification for the callbacks registered on it, unless
 * its sensitivity is off.
 */
#include "ZULDlgPushItem.h"

ZUL_IMPLEMENT_CLASS(ZULDlgPushItem, ZULDialog, "ZULNull", "Dialog")

ZULDlgPushItem::ZULDlgPushItem(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgPushItem::~ZULDlgPushItem() = default;

int ZULDlgPushItem::Choose() {
  // Checked before sending, so subscribers never hear of an insensitive item.
  if (GetSensitivity() == ZULDlgSensitivityOff)
    return 0;
  return SendNotification(ZULDlgPushItemActivateNotification);
}
