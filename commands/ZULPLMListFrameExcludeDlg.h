#pragma once
/// \file
/// The exclude dialog: asks, before an exclusion, whether it is to be
/// propagated. The list frame creates and builds it; the save command shows
/// it, sets which answers it offers (SetOption) and reads the answer
/// (GetPropogationState). OK, Cancel and the close box hide it and pass
/// their notification on to the frame, which listens to OK only.

#include "ZULDlgDialog.h"
#include "ZULPLMListFrameExport.h"

class ZULDlgCheckButton;
class ZULCommand;
class ZULNotification;

class ZULPLMLISTFRAME_API ZULPLMListFrameExcludeDlg : public ZULDlgDialog {
public:
  /// The dialog "WEDExcludePanel", hidden and still empty: BuildPanel makes
  /// its contents.
  explicit ZULPLMListFrameExcludeDlg(ZULDialog *parent);
  ~ZULPLMListFrameExcludeDlg() override;

  /// Creates the check button "chkPropogote", unchecked, and wires the
  /// answers. Meant to be called once.
  void BuildPanel();
  /// Option bits; 0x1 lets the user choose propagation (the box is
  /// sensitive), without it the box is greyed.
  void SetOption(int option);
  /// 1 when the box exists, is checked and is sensitive; 0 otherwise, so a
  /// box greyed after it was checked does not count.
  unsigned char GetPropogationState();
  /// "ZULPLMListFrameExcludeDlg" for a level of 0 or less, else the base
  /// dialog's name for level - 1.
  const char *GetResourceFilename(int level = 0) const override;

private:
  void OnOK(ZULCommand *sender, ZULNotification *notification, void *data);
  void OnCancel(ZULCommand *sender, ZULNotification *notification, void *data);
  void Update(ZULCommand *sender, ZULNotification *notification, void *data);
  void Update1();

  ZULDlgCheckButton *_PropagationCheckButton;
  int _Option;
};
