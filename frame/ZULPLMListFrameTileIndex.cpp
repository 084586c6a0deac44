#include "ZULPLMListFrameTileIndex.h"

#include "PLMMngtListFrameObjectServices.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMUIListObject.h"
#include "ZULPrefetch.h"

#include <algorithm>

namespace {

ZULPointerHashMap::Key keyOf(const void *p) { return reinterpret_cast<ZULPointerHashMap::Key>(p); }

/// The tile behind an item, decided as the sort and the dump decide it: a
/// tile the view holds through its interface object is still a tile.
const ZULPLMUIListObject *tileOf(const ZULBaseUnknown_var &item) {
  return ZULPLMUIListObject::FromItem(item.get());
}

} // namespace

ZULPLMListFrameTileIndex::ZULPLMListFrameTileIndex(const ZULListValZULBaseUnknown_var &tiles,
                                                   unsigned long fill, int objects,
                                                   ZULPLMIDHashTable *table)
    : _Tiles(tiles), _Table(table) {
  if (fill == 0 || objects <= 0)
    return;
  const std::vector<ZULBaseUnknown_var> &items = tiles.Items();
  std::vector<int> places(static_cast<size_t>(objects) + 1, 0);
  // A tile view has just taken a reference on every tile, the last ones
  // last: they are still at hand when the pass starts from them. Walking
  // backwards, the first tile noted with an index is the one written last.
  for (size_t k = items.size(); k-- > 0;) {
    if (k >= TilesAhead)
      if (const ZULBaseUnknown *earlier = items[k - TilesAhead].get())
        ZULPLMUIListObject::PrefetchHead(earlier);
    const ZULPLMUIListObject *tile = tileOf(items[k]);
    if (!tile)
      continue;
    int noted = 0;
    // A tile that fill did not make could show any component under any
    // index: only the walk answers for such a list.
    if (!tile->NotedTableIndex(fill, noted))
      return;
    if (noted >= 1 && noted <= objects)
      places[static_cast<size_t>(noted)] = static_cast<int>(k) + 1;
  }
  _PlaceOfIndex.swap(places);
}

ZULPLMListFrameTileIndex::~ZULPLMListFrameTileIndex() = default;

ZULBaseUnknown *ZULPLMListFrameTileIndex::_TileShowing(int place,
                                                       const ZULBaseUnknown *component) const {
  if (place <= 0)
    return nullptr;
  const ZULBaseUnknown_var &item = _Tiles.Items()[static_cast<size_t>(place - 1)];
  const ZULPLMUIListObject *tile = tileOf(item);
  return tile && tile->GetObject() == component ? item.get() : nullptr;
}

ZULBaseUnknown_var ZULPLMListFrameTileIndex::Find(ZULIPLMListFrameObject *object,
                                                  int index) const {
  if (!object)
    return {};
  ZULBaseUnknown *component = object->GetComponent();
  const int objects = static_cast<int>(_PlaceOfIndex.size()) - 1;
  if (objects > 0 && component) {
    // Every tile showing this component was noted with the table's index
    // of it, j: a tile noted with `index` that shows it proves j is
    // `index`, so no earlier tile shows it. Without such a tile, j is asked
    // of the table; no tile noted with j means no tile shows the component.
    if (index >= 1 && index <= objects)
      if (ZULBaseUnknown *tile = _TileShowing(_PlaceOfIndex[static_cast<size_t>(index)], component))
        return ZULBaseUnknown_var(tile);
    const int j = PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(component, _Table);
    if (j >= 1 && j <= objects) {
      const int place = _PlaceOfIndex[static_cast<size_t>(j)];
      if (place == 0)
        return {};
      if (ZULBaseUnknown *tile = _TileShowing(place, component))
        return ZULBaseUnknown_var(tile);
      // The tile first noted with j shows another component, which the
      // table also maps to j: only the walk tells which tile comes first.
    }
  }
  const ZULBaseUnknown_var *tile = _FindByComponent(component);
  return tile ? *tile : ZULBaseUnknown_var();
}

void ZULPLMListFrameTileIndex::Prefetch(ZULIPLMListFrameObject *object, int index) const {
  const int objects = static_cast<int>(_PlaceOfIndex.size()) - 1;
  if (index >= 1 && index <= objects) {
    if (const int place = _PlaceOfIndex[static_cast<size_t>(index)])
      if (const ZULBaseUnknown *tile = _Tiles.Items()[static_cast<size_t>(place - 1)].get())
        ZULPLMUIListObject::PrefetchHead(tile);
  } else if (object && _ByComponent) {
    _ByComponent->Prefetch(keyOf(object->GetComponent()));
  }
}

const ZULBaseUnknown_var *
ZULPLMListFrameTileIndex::_FindByComponent(const ZULBaseUnknown *component) const {
  const std::vector<ZULBaseUnknown_var> &items = _Tiles.Items();
  if (!_ByComponent) {
    _ByComponent = std::make_unique<ZULPointerHashMap>();
    _ByComponent->Reserve(items.size());
    // A tile and its slot in the index each lie beyond every cache in a
    // big list: both are asked for some tiles ahead.
    constexpr size_t SlotAhead = TilesAhead / 4;
    for (size_t k = 0; k < items.size(); ++k) {
      if (k + TilesAhead < items.size())
        if (const ZULBaseUnknown *later = items[k + TilesAhead].get())
          ZULPLMUIListObject::PrefetchHead(later);
      if (k + SlotAhead < items.size())
        if (const ZULPLMUIListObject *later = tileOf(items[k + SlotAhead]))
          _ByComponent->Prefetch(keyOf(later->GetObject()));
      if (const ZULPLMUIListObject *tile = tileOf(items[k]))
        _ByComponent->InsertIfAbsent(keyOf(tile->GetObject()),
                                     static_cast<ZULPointerHashMap::Value>(k));
    }
  }
  const ZULPointerHashMap::Value *place = _ByComponent->Find(keyOf(component));
  return place ? &items[static_cast<size_t>(*place)] : nullptr;
}

void ZULPLMListFrameTileIndex::GiveBack(ZULListValZULBaseUnknown_var &tiles) {
  ZULListValZULBaseUnknown_var none;
  GiveBack(tiles, none);
}

void ZULPLMListFrameTileIndex::GiveBack(ZULListValZULBaseUnknown_var &chosen,
                                        ZULListValZULBaseUnknown_var &tiles) {
  std::vector<ZULBaseUnknown_var> &a = chosen.Items();
  std::vector<ZULBaseUnknown_var> &b = tiles.Items();
  for (size_t k = std::max(a.size(), b.size()); k-- > 0;) {
    if (k >= TilesAhead) {
      const size_t earlier = k - TilesAhead;
      const ZULBaseUnknown *first = earlier < a.size() ? a[earlier].get() : nullptr;
      const ZULBaseUnknown *second = earlier < b.size() ? b[earlier].get() : nullptr;
      if (first)
        ZULPrefetch(first);
      if (second && second != first)
        ZULPrefetch(second);
    }
    if (k < a.size())
      a[k] = ZULBaseUnknown_var();
    if (k < b.size())
      b[k] = ZULBaseUnknown_var();
  }
  a.clear();
  b.clear();
}
