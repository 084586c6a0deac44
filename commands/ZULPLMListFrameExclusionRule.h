#pragma once
/// \file
/// The exclusion rule: whether an object may be excluded from the save
/// scope (capability bit 1) or restored to it (bit 2), from what it answers
/// about itself and its children and from two questions to the save
/// command. A function of those answers, testable without a frame; the
/// frame's IsObjectExcludableOrRestorable is this rule.

#include "ZULIPLMListFrameObject.h"
#include "ZULPLMListFrameVocabulary.h"

#include <concepts>

/// What the exclusion rule asks the save command about an object.
template <class H>
concept ZULPLMExclusionHooks = requires(H h, ZULIPLMListFrameObject *object) {
  /// 1 when the object is zoomed into.
  { h.Zoomed(object) } -> std::convertible_to<int>;
  /// 1 when the save command lets the object's restricted children count.
  { h.CanBeExcluded(object) } -> std::convertible_to<int>;
};

namespace ZULPLMExclusionRuleDetail {
/// An intent already decides what becomes of the object when it is saved;
/// excluding or restoring it would contradict that.
inline bool HasSaveIntent(ZULIPLMListFrameObject *object) {
  return object->IsSavedAsNew() || object->IsSavedAsNewBranch() || object->IsNewVersion();
}
} // namespace ZULPLMExclusionRuleDetail

/// The capability bits of `object` (0 for null). `noExcludeOnPublication`:
/// an object zoomed into, without a change of its own, is then neither.
template <ZULPLMExclusionHooks H>
int ZULPLMExclusionCapability(ZULIPLMListFrameObject *object, H &hooks,
                              bool noExcludeOnPublication) {
  using ZULPLMExclusionRuleDetail::HasSaveIntent;
  if (!object)
    return 0;
  if (HasSaveIntent(object) || object->IsExclusionBlocked())
    return 0;
  // Only a modification of the object itself (1) counts here; other values
  // tell of changes below it, which its children answer for.
  const bool ownChange =
      object->IsNew(0) || object->GetModificationStatus(0) == 1 || object->IsDeleted(0);
  const int status = object->GetExclusionStatus(0, 0);
  if (ownChange)
    return status == 1 ? 2 : 1;
  if (status == 1)
    return 2;
  if (noExcludeOnPublication && hooks.Zoomed(object) == 1)
    return 0;

  const ZULListPtrZULIPLMListFrameObject *children = object->GetChildren();
  if (!children)
    return 0;
  int capability = 0;
  for (ZULIPLMListFrameObject *child : children->Items()) {
    if (!child)
      continue;
    const bool childChange =
        child->IsNew(0) || child->GetModificationStatus(0) != 0 || child->IsDeleted(0);
    if (childChange && (!child->IsRestrictedChild() || hooks.CanBeExcluded(object) == 1)) {
      capability |= child->GetExclusionStatus(0, 0) == 1 ? 2 : 1;
      continue;
    }
    // An instance that will be saved as new or as a new version leaves its
    // parent something to leave out.
    if (HasSaveIntent(child) && child->GetType() == ZULPLMProductInstance)
      capability |= 1;
  }
  return capability;
}
