/*
 * Implements the ordering, lookup and status services of the list frame. A sort gets 1-based
 * positions from ZULSortPositions and appends the items they name, while the two comparison
 * functions order a single pair by its labels. The status walk climbs from an occurrence through
 * its parents, turns each parent into a pair of list objects, and folds that pair into a running
 * status until a new instance, the top of the path or a loop stops it.
 */
#include "ZULIPLMListFrameObjectServices.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMNavOccurrence.h"
#include "ZULPLMListFrameSortOrder.h"

#include <cassert>
#include <unordered_set>
#include <vector>

int ZULIPLMListFrameObjectServices::_Mode = 0;
ZULPLMListFrameViewModel *ZULIPLMListFrameObjectServices::_Model = nullptr;
ZULString ZULIPLMListFrameObjectServices::_ColumnName;

int ZULIPLMListFrameObjectServices::CompareAscending(ZULBaseUnknown_var *a, ZULBaseUnknown_var *b) {
  // Both the pointer and the handle it points to are tested, because the labels are read from the
  // dereferenced handle.
  if (!a || !b || !*a || !*b)
    return 0;
  return ZULCompareSortLabels(ZULSortLabelOf(*a), ZULSortLabelOf(*b));
}

int ZULIPLMListFrameObjectServices::CompareDescending(ZULBaseUnknown_var *a,
                                                      ZULBaseUnknown_var *b) {
  // Negation leaves 0 as 0, so ties and null items compare as equal in both directions.
  return -CompareAscending(a, b);
}

void ZULIPLMListFrameObjectServices::SortList(int mode, const ZULListValZULBaseUnknown_var &items,
                                              ZULString column, int order,
                                              ZULListPtrZULIPLMListFrameObject objects,
                                              ZULPLMIDHashTable *table,
                                              ZULListValZULBaseUnknown_var &sorted,
                                              ZULPLMListFrameViewModel *model) {
  const std::vector<int> positions =
      ZULSortPositions(mode, items, column, order, objects, table, model);
  // `sorted` may already hold items, and the new ones go after them: 3 present and 5 positions
  // reserve 8.
  sorted.Reserve(sorted.Size() + static_cast<int>(positions.size()));
  for (int position : positions) {
    assert(position >= 1 && position <= items.Size() && "a sorted position names an input item");
    sorted.Append(items[position]);
  }
}

int ZULIPLMListFrameObjectServices::RetrieveIndexObjectInListe(
    ZULBaseUnknown *object, ZULListPtrZULIPLMListFrameObject list) {
  if (!object)
    return 0;
  // Entries are matched by address against the implementation, so `object` may be passed through
  // another of its interfaces.
  ZULBaseUnknown *key = object->GetImpl(0);
  // Null entries never match but still count: in a list of null then the wanted object, the answer
  // is 2.
  const std::vector<ZULIPLMListFrameObject *> &entries = list.Items();
  for (size_t k = 0; k < entries.size(); ++k)
    if (entries[k] && entries[k]->GetComponent() == key)
      return static_cast<int>(k + 1);
  return 0;
}

namespace {

// The save-scope objects standing for one level of the occurrence path.
struct Level {
  ZULIPLMListFrameObject *Reference = nullptr;
  ZULIPLMListFrameObject *Instance = nullptr;
};

Level LevelOf(ZULIPLMNavOccurrence *occurrence, const ZULListPtrZULIPLMListFrameObject &objects,
              ZULPLMIDHashTable *table) {
  Level level;
  ZULBaseUnknown *reference = nullptr;
  ZULBaseUnknown *instance = nullptr;
  PLMMngtListFrameObjectServices::GetReferenceInstance(occurrence->GetImpl(0), objects, reference,
                                                       instance);
  if (reference)
    level.Reference =
        PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(reference, objects, table);
  if (instance)
    level.Instance =
        PLMMngtListFrameObjectServices::RetrieveObjectInHashTable(instance, objects, table);
  // The reference and instance serve only as lookup keys, so they are released once both lookups
  // are done.
  ZULRelease(reference);
  ZULRelease(instance);
  return level;
}

// Folds one level of the path into the status `s`. A new instance ends the
// walk (`goOn` cleared); otherwise modifications of the instance and of the
// reference raise the status, an excluded one to 4, one in scope to 2.
void FoldLevel(const Level &level, int aspect, int &s, bool &goOn) {
  ZULIPLMListFrameObject *const r = level.Reference;
  ZULIPLMListFrameObject *const i = level.Instance;
  const auto isNew = [aspect](ZULIPLMListFrameObject *x) { return x->IsNew(aspect) != 0; };
  const auto modified = [](ZULIPLMListFrameObject *x, int a) {
    return x->GetModificationStatus(a) != 0;
  };
  const auto excluded = [](ZULIPLMListFrameObject *x, unsigned char b) {
    return x->GetExclusionStatus(0, b) != 0;
  };

  // The tests of a level, in the order they apply; each either ends the
  // level or hands over to a later one.
  enum class Next { ReferenceState, ExcludedInstance, ReferenceVersion, LastTest, Aspect0 };
  Next next = Next::ReferenceState;

  if (i) {
    if (isNew(i)) {
      s = excluded(i, 0) ? 3 : 1;
      goOn = false;
    } else if (modified(i, 0)) {
      // An earlier 2 is kept even when this instance is excluded; a 4 drops to 2 when the instance
      // is in scope.
      if (!excluded(i, 0) || s == 2) {
        s = 2;
        return;
      }
      s = 4;
      next = Next::ExcludedInstance;
    }
  }

  if (next == Next::ReferenceState) {
    if (s != 0) {
      // A new instance has just set 1 or 3 and leaves here, as does a 2 from a lower level. Only 4
      // stays open to the reference's tests.
      if (s != 4)
        return;
      next = Next::ExcludedInstance;
    } else {
      // Reached only while the status is still 0. This exclusion counts for every aspect, whereas
      // a modification in scope is looked at further down, for aspect 0 only.
      if (r && modified(r, 0) && excluded(r, 0)) {
        s = 4;
        return;
      }
      if (aspect != 5) {
        next = Next::Aspect0;
      } else {
        if (!r)
          return;
        if (excluded(r, 1)) {
          s = 4;
          return;
        }
        next = Next::ReferenceVersion;
      }
    }
  }

  if (next == Next::ExcludedInstance) {
    if (aspect != 5)
      next = Next::Aspect0;
    else
      next = r ? Next::ReferenceVersion : Next::LastTest;
  }

  // Both routes to this test have checked that `r` is not null.
  if (next == Next::ReferenceVersion) {
    if (modified(r, 10)) {
      s = 2;
      return;
    }
    next = Next::LastTest;
  }

  if (next == Next::LastTest && s != 0 && s != 4)
    return;

  // The status is 0 or 4 here. With aspect 0, an excluded modified instance gives 4, and a
  // modified reference in scope then lowers it to 2.
  if (aspect == 0 && r && modified(r, 0))
    s = excluded(r, 0) ? 4 : 2;
}

} // namespace

long ZULIPLMListFrameObjectServices::GetStatusFromRoot(ZULBaseUnknown *root,
                                                       ZULListPtrZULIPLMListFrameObject objects,
                                                       ZULPLMIDHashTable *table, int aspect,
                                                       int &status) {
  // Set before the interface check, so a caller that gets E_FAIL reads 0.
  status = 0;
  void *out = nullptr;
  if (!root || root->QueryInterface(ZULIPLMNavOccurrence::IID(), &out) != S_OK || !out)
    return E_FAIL;

  // Every occurrence of the path is held until the end: an address seen on
  // the path then cannot come back as another occurrence, so a repeated
  // implementation means the parents loop.
  std::vector<ZULIPLMNavOccurrence *> path{static_cast<ZULIPLMNavOccurrence *>(out)};
  // The implementation's address identifies an occurrence, with the interface pointer standing in
  // when there is none.
  const auto identity = [](ZULIPLMNavOccurrence *o) -> const void * {
    ZULBaseUnknown *impl = o->GetImpl(0);
    return impl ? static_cast<const void *>(impl) : static_cast<const void *>(o);
  };
  std::unordered_set<const void *> visited{identity(path.back())};

  int s = 0;
  bool goOn = true;
  while (goOn) {
    ZULIPLMNavOccurrence *parent = nullptr;
    const long result = path.back()->GetParent(parent);
    if (result != S_OK || !parent) {
      ZULRelease(parent);
      break;
    }
    // Stored before the loop check, so that the release at the end also covers a parent that
    // closes a loop.
    path.push_back(parent);
    // A loop is not an error: the walk stops without folding the repeated parent, and the status
    // found so far is returned with S_OK.
    if (!visited.insert(identity(parent)).second)
      break;
    // Only parents are folded, never `root` itself. For example, a first parent may give 4 and a
    // second, with a new instance in scope, replaces it with 1 and ends the walk.
    FoldLevel(LevelOf(parent, objects, table), aspect, s, goOn);
  }

  if (s != 0)
    status = s;
  for (ZULIPLMNavOccurrence *occurrence : path)
    occurrence->Release();
  return S_OK;
}
