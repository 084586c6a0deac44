// Refilling the list after the save scope changed, and keeping the
// immersive save panel around it up to date.

#include "ZULPLMListFrm.h"

#include "ZULDlgPushButton.h"
#include "ZULICAfrComponent.h"
#include "ZULICAfrFormItemBehaviors.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSysPreferenceRepository.h"

#include <memory>

namespace {

// Buttons 0 to 18 follow the command availability; greyed after a refill
// until the next selection recomputes it.
constexpr int AvailabilityButtonCount = 19;

/// Gives back the reference a call handed over, at the end of its scope.
struct Releaser {
  void operator()(ZULBaseUnknown *component) const { component->Release(); }
};
using HeldComponent = std::unique_ptr<ZULICAfrComponent, Releaser>;

/// Looks `name` up in `parent`; null when it is not there.
HeldComponent lookUp(ZULICAfrComponent *parent, const char *name) {
  ZULICAfrComponent *found = nullptr;
  if (!parent || parent->GetSubComponent(found, ZULString(name)) < 0) {
    ZULRelease(found);
    return nullptr;
  }
  return HeldComponent(found);
}

/// Whether a dashboard preference shows its part: 1 or no value does.
bool shownByPreference(ZULSysPreferenceRepository *repository, const char *key) {
  int value = 1;
  repository->ReadPreference(key, &value, 1);
  return value == 1;
}

/// Shows or hides the help area and sets the save item's text.
void updateHelpArea(ZULICAfrComponent *help, bool showHelp) {
  help->SetVisibility(showHelp);
  const ZULICAfrComponent_var helpPanel(help);
  if (!helpPanel)
    return;
  if (HeldComponent item = lookUp(helpPanel.get(), "SaveItem1")) {
    const ZULUnicodeString text(
        ZULPLMMngtSaveOptions::IsActive(ZULPLMNewImmersiveSaveForKQOption, 0)
            ? ZULPLMLabelSaveNewKQKey
            : ZULPLMLabelSaveKey);
    if (const ZULICAfrFormItemBehaviors_var behaviors{item.get()})
      behaviors->SetText(text, ZULMathPoint2Df(30.0f, 16.0f));
  }
}

/// Refreshes the immersive view held in the panel's second part.
void refreshImmersiveView(ZULICAfrComponent *panel) {
  const HeldComponent second = lookUp(panel, "FormSavePanel_2");
  if (!second)
    return;
  if (const ZULICAfrComponent_var secondPanel{second.get()})
    if (const HeldComponent view = lookUp(secondPanel.get(), "MyHUXImmersiveView_SavePanel"))
      if (const ZULICAfrComponent_var viewComponent{view.get()})
        viewComponent->Refresh();
}

/// Shows or hides the panel's toolbar and help area as the user chose,
/// labels the save item and refreshes the immersive view. Each missing piece
/// ends only the branch that needs it.
void updateImmersivePanel(ZULICAfrComponent *immersive) {
  const HeldComponent formPanel = lookUp(immersive, "FormSavePanel");
  if (!formPanel)
    return;
  bool showToolbar = true, showHelp = true;
  if (ZULSysPreferenceRepository *repository =
          ZULSysPreferenceRepository::GetPreferenceRepository(ZULPLMDashboardRepository)) {
    showToolbar = shownByPreference(repository, ZULPLMDisplayToolbarKey);
    showHelp = shownByPreference(repository, ZULPLMDisplayHelpKey);
  }
  if (const HeldComponent toolbar = lookUp(immersive, "SaveToolBar"))
    toolbar->SetVisibility(showToolbar);
  if (const ZULICAfrComponent_var panel{formPanel.get()}) {
    if (const HeldComponent help = lookUp(panel.get(), "FormSavePanel_1"))
      updateHelpArea(help.get(), showHelp);
    refreshImmersiveView(panel.get());
  }
}

} // namespace

void ZULPLMListFrm::RefreshVisu(unsigned char mode, unsigned char customize) {
  ClearList();
  if (customize != 0)
    CustomizeRefreshVisu();
  const int fillMode = mode;
  FillMultiListCells(fillMode);
  if (_ViewModel) {
    _ViewModel->Update();
    return;
  }
  if (_ImmersiveComponent)
    updateImmersivePanel(_ImmersiveComponent);
}

void ZULPLMListFrm::OnRefreshVisu(ZULCommand *, ZULNotification *, void *) {
  ClearList();
  CustomizeRefreshVisu();
  const int refill = 0;
  FillMultiListCells(refill);
  for (int b = 0; b < AvailabilityButtonCount; ++b)
    if (_CommandButtons[b])
      _CommandButtons[b]->SetSensitivity(ZULDlgSensitivityOff);
  if (_ViewModel)
    _ViewModel->Update();
}

void ZULPLMListFrm::SetImmersiveComponent(ZULICAfrComponent *component) {
  if (component)
    component->AddRef();
  ZULRelease(_ImmersiveComponent);
  _ImmersiveComponent = component;
}
