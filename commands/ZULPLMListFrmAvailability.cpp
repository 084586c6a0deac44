// Which commands the selection allows, and how that reaches the toolbar
// buttons, the immersive toolbar's command headers and the menu items.

#include "ZULPLMListFrm.h"

#include "ZULCmdStarter.h"
#include "ZULCommandHeader.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushButton.h"
#include "ZULICAfrComponent.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameCommandTable.h"
#include "ZULSystemServices.h"

#include <memory>
#include <vector>

namespace {

/// Entries 0 to 18 have a toolbar button slot of the same index.
constexpr int ButtonEntryCount = 19;

struct Releaser {
  void operator()(ZULBaseUnknown *component) const { component->Release(); }
};
using HeldComponent = std::unique_ptr<ZULICAfrComponent, Releaser>;

HeldComponent lookUp(ZULICAfrComponent *parent, const char *name) {
  ZULICAfrComponent *found = nullptr;
  if (parent->GetSubComponent(found, ZULString(name)) < 0) {
    ZULRelease(found);
    return nullptr;
  }
  return HeldComponent(found);
}

bool isSet(const char *variable) { return ZULGetEnv(variable) != nullptr; }

void setSensitive(ZULDialog *widget, unsigned char available) {
  widget->SetSensitivity(available ? ZULDlgSensitivityOn : ZULDlgSensitivityOff);
}

} // namespace

void ZULPLMListFrm::ComputeCommandAvailability(unsigned char *availability) {
  if (!availability)
    return;
  for (int i = 0; i < AvailabilityCount; ++i)
    availability[i] = 0;
  if (_SelectedRows.Size() == 0 || !_Liste)
    return;
  const int rows = _RowObjects.Size();
  const int objects = _Liste->Size();
  const std::vector<int> &selected = _SelectedRows.Items();
  auto objectOf = [&](size_t entry) -> ZULIPLMListFrameObject * {
    const int s = selected[entry];
    if (s < 1 || s > rows)
      return nullptr;
    const int k = _RowObjects[s];
    return k < 1 || k > objects ? nullptr : (*_Liste)[k];
  };
  // Each selected object is read from memory no cache holds: a later
  // entry's object is asked for while this one is answered. The zoom state
  // is found through the identifier table; the fill noted each row object's
  // index in it, and when those notes no longer hold a nearer entry's table
  // slot is asked for too.
  constexpr size_t ObjectAhead = 16, SlotAhead = 8;
  const bool lookingUp = _ZoomEnabled && _HashTable && !_TableNotesHold();
  // The hooks below are told which object index they are asked about; the
  // caller's own hint comes back when this pass ends.
  struct HintScope {
    ZULPLMListFrm &Frame;
    ZULIPLMListFrameObject *const Object;
    const int Index;
    ~HintScope() {
      Frame._HintObject = Object;
      Frame._HintIndex = Index;
    }
  } restore{*this, _HintObject, _HintIndex};
  // One pass over the selection, each entry answered from its row: the cost
  // follows the selection, whatever the size of the scope.
  for (size_t entry = 0; entry < selected.size(); ++entry) {
    if (entry + ObjectAhead < selected.size())
      if (ZULIPLMListFrameObject *later = objectOf(entry + ObjectAhead))
        __builtin_prefetch(later);
    if (lookingUp && entry + SlotAhead < selected.size())
      if (ZULIPLMListFrameObject *later = objectOf(entry + SlotAhead))
        _HashTable->Prefetch(later->GetComponent());
    ZULIPLMListFrameObject *o = objectOf(entry);
    if (!o)
      continue;
    const int k = _RowObjects[selected[entry]];
    _HintObject = o;
    _HintIndex = k;

    const bool qualifies = o->IsExcludable() || CanBeExcluded(o) == 1;
    if (qualifies && !(availability[ZULPLMEntryExclude] && availability[ZULPLMEntryRestore])) {
      const int capability = IsObjectExcludableOrRestorable(o);
      if (capability & 1)
        availability[ZULPLMEntryExclude] = 1;
      if (capability & 2)
        availability[ZULPLMEntryRestore] = 1;
    }

    const int exclusion = o->GetExclusionStatus(0, 0);
    if (exclusion == 1)
      availability[ZULPLMEntryExclusionImpacts] = 1;
    else if (exclusion == 2)
      availability[ZULPLMEntryExclusionRoots] = 1;

    const int zoomed = IsObjectZoomed(o);
    if (zoomed == 1) {
      availability[ZULPLMEntryZoomOut] = 1;
    } else if (o->HasAggregatedChildren()) {
      if (zoomed == 0)
        availability[ZULPLMEntryZoomIn] = 1;
    } else if (!o->IsDeleted(0) && _AggregationMarks[k] >= 1) {
      // An aggregated child shown in its parent's zoom: zooming out leaves
      // it.
      availability[ZULPLMEntryZoomOut] = 1;
    }

    if (CanBeReframedOn(o) == 1)
      availability[ZULPLMEntryReframeOn] = 1;
    if (CanBeCentered(o) == 1)
      availability[ZULPLMEntryCenterGraph] = 1;
    if (CanSelectSimilar(o) == 1)
      availability[ZULPLMEntrySelectSimilar] = 1;
  }
}

void ZULPLMListFrm::UpdateCommandAndContextualMenuAvailability(int mode) {
  unsigned char availability[AvailabilityCount];
  ComputeCommandAvailability(availability);
  if (mode != 2)
    _UpdateCommandAvailability(availability);
  if (mode != 1)
    _UpdateContextualMenu(availability);
}

void ZULPLMListFrm::_UpdateCommandAvailability(unsigned char *availability) {
  if (!_ImmersiveComponent) {
    for (int i = 0; i < ButtonEntryCount; ++i)
      if (_CommandButtons[i])
        setSensitive(_CommandButtons[i], availability[i]);
    return;
  }
  const HeldComponent found = lookUp(_ImmersiveComponent, "SaveToolBar");
  if (!found)
    return;
  const ZULICAfrComponent_var toolbar{found.get()};
  if (!toolbar)
    return;
  for (const ZULPLMListFrameCommand &command : ZULPLMListFrameCommandTable::Rows()) {
    if (!command.HeaderName)
      continue;
    const HeldComponent part = lookUp(toolbar.get(), command.HeaderName);
    if (!part)
      continue;
    auto *starter = dynamic_cast<ZULCmdStarter *>(part->GetImplementation());
    ZULCommandHeader *header = starter ? starter->GetHeader(0) : nullptr;
    if (!header)
      continue;
    if (availability[command.Entry])
      header->BecomeAvailable();
    else
      header->BecomeUnavailable();
  }
}

void ZULPLMListFrm::_UpdateContextualMenu(unsigned char *availability) {
  ZULDlgContextualMenu *menu = GetContextualMenu();
  if (!menu)
    return;
  ZULDialog *items[AvailabilityCount] = {};
  for (ZULDialog *item : menu->GetItems())
    for (int i = 0; i < AvailabilityCount; ++i)
      if (const ZULPLMListFrameCommand *command = ZULPLMListFrameCommandTable::OfEntry(i))
        if (command->ItemName && item->GetName() == command->ItemName)
          items[i] = item;
  for (int i = 0; i < AvailabilityCount; ++i)
    if (items[i])
      setSensitive(items[i], availability[i]);
}

unsigned char ZULPLMListFrm::isNewMajorVersionAvailable() {
  const bool asked = isSet("PLM_MajorVersionForDA") ||
                     isSet("PLM_PropagateSaveAsNewMajorVersion") ||
                     isSet("PLM_PropagateSaveAsNewMinorAndMajorVersion");
  // Levels in this range withhold new major versions unless asked for.
  const bool withheld = _Level >= 11300 && _Level < 14070;
  return asked || !withheld ? 1 : 0;
}

unsigned char ZULPLMListFrm::isNewMinorVersionAvailable() {
  if (isSet("PropagateNoSaveAsNewMinorVersion") || isSet("PLM_PropagateNoSaveAsNewMinorVersion"))
    return 0;
  if (isSet("PLM_PropagateSaveAsNewMajorVersion") &&
      !isSet("PLM_PropagateSaveAsNewMinorAndMajorVersion"))
    return 0;
  return _Level < 11300 ? 0 : 1;
}
