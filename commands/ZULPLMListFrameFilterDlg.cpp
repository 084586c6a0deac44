#include "ZULPLMListFrameFilterDlg.h"

ZULPLMListFrameFilterDlg::ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &name)
    : ZULDialog(parent, name) {}
ZULPLMListFrameFilterDlg::ZULPLMListFrameFilterDlg(ZULDialog *parent, const ZULString &,
                                                   const ZULString &, int, int)
    : ZULDialog(parent, ZULString("WEDFilterPanel")) {}
ZULPLMListFrameFilterDlg::~ZULPLMListFrameFilterDlg() = default;

// The boxes and the stored mask come with the filter dialog itself.
void ZULPLMListFrameFilterDlg::RestoreFilterState() {}
