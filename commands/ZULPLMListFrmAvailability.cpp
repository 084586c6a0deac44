// Which commands the selection allows, and how that reaches the toolbar
// buttons, the immersive toolbar's command headers and the menu items.

#include "ZULPLMListFrm.h"

#include "ZULCmdStarter.h"
#include "ZULCommandHeader.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushButton.h"
#include "ZULICAfrComponent.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameAvailabilityRule.h"
#include "ZULPLMListFrameCommandTable.h"
#include "ZULPLMListFrameRowTable.h"
#include "ZULPLMListFrameSelectionWalk.h"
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

void prefetchEntry(const ZULRawCollint &list, int i) {
  if (i >= 1 && i <= list.Size())
    __builtin_prefetch(&list.Items()[static_cast<size_t>(i - 1)]);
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
  // The zoom state is found through the identifier table; the fill noted
  // each row object's index in it, and when those notes no longer hold the
  // walk asks for each object's table slot ahead too.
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
  // The rule's questions, answered from the object and the frame's hooks.
  struct Questions {
    ZULPLMListFrm &Frame;
    ZULIPLMListFrameObject *const O;
    const int K;
    bool IsExcludable() const { return O->IsExcludable() != 0; }
    int CanBeExcluded() const { return Frame.CanBeExcluded(O); }
    int ExclusionCapability() const { return Frame.IsObjectExcludableOrRestorable(O); }
    int ExclusionStatus() const { return O->GetExclusionStatus(0, 0); }
    int Zoomed() const { return Frame.IsObjectZoomed(O); }
    bool HasAggregatedChildren() const { return O->HasAggregatedChildren() != 0; }
    bool IsDeleted() const { return O->IsDeleted(0) != 0; }
    int AggregationMark() const { return Frame._AggregationMarks[K]; }
    int CanBeReframedOn() const { return Frame.CanBeReframedOn(O); }
    int CanBeCentered() const { return Frame.CanBeCentered(O); }
    int CanSelectSimilar() const { return Frame.CanSelectSimilar(O); }
  };
  // One pass over the selection, each entry answered from its row: the cost
  // follows the selection, whatever the size of the scope.
  ZULPLMListFrameSelectionWalk::ForEachRowObject(
      _SelectedRows.Items(), _RowObjects, *_Liste, lookingUp ? _HashTable : nullptr,
      [&](ZULIPLMListFrameObject *object, int k) {
        _HintObject = object;
        _HintIndex = k;
        Questions questions{*this, object, k};
        ZULPLMApplyAvailabilityRule(questions, availability);
      },
      [&](int k) {
        // What the zoom rule reads per object index, out of order after a
        // sort: its noted table index, its zoom state (at that index, which
        // the table index mostly equals) and its aggregation mark.
        _Rows->PrefetchTableIndex(k);
        prefetchEntry(_ZoomStates, k);
        prefetchEntry(_AggregationMarks, k);
      });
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
