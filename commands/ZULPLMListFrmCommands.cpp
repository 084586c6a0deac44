// Toolbar, contextual menu and command availability of the frame. These are
// the frame's entry points for its commands; until the commands themselves
// are built they create nothing and offer nothing.

#include "ZULPLMListFrm.h"

#include "ZULDlgContextualMenu.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameFilterDlg.h"

namespace {
constexpr int AvailabilityCount = 21;
}

// No button yet; the two dialogs that the commands need are made and wired.
void ZULPLMListFrm::CreateCommandButtonFrame(ZULDialog *, ZULDlgFrame *&frame, const int &flags,
                                             const char *, unsigned char) {
  if (flags > 0)
    _CommandFlags = flags;
  frame = nullptr;
  if (_CommandFlags & 0x100) {
    ZULString repository, key;
    int mask = 0, offered = 0;
    GetPreferenceKey(0, repository, key);
    GetFilterMasks(mask, offered);
    if (!_FilterDlg)
      _FilterDlg = new ZULPLMListFrameFilterDlg(this, repository, key, offered, _Level);
    AddAnalyseNotificationCB(_FilterDlg, _FilterDlg->GetOKNotification(),
                             static_cast<ZULCommandMethod>(&ZULPLMListFrm::OnRefreshVisu), nullptr);
  }
  if ((_CommandFlags & 0x4) || _CommandFlags == 0) {
    if (!_ExcludeDlg) {
      _ExcludeDlg = new ZULPLMListFrameExcludeDlg(this);
      _ExcludeDlg->BuildPanel();
    }
    AddAnalyseNotificationCB(_ExcludeDlg, _ExcludeDlg->GetOKNotification(),
                             static_cast<ZULCommandMethod>(&ZULPLMListFrm::SubmitExclude), nullptr);
  }
}

void ZULPLMListFrm::CreateMultiListContextualMenu(const int &) {}
void ZULPLMListFrm::CreateContextualMenu(ZULDlgContextualMenu *&menu) { menu = nullptr; }
ZULDlgContextualMenu *ZULPLMListFrm::GetContextualMenu() { return nullptr; }

void ZULPLMListFrm::ComputeCommandAvailability(unsigned char *availability) {
  if (!availability)
    return;
  for (int i = 0; i < AvailabilityCount; ++i)
    availability[i] = 0;
}

void ZULPLMListFrm::UpdateCommandAndContextualMenuAvailability(int) {}
unsigned char ZULPLMListFrm::isNewMajorVersionAvailable() { return 0; }
unsigned char ZULPLMListFrm::isNewMinorVersionAvailable() { return 0; }
