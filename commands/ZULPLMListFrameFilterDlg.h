#pragma once
/// \file
/// The filter dialog: lets the user choose the kinds and statuses of objects
/// that the list shows, and stores the choice.

#include "ZULDialog.h"

class ZULPLMListFrameFilterDlg : public ZULDialog {
public:
  ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &name);
  /// The dialog of the mask stored under `key` in the repository named
  /// `repository`, offering the kinds `offeredKinds`, for a frame of `level`.
  ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &repository, const ZULString &key,
                           int offeredKinds, int level);
  ~ZULPLMListFrameFilterDlg() override;
  /// Checks the box of every bit of the stored mask.
  void RestoreFilterState();
};
