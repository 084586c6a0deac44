// Which objects may be excluded from the save scope or restored to it, the
// default action of a double click on the modification cell, and the objects
// of an exclusion request. The frame only decides; the save command's hooks
// change the scope.

#include "ZULPLMListFrm.h"

#include "ZULPLMListFrameExclusionRule.h"
#include "ZULPLMListFrameSelectionRecord.h"
#include "ZULPLMListFrameSelectionWalk.h"
#include "ZULPrefetch.h"
#include "ZULSystemServices.h"

namespace {

/// Whether "PLM_NoExcludeOnPublication" was set when the first object was
/// judged: the answer holds for the rest of the process. A function-local
/// static is initialised exactly once, even if frames were ever judged from
/// two threads.
bool noExcludeOnPublication() {
  static const bool set = ZULGetEnv("PLM_NoExcludeOnPublication") != nullptr;
  return set;
}

int exclusionStatus(ZULIPLMListFrameObject *object) { return object->GetExclusionStatus(0, 0); }

} // namespace

int ZULPLMListFrm::IsObjectExcludableOrRestorable(ZULIPLMListFrameObject *object) {
  const bool onPublication = noExcludeOnPublication();
  struct Hooks {
    ZULPLMListFrm &Frame;
    int Zoomed(ZULIPLMListFrameObject *o) { return Frame.IsObjectZoomed(o); }
    int CanBeExcluded(ZULIPLMListFrameObject *o) { return Frame.CanBeExcluded(o); }
  } hooks{*this};
  return ZULPLMExclusionCapability(object, hooks, onPublication);
}

void ZULPLMListFrm::OnExclude2() {
  if (!_Liste || _SelectedRows.Size() == 0)
    return;
  // Only a first entry that is a row acts: an object without a row is not
  // what the user double-clicked.
  const ZULPLMListFrameSelectionRecord record(_RowObjects, _Liste->Size());
  const int first = _SelectedRows[1];
  ZULIPLMListFrameObject *object = record.HasRow(first) ? record.ObjectIn(*_Liste, first) : nullptr;
  if (!object)
    return;
  if (object->IsSavedAsNew()) {
    SaveAsNewObjectList_Step2(1, 1);
    return;
  }
  if (object->IsSavedAsNewBranch()) {
    SaveAsNewObjectList_Step2(2, 1);
    return;
  }
  if (object->IsNewVersion()) {
    OnVersionIntentB(0);
    return;
  }
  // A blocked object is neither excludable nor restorable: a double click
  // must not do what the commands refuse.
  if (!object->IsExcludable() || object->IsExclusionBlocked())
    return;
  switch (exclusionStatus(object)) {
  case 0: {
    if (object->GetModificationStatus(0) != 0 || object->IsNew(0)) {
      OnExclude(nullptr, nullptr, nullptr);
      return;
    }
    const int capability = IsObjectExcludableOrRestorable(object);
    if (capability & 1)
      OnExclude(nullptr, nullptr, nullptr);
    else if (capability & 2)
      OnRestore(nullptr, nullptr, nullptr);
    return;
  }
  case 1:
    OnRestore(nullptr, nullptr, nullptr);
    return;
  case 2:
    OnExclude(nullptr, nullptr, nullptr);
    return;
  default:
    return;
  }
}

void ZULPLMListFrm::RetrieveSelectedExcluded(ZULListPtrZULIPLMListFrameObject &objects, int mode) {
  if (!_Liste)
    return;
  if (mode == 1) {
    // Every object of a big scope is asked, each in memory no cache holds:
    // a later one is asked for while this one answers.
    const std::vector<ZULIPLMListFrameObject *> &all = _Liste->Items();
    constexpr size_t Ahead = 24;
    for (size_t k = 0; k < all.size(); ++k) {
      if (k + Ahead < all.size() && all[k + Ahead])
        ZULPrefetch(all[k + Ahead]);
      if (ZULIPLMListFrameObject *object = all[k]; object && exclusionStatus(object) == 1)
        objects.Append(object);
    }
  }
  // Every mode asks the hooks about every selected object, even one that
  // appends nothing: a derived frame may count on seeing those calls.
  // Each entry costs one look-up in the row table, whatever the scope's size.
  const ZULPLMListFrameSelectionRecord record(_RowObjects, _Liste->Size());
  ZULPLMListFrameSelectionWalk::ForEachObject(
      _SelectedRows.Items(), record, *_Liste, [&](ZULIPLMListFrameObject *object) {
        if (!object->IsExclusionEligible())
          return;
        const int capability = IsObjectExcludableOrRestorable(object);
        const bool wanted = mode == 1 ? (capability & 1) != 0 : mode == 0 && capability > 0;
        if (wanted)
          objects.Append(object);
      });
}
