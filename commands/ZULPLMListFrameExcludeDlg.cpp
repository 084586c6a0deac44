#include "ZULPLMListFrameExcludeDlg.h"

#include "ZULDlgCheckButton.h"

namespace {
constexpr int PropagationChoice = 0x1;
} // namespace

ZULPLMListFrameExcludeDlg::ZULPLMListFrameExcludeDlg(ZULDialog *parent)
    : ZULDlgDialog(parent, ZULString("WEDExcludePanel"), ZULDlgDialogOKCancelStyle),
      _PropagationCheckButton(nullptr), _Option(0) {}

// The check button is a child of the dialog: the widget tree gives it back.
ZULPLMListFrameExcludeDlg::~ZULPLMListFrameExcludeDlg() { _PropagationCheckButton = nullptr; }

const char *ZULPLMListFrameExcludeDlg::GetResourceFilename(int level) const {
  return level <= 0 ? "ZULPLMListFrameExcludeDlg" : ZULDlgDialog::GetResourceFilename(level - 1);
}

void ZULPLMListFrameExcludeDlg::BuildPanel() {
  _PropagationCheckButton = new ZULDlgCheckButton(this, ZULString("chkPropogote"));
  if (_PropagationCheckButton)
    _PropagationCheckButton->SetState(ZULDlgUncheck, 1);
  // Each answer carries its own name as callback data, so that the one
  // callback knows which answer to pass on.
  auto ok = static_cast<ZULCommandMethod>(&ZULPLMListFrameExcludeDlg::OnOK);
  for (const char *answer : {GetOKNotification(), GetCancelNotification(), GetCloseNotification()})
    AddAnalyseNotificationCB(this, answer, ok, const_cast<char *>(answer));
  if (_PropagationCheckButton)
    AddAnalyseNotificationCB(_PropagationCheckButton, ZULDlgCheckButtonModifyNotification,
                             static_cast<ZULCommandMethod>(&ZULPLMListFrameExcludeDlg::Update),
                             nullptr);
}

void ZULPLMListFrameExcludeDlg::SetOption(int option) {
  _Option = option;
  Update1();
}

unsigned char ZULPLMListFrameExcludeDlg::GetPropogationState() {
  if (!_PropagationCheckButton)
    return 0;
  return _PropagationCheckButton->GetState() == ZULDlgCheck &&
                 _PropagationCheckButton->GetSensitivity() == ZULDlgSensitivityOn
             ? 1
             : 0;
}

// The three answers alike hide the dialog and tell the frame which answer
// it was; the frame decides which of them mean anything.
void ZULPLMListFrameExcludeDlg::OnOK(ZULCommand *, ZULNotification *notification, void *data) {
  SetVisibility(ZULDlgHide);
  SendToFather(static_cast<const char *>(data), notification);
}

void ZULPLMListFrameExcludeDlg::OnCancel(ZULCommand *sender, ZULNotification *notification,
                                         void *data) {
  OnOK(sender, notification, data);
}

void ZULPLMListFrameExcludeDlg::Update(ZULCommand *, ZULNotification *, void *) { Update1(); }

void ZULPLMListFrameExcludeDlg::Update1() {
  if (!_PropagationCheckButton)
    return;
  _PropagationCheckButton->SetSensitivity((_Option & PropagationChoice) ? ZULDlgSensitivityOn
                                                                        : ZULDlgSensitivityOff);
  _PropagationCheckButton->SetGridConstraints(1, 0, 1, 1, ZULDlgGridAttachLeft);
}
