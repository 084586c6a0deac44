// The list dump: written to an HTML file for diagnostics.

#include "ZULPLMListFrm.h"

void ZULPLMListFrm::DumpListb() {}
void ZULPLMListFrm::DumpList3(ZULCommand *, ZULNotification *, void *) {}
