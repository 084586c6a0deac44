#pragma once
/// \file
/// A check button: a box with a label, checked (ZULDlgCheck) or unchecked
/// (ZULDlgUncheck, its state when created). A change of state sends
/// ZULDlgCheckButtonModifyNotification to whoever registered for it on the
/// button.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

inline const char *const ZULDlgCheckButtonModifyNotification = "ZULDlgCheckButtonModify";

class ZULDlgCheckButton : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgCheckButton(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgCheckButton() override;

  /// Sets the state from the program: ZULDlgCheck or ZULDlgUncheck, any
  /// other value is ignored. With `notify` nonzero the modify notification
  /// is sent, whether or not the state changed.
  void SetState(int state, int notify = 1);
  int GetState() const { return _State; }
  bool IsChecked() const { return _State == ZULDlgCheck; }

  /// The user clicks the box into `checked`. An insensitive or hidden box
  /// does not react, and a click that leaves the state as it was sends
  /// nothing. Returns how many callbacks ran.
  int Click(bool checked);

private:
  int _State = ZULDlgUncheck;
};
