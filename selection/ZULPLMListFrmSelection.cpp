// The frame's selection record, zoom and list dump entry points, and its
// handlers of the list controller's row events.

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameView.h"

void ZULPLMListFrm::OnRowSelected(const char *, void *, ZULNotification *, void *, int) {
  _OnRowSelected();
}

void ZULPLMListFrm::_OnRowSelected() {}

void ZULPLMListFrm::OnRowActivated(const char *, void *, ZULNotification *, void *, int) {}

void ZULPLMListFrm::OnRowRightClicked(const char *, void *, ZULNotification *, void *, int) {
  if (_View)
    _ColumnBeforeRightClick = _View->GetColumnUnderMouse();
  const int allCommands = 0;
  CreateMultiListContextualMenu(allCommands);
  UpdateCommandAndContextualMenuAvailability(2);
}

ZULString ZULPLMListFrm::GetColumnActivatedBeforeRightClick() { return _ColumnBeforeRightClick; }

void ZULPLMListFrm::MakeRowSelected(const ZULListPtrZULBaseUnknown &) {}
void ZULPLMListFrm::UpdateSelectRowsList() {}
void ZULPLMListFrm::SelectAllb() {}
void ZULPLMListFrm::SelectAllAccordingStatus(int) {}
void ZULPLMListFrm::RestoreSelectedRows() {}
void ZULPLMListFrm::SelectRows(const ZULListPtrZULIPLMListFrameObject &) {}
void ZULPLMListFrm::SelectAll(ZULCommand *, ZULNotification *, void *) {}

void ZULPLMListFrm::ZoomSelectedObjects(int) {}
void ZULPLMListFrm::OnZoom(ZULCommand *, ZULNotification *, void *) {}
void ZULPLMListFrm::OnZoomOut(ZULCommand *, ZULNotification *, void *) {}
int ZULPLMListFrm::IsObjectZoomed(ZULIPLMListFrameObject *) { return 0; }
int ZULPLMListFrm::IsSubstitutingObject(ZULIPLMListFrameObject *) { return 0; }
