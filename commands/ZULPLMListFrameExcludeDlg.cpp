#include "ZULPLMListFrameExcludeDlg.h"

ZULPLMListFrameExcludeDlg::ZULPLMListFrameExcludeDlg(ZULDialog *parent)
    : ZULDialog(parent, ZULString("WEDExcludePanel")) {}
ZULPLMListFrameExcludeDlg::~ZULPLMListFrameExcludeDlg() = default;

// The propagation box comes with the dialog's contents; until then nothing
// is asked and nothing is propagated.
void ZULPLMListFrameExcludeDlg::BuildPanel() {}
void ZULPLMListFrameExcludeDlg::SetOption(int option) { _Option = option; }
unsigned char ZULPLMListFrameExcludeDlg::GetPropogationState() { return 0; }
