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

/// Whether the objects `entries` designate come in the list's order (an
/// object designated twice in a row included); entries that designate
/// nothing may stand anywhere.
bool inListOrder(const std::vector<int> &entries, const ZULPLMListFrameSelectionRecord &record) {
  int last = 0;
  for (int entry : entries)
    if (const int index = record.ObjectOf(entry)) {
      if (index < last)
        return false;
      last = index;
    }
  return true;
}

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
  // The request's order: the current roots first, then the selected
  // objects, which in mode 1 are kept aside while roots may still come.
  struct Append : ExclusionRequestSink {
    ZULListPtrZULIPLMListFrameObject &Objects;
    const bool KeepAside;
    std::vector<ZULIPLMListFrameObject *> Selected;
    Append(ZULListPtrZULIPLMListFrameObject &objects, bool keepAside)
        : Objects(objects), KeepAside(keepAside) {}
    void Take(ZULIPLMListFrameObject *object, bool currentRoot) override {
      if (currentRoot || !KeepAside)
        Objects.Append(object);
      else
        Selected.push_back(object);
    }
  } append(objects, mode == 1);
  RetrieveSelectedExcluded(mode, append);
  objects.Reserve(objects.Size() + static_cast<int>(append.Selected.size()));
  for (ZULIPLMListFrameObject *object : append.Selected)
    objects.Append(object);
}

void ZULPLMListFrm::RetrieveSelectedExcluded(int mode, ExclusionRequestSink &sink) {
  if (!_Liste)
    return;
  const ZULPLMListFrameSelectionRecord record(_RowObjects, _Liste->Size());
  const std::vector<int> &entries = _SelectedRows.Items();
  // Every mode asks the hooks about every selected object, even one that
  // appends nothing: a derived frame may count on seeing those calls.
  const auto judge = [&](ZULIPLMListFrameObject *object) {
    if (!object->IsExclusionEligible())
      return;
    const int capability = IsObjectExcludableOrRestorable(object);
    if (mode == 1 ? (capability & 1) != 0 : mode == 0 && capability > 0)
      sink.Take(object, false);
  };
  // Every object of a big scope is asked, each in memory no cache holds:
  // a later one is asked for while this one answers.
  const std::vector<ZULIPLMListFrameObject *> &all = _Liste->Items();
  constexpr size_t Ahead = 24;
  if (mode == 1 && !entries.empty() && inListOrder(entries, record)) {
    // A record that runs down the list (a select-all before any sort) is
    // walked beside the roots, each object asked about once while it is at
    // hand.
    size_t e = 0;
    for (size_t k = 0; k < all.size(); ++k) {
      if (k + Ahead < all.size() && all[k + Ahead])
        ZULPLMListFrameSelectionWalk::PrefetchObject(all[k + Ahead]);
      ZULIPLMListFrameObject *object = all[k];
      if (object && exclusionStatus(object) == 1)
        sink.Take(object, true);
      const int index = static_cast<int>(k + 1);
      for (; e < entries.size(); ++e) {
        const int designated = record.ObjectOf(entries[e]);
        if (designated > index)
          break;
        if (designated == index && object)
          judge(object);
      }
    }
    return;
  }
  if (mode == 1) {
    for (size_t k = 0; k < all.size(); ++k) {
      if (k + Ahead < all.size() && all[k + Ahead])
        ZULPrefetch(all[k + Ahead]);
      if (ZULIPLMListFrameObject *object = all[k]; object && exclusionStatus(object) == 1)
        sink.Take(object, true);
    }
  }
  // Each entry costs one look-up in the row table, whatever the scope's size.
  ZULPLMListFrameSelectionWalk::ForEachObject(entries, record, *_Liste, judge);
}
