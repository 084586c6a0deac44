#pragma once
/// \file
/// Finds the tile that shows an object among the tiles a tile view handed
/// out: the first tile, not null, whose GetObject is the object's component,
/// as the frame's selection defines it. Internal to the frame.
///
/// The fill notes on each tile it makes the identifier table's index of the
/// tile's object; while those notes hold, the tiles are indexed by them in
/// one pass and an object is found from its index, checked against the
/// tile's component. Any other question (no note, an object the index does
/// not lead to, a table that maps two components to one index) goes to an
/// index by component, made once on first need, which answers as a walk
/// from the first tile would.
///
/// What may be relied on: the answers are those of that walk, whatever the
/// notes say; the tiles list must outlive the index and stay as it is.

#include "ZULBaseUnknown_var.h"
#include "ZULComponentLists.h"
#include "ZULPointerHashMap.h"

#include <cstddef>
#include <memory>
#include <vector>

class ZULIPLMListFrameObject;
class ZULPLMIDHashTable;

class ZULPLMListFrameTileIndex {
public:
  /// Indexes `tiles`. `fill` names the fill whose notes may be trusted (0:
  /// none); `objects` is the number of object indexes; `table` the
  /// identifier table the notes are of (may be null).
  ZULPLMListFrameTileIndex(const ZULListValZULBaseUnknown_var &tiles, unsigned long fill,
                           int objects, ZULPLMIDHashTable *table);
  ~ZULPLMListFrameTileIndex();
  ZULPLMListFrameTileIndex(const ZULPLMListFrameTileIndex &) = delete;
  ZULPLMListFrameTileIndex &operator=(const ZULPLMListFrameTileIndex &) = delete;

  /// The tile of `object`, null for a null object or one without a tile.
  /// `index` is the object's index when the caller knows it (0 otherwise):
  /// the tile is then found without a probe of the table.
  ZULBaseUnknown_var Find(ZULIPLMListFrameObject *object, int index = 0) const;
  /// Asks for what Find(`object`, `index`) reads of the index and of the
  /// tile it leads to, the object having been asked for some steps before.
  void Prefetch(ZULIPLMListFrameObject *object, int index = 0) const;

  /// Gives back the references of a list of many tiles, the last first,
  /// each asked for some steps ahead: a list's own end would wait on every
  /// tile, and the tiles a view handed out last are the likeliest still to
  /// be in a cache.
  static void GiveBack(ZULListValZULBaseUnknown_var &tiles);
  /// The same for two lists at once, place by place: a list of chosen tiles
  /// mostly holds the view's tiles in the view's order, so that each tile
  /// is given back twice while it is at hand.
  static void GiveBack(ZULListValZULBaseUnknown_var &chosen, ZULListValZULBaseUnknown_var &tiles);

  /// How far ahead a pass over many tiles asks for the next one: each lies
  /// apart from the others, beyond every cache.
  static constexpr size_t TilesAhead = 32;

private:
  /// The tile at 1-based place `place`, when it shows `component`.
  ZULBaseUnknown *_TileShowing(int place, const ZULBaseUnknown *component) const;
  const ZULBaseUnknown_var *_FindByComponent(const ZULBaseUnknown *component) const;

  const ZULListValZULBaseUnknown_var &_Tiles;
  ZULPLMIDHashTable *_Table;
  /// By object index, the 1-based place of the first tile noted with it (0:
  /// none); empty when the notes cannot be trusted.
  std::vector<int> _PlaceOfIndex;
  /// By component, the place of the first tile showing it; made on first
  /// need.
  mutable std::unique_ptr<ZULPointerHashMap> _ByComponent;
};
