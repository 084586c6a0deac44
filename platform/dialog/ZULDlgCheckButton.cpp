/*
 * Keeps a two-state value under separate rules for program and user: SetState can notify without a
 * change, while Click respects sensitivity and visibility and notifies only on a change.
 */
#include "ZULDlgCheckButton.h"

ZUL_IMPLEMENT_CLASS(ZULDlgCheckButton, ZULDialog, "ZULNull", "Dialog")

ZULDlgCheckButton::ZULDlgCheckButton(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}

ZULDlgCheckButton::~ZULDlgCheckButton() = default;

void ZULDlgCheckButton::SetState(int state, int notify) {
  if (state != ZULDlgCheck && state != ZULDlgUncheck)
    return;
  _State = state;
  if (notify)
    SendNotification(ZULDlgCheckButtonModifyNotification);
}

int ZULDlgCheckButton::Click(bool checked) {
  if (GetSensitivity() == ZULDlgSensitivityOff || GetVisibility() == ZULDlgHide)
    return 0;
  const int state = checked ? ZULDlgCheck : ZULDlgUncheck;
  if (state == _State)
    return 0;
  // Stored before sending, so a callback reading the button sees the new state.
  _State = state;
  return SendNotification(ZULDlgCheckButtonModifyNotification);
}
