#pragma once
/// \file
/// The exclude dialog: asks, before an exclusion, whether it is to be
/// propagated. The list frame creates it once and runs its SubmitExclude
/// when the user confirms the dialog with OK; the save command shows it and
/// reads the answer.

#include "ZULDialog.h"
#include "ZULPLMListFrameExport.h"

class ZULPLMLISTFRAME_API ZULPLMListFrameExcludeDlg : public ZULDialog {
public:
  /// Creates the dialog "WEDExcludePanel" under `parent`, without contents.
  explicit ZULPLMListFrameExcludeDlg(ZULDialog *parent);
  ~ZULPLMListFrameExcludeDlg() override;
  ZULPLMListFrameExcludeDlg(const ZULPLMListFrameExcludeDlg &) = delete;
  ZULPLMListFrameExcludeDlg &operator=(const ZULPLMListFrameExcludeDlg &) = delete;

  /// Builds the contents; called once, right after construction.
  void BuildPanel();
  /// Stores the option bits (0x1: the propagation box can be used).
  void SetOption(int option);
  /// 1 when the user asked for propagation, else 0.
  unsigned char GetPropogationState();

private:
  int _Option = 0;
};
