/*
 * Turns a press into a notification for the callbacks registered on the button, unless the
 * button's sensitivity is off.
 */
#include "ZULDlgPushButton.h"

ZUL_IMPLEMENT_CLASS(ZULDlgPushButton, ZULDialog, "ZULNull", "Dialog")

ZULDlgPushButton::ZULDlgPushButton(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgPushButton::~ZULDlgPushButton() = default;

int ZULDlgPushButton::Press() {
  // A result of 0 means either an insensitive button or one on which no callback ran.
  if (GetSensitivity() == ZULDlgSensitivityOff)
    return 0;
  return SendNotification(ZULDlgPushButtonActivateNotification);
}
