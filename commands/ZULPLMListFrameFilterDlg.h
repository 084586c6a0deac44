#pragma once
/// \file
/// The filter dialog: lets the user choose the kinds and statuses of objects
/// that the list shows, and stores the choice.

#include "ZULDialog.h"

class ZULPLMListFrameFilterDlg : public ZULDialog {
public:
  ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &name);
  ~ZULPLMListFrameFilterDlg() override;
  /// Checks the box of every bit of the stored mask.
  void RestoreFilterState();
};
