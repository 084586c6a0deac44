// Toolbar, contextual menu and command availability of the frame. These are
// the frame's entry points for its commands; until the commands themselves
// are built they create nothing and offer nothing.

#include "ZULPLMListFrm.h"

#include "ZULDlgContextualMenu.h"

namespace {
constexpr int AvailabilityCount = 21;
}

void ZULPLMListFrm::CreateCommandButtonFrame(ZULDialog *, ZULDlgFrame *&frame, const int &flags,
                                             const char *, unsigned char) {
  _CommandFlags = flags;
  frame = nullptr;
}

void ZULPLMListFrm::CreateMultiListContextualMenu(const int &) {}
void ZULPLMListFrm::CreateContextualMenu(ZULDlgContextualMenu *&menu) { menu = nullptr; }
ZULDlgContextualMenu *ZULPLMListFrm::GetContextualMenu() { return nullptr; }
void ZULPLMListFrm::OnFilter(ZULCommand *, ZULNotification *, void *) {}

void ZULPLMListFrm::ComputeCommandAvailability(unsigned char *availability) {
  if (!availability)
    return;
  for (int i = 0; i < AvailabilityCount; ++i)
    availability[i] = 0;
}

void ZULPLMListFrm::UpdateCommandAndContextualMenuAvailability(int) {}
unsigned char ZULPLMListFrm::isNewMajorVersionAvailable() { return 0; }
unsigned char ZULPLMListFrm::isNewMinorVersionAvailable() { return 0; }
