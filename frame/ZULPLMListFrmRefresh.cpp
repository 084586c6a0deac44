// Refilling the list after the save scope changed, and keeping the
// immersive save panel around it up to date.

#include "ZULPLMListFrm.h"

#include "ZULDlgPushButton.h"
#include "ZULICAfrComponent.h"
#include "ZULICAfrFormItemBehaviors.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULSysPreferenceRepository.h"

namespace {

// Buttons 0 to 18 follow the command availability; greyed after a refill
// until the next selection recomputes it.
constexpr int AvailabilityButtonCount = 19;

/// Queries `component` for the interface I; null when it refuses.
template <class I> I *queryInterface(ZULBaseUnknown *component) {
  void *out = nullptr;
  if (!component || component->QueryInterface(I::IID(), &out) != S_OK)
    return nullptr;
  return static_cast<I *>(out);
}

/// Looks `name` up in `parent`; null when it is not there.
ZULICAfrComponent *lookUp(ZULICAfrComponent *parent, const char *name) {
  ZULICAfrComponent *found = nullptr;
  if (!parent || parent->GetSubComponent(found, ZULString(name)) < 0) {
    ZULRelease(found);
    return nullptr;
  }
  return found;
}

/// Whether a "SaveDashBoard" preference shows its part: 1 or no value does.
bool shownByPreference(ZULSysPreferenceRepository *repository, const char *key) {
  int value = 1;
  repository->ReadPreference(key, &value, 1);
  return value == 1;
}

/// Shows or hides the help area and sets the save item's text.
void updateHelpArea(ZULICAfrComponent *help, bool showHelp) {
  help->SetVisibility(showHelp);
  ZULICAfrComponent *helpPanel = queryInterface<ZULICAfrComponent>(help);
  if (!helpPanel)
    return;
  if (ZULICAfrComponent *item = lookUp(helpPanel, "SaveItem1")) {
    const ZULUnicodeString text(
        ZULPLMMngtSaveOptions::IsActive("PLM_NewImmersiveSaveForKQ", 0) ? "LabelSave1"
                                                                         : "LabelSave");
    if (ZULICAfrFormItemBehaviors *behaviors = queryInterface<ZULICAfrFormItemBehaviors>(item)) {
      behaviors->SetText(text, ZULMathPoint2Df(30.0f, 16.0f));
      behaviors->Release();
    }
    item->Release();
  }
  helpPanel->Release();
}

/// Refreshes the immersive view held in the panel's second part.
void refreshImmersiveView(ZULICAfrComponent *panel) {
  ZULICAfrComponent *second = lookUp(panel, "FormSavePanel_2");
  if (!second)
    return;
  if (ZULICAfrComponent *secondPanel = queryInterface<ZULICAfrComponent>(second)) {
    if (ZULICAfrComponent *view = lookUp(secondPanel, "MyHUXImmersiveView_SavePanel")) {
      if (ZULICAfrComponent *viewComponent = queryInterface<ZULICAfrComponent>(view)) {
        viewComponent->Refresh();
        viewComponent->Release();
      }
      view->Release();
    }
    secondPanel->Release();
  }
  second->Release();
}

/// Shows or hides the panel's toolbar and help area as the user chose,
/// labels the save item and refreshes the immersive view. Each missing piece
/// ends only the branch that needs it.
void updateImmersivePanel(ZULICAfrComponent *immersive) {
  ZULICAfrComponent *formPanel = lookUp(immersive, "FormSavePanel");
  if (!formPanel)
    return;
  bool showToolbar = true, showHelp = true;
  if (ZULSysPreferenceRepository *repository =
          ZULSysPreferenceRepository::GetPreferenceRepository("SaveDashBoard")) {
    showToolbar = shownByPreference(repository, "DisplayToolbar");
    showHelp = shownByPreference(repository, "DisplayHelp");
  }
  if (ZULICAfrComponent *toolbar = lookUp(immersive, "SaveToolBar")) {
    toolbar->SetVisibility(showToolbar);
    toolbar->Release();
  }
  if (ZULICAfrComponent *panel = queryInterface<ZULICAfrComponent>(formPanel)) {
    if (ZULICAfrComponent *help = lookUp(panel, "FormSavePanel_1")) {
      updateHelpArea(help, showHelp);
      help->Release();
    }
    refreshImmersiveView(panel);
    panel->Release();
  }
  formPanel->Release();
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
