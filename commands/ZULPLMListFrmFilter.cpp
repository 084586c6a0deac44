// The frame's side of the filter: showing the filter dialog. The dialog
// itself stores the mask; the frame refills on its OK (OnRefreshVisu).

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameFilterDlg.h"

void ZULPLMListFrm::OnFilter(ZULCommand *, ZULNotification *, void *) {
  if (_FilterDlg)
    _FilterDlg->SetVisibility(ZULDlgShow);
}
