/*
 * Turns the user's answers into notifications on the dialog itself, all through one check that it
 * is shown; passing an answer to the father is a separate, explicit call.
 */
#include "ZULDlgDialog.h"

ZUL_IMPLEMENT_CLASS(ZULDlgDialog, ZULDialog, "ZULNull", "Dialog")

ZULDlgDialog::ZULDlgDialog(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {
  // The base class starts out shown, so this counts as a change and is published up the parents
  // during construction.
  SetVisibility(ZULDlgHide);
}

ZULDlgDialog::~ZULDlgDialog() = default;

const char *ZULDlgDialog::GetResourceFilename(int level) const {
  // Level 0 gives "ZULDlgDialog"; level 1 asks the base for its level 0, "ZULDialog".
  return level <= 0 ? "ZULDlgDialog" : ZULDialog::GetResourceFilename(level - 1);
}

int ZULDlgDialog::Answer(const char *notification) {
  if (!IsShown())
    return 0;
  return SendNotification(notification);
}

int ZULDlgDialog::PressOK() { return Answer(ZULDlgDialogOKNotification); }
int ZULDlgDialog::PressCancel() { return Answer(ZULDlgDialogCancelNotification); }
int ZULDlgDialog::Close() { return Answer(ZULDlgDialogCloseNotification); }

int ZULDlgDialog::SendToFather(const char *notification, ZULNotification *object) {
  ZULCommand *father = GetFather();
  if (!father || !notification)
    return 0;
  return father->SendNotification(notification, object);
}
