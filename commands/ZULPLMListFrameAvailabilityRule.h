#pragma once
/// \file
/// The availability rule for one selected object, as a function of the
/// answers to a few questions about it: which command entries the object
/// makes available. The frame answers the questions from the object and its
/// own hooks; a test answers them from a table. The rule asks them in this
/// order, and only those its answers so far call for.

#include "ZULPLMListFrameCommandFlags.h"

#include <concepts>

/// What the availability rule asks about one selected object.
template <class Q>
concept ZULPLMAvailabilityQuestions = requires(Q q) {
  /// Either may open the exclusion gate: the object says it is excludable,
  /// or the save command answers exactly 1.
  { q.IsExcludable() } -> std::convertible_to<bool>;
  { q.CanBeExcluded() } -> std::convertible_to<int>;
  /// Exclusion capability bits: 1 excludable, 2 restorable.
  { q.ExclusionCapability() } -> std::convertible_to<int>;
  /// 0 in scope, 1 exclusion root, 2 carried by one.
  { q.ExclusionStatus() } -> std::convertible_to<int>;
  /// 1 zoomed into, 0 not, anything else: not zoomable.
  { q.Zoomed() } -> std::convertible_to<int>;
  { q.HasAggregatedChildren() } -> std::convertible_to<bool>;
  { q.IsDeleted() } -> std::convertible_to<bool>;
  /// The fill's mark: 1 or more for an aggregated child shown in its
  /// parent's zoom.
  { q.AggregationMark() } -> std::convertible_to<int>;
  { q.CanBeReframedOn() } -> std::convertible_to<int>;
  { q.CanBeCentered() } -> std::convertible_to<int>;
  { q.CanSelectSimilar() } -> std::convertible_to<int>;
};

/// Sets, in `availability` (21 entries), the entries the object of `q`
/// makes available; never clears one. The exclusion capability is not asked
/// again once both exclude and restore are available: it walks the
/// object's children.
template <ZULPLMAvailabilityQuestions Q>
void ZULPLMApplyAvailabilityRule(Q &q, unsigned char *availability) {
  const bool qualifies = q.IsExcludable() || q.CanBeExcluded() == 1;
  if (qualifies && !(availability[ZULPLMEntryExclude] && availability[ZULPLMEntryRestore])) {
    const int capability = q.ExclusionCapability();
    if (capability & 1)
      availability[ZULPLMEntryExclude] = 1;
    if (capability & 2)
      availability[ZULPLMEntryRestore] = 1;
  }

  const int exclusion = q.ExclusionStatus();
  if (exclusion == 1)
    availability[ZULPLMEntryExclusionImpacts] = 1;
  else if (exclusion == 2)
    availability[ZULPLMEntryExclusionRoots] = 1;

  // The zoom rule.
  const int zoomed = q.Zoomed();
  if (zoomed == 1) {
    availability[ZULPLMEntryZoomOut] = 1;
  } else if (q.HasAggregatedChildren()) {
    if (zoomed == 0)
      availability[ZULPLMEntryZoomIn] = 1;
  } else if (!q.IsDeleted() && q.AggregationMark() >= 1) {
    // An aggregated child shown in its parent's zoom: zooming out leaves
    // it.
    availability[ZULPLMEntryZoomOut] = 1;
  }

  if (q.CanBeReframedOn() == 1)
    availability[ZULPLMEntryReframeOn] = 1;
  if (q.CanBeCentered() == 1)
    availability[ZULPLMEntryCenterGraph] = 1;
  if (q.CanSelectSimilar() == 1)
    availability[ZULPLMEntrySelectSimilar] = 1;
}
