#pragma once
/// \file
/// The sort engine: the two-level sort as an order of positions, for the
/// module's own use. The list model rebuilds its row index from the
/// positions without looking its rows up again;
/// ZULIPLMListFrameObjectServices::SortList is the same sort handing out the
/// items, and its comparison functions compare as the engine does.

#include "ZULComponentLists.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <vector>

class ZULPLMIDHashTable;
class ZULPLMListFrameViewModel;
struct ZULPLMListFrameSortRoom;

/// The 1-based positions in `items` of the sorted items, in display order:
/// every placed top-level row followed by its child rows, then every
/// non-null item the placement did not place, once each, in label order.
/// A tile may be placed under several parents and then appears once per
/// parent; a list row appears once. Null items are left out. Writes the
/// sort context exactly as SortList does. `room`, when given, is kept
/// from one sort to the next (ZULNewSortRoom), so that the sort's per-row
/// arrays are not made anew each time.
std::vector<int> ZULSortPositions(int mode, const ZULListValZULBaseUnknown_var &items,
                                  const ZULString &column, int order,
                                  const ZULListPtrZULIPLMListFrameObject &objects,
                                  ZULPLMIDHashTable *table, ZULPLMListFrameViewModel *model,
                                  ZULPLMListFrameSortRoom *room = nullptr);

/// An empty room for ZULSortPositions, freed by ZULPLMListFrameSortRoomDeleter.
ZULPLMListFrameSortRoom *ZULNewSortRoom();

/// The label that the current sort context compares for `item`: the tile's
/// own label in mode 1, the context model's label in mode 2; empty for a
/// null item, in any other mode, or without a model.
ZULUnicodeString ZULSortLabelOf(const ZULBaseUnknown_var &item);

/// The collating order of two sort labels: 0 when both are empty, else
/// ZULUnicodeString::SortCompare.
int ZULCompareSortLabels(const ZULUnicodeString &a, const ZULUnicodeString &b);
