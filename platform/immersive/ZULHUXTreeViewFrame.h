#pragma once
/// \file
/// The headless tile view: keeps its tiles (one reference each), its columns,
/// its display mode and its selection, and reads every tile through
/// ZULIHUXBaseUI to tell what it shows. Tests and the text renderer read it;
/// a frame subscribes to it (AddCallback) for selection changes.
///
/// Only a user gesture (SelectItem, SelectItemRange) publishes
/// ZULHUXTreeViewFrameSelectionChangedEvent; selections set by program
/// (SetSelection, ClearSelection, SetItems dropping tiles) are silent, so a
/// frame that selects tiles itself is not called back for it.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULEventSubscriber.h"
#include "ZULIHUXTreeViewFrame.h"
#include "ZULPointerHashMap.h"

#include <vector>

/// Published by the tile view when the user changed its selection.
inline const char *const ZULHUXTreeViewFrameSelectionChangedEvent =
    "ZULHUXTreeViewFrameSelectionChanged";

class ZULHUXTreeViewFrame : public ZULEventSubscriber, public ZULIHUXTreeViewFrame {
  ZUL_DECLARE_CLASS
public:
  ZULHUXTreeViewFrame();
  ~ZULHUXTreeViewFrame() override;

  void SetItems(const ZULListValZULBaseUnknown_var &items) override;
  void SetColumns(const ZULListValZULString &ids, const ZULListValZULUnicodeString &titles,
                  const ZULListValZULString &extraIds) override;
  void GetColumns(ZULListValZULString &ids, ZULListValZULUnicodeString &titles,
                  ZULListValZULString &extraIds) const override;
  void SetTileMode(const int &mode) override;
  void GetItems(ZULListValZULBaseUnknown_var &out) const override;
  void ClearSelection() override;
  void SetSelection(const ZULListValZULBaseUnknown_var &items, int mode, const int &flag) override;
  void GetSelection(ZULListValZULBaseUnknown_var &out, int mode) const override;

  /// User gesture: a click on tile `i` (1-based) selects it alone; with
  /// `extend` (a control-click) it toggles the tile in the selection. Then
  /// publishes the selection-changed event. A position outside the tiles or
  /// a null tile changes nothing, publishes nothing and answers E_FAIL.
  long SelectItem(int i, bool extend = false);
  /// User gesture: a shift-click. The tiles from `anchor` to `i` (1-based,
  /// both included, in either order; clipped to the tiles there are) become
  /// the selection, or with `extend` (control and shift) are added to it, in
  /// the view's order; null tiles are passed over. One gesture: the
  /// selection-changed event is published once. With no tile of the range
  /// inside the view nothing changes, nothing is published and E_FAIL is
  /// answered.
  long SelectItemRange(int anchor, int i, bool extend = false);

  // Reading what the view shows. Positions are 1-based, like GetItems; a
  // position outside the tiles, a null tile or a tile without ZULIHUXBaseUI
  // reads as an empty text, an empty icon and style 0.
  int GetItemCount() const { return static_cast<int>(_Items.size()); }
  /// The tile at `i` (null outside the tiles).
  ZULBaseUnknown_var GetItem(int i) const;
  ZULUnicodeString GetTileLabel(int i, const ZULString &column) const;
  ZULUnicodeString GetTileIcon(int i, const ZULString &column) const;
  unsigned long GetTileStyle(int i, const ZULString &column) const;
  ZULUnicodeString GetTileTooltip(int i) const;
  bool IsItemSelected(int i) const;
  int GetTileMode() const { return _TileMode; }

  // What the view was told, for tests.
  int GetSetItemsCount() const { return _SetItemsCount; }
  int GetSetColumnsCount() const { return _SetColumnsCount; }
  int GetSetTileModeCount() const { return _SetTileModeCount; }
  int GetSetSelectionCount() const { return _SetSelectionCount; }
  int GetClearSelectionCount() const { return _ClearSelectionCount; }
  /// Mode and flag of the last SetSelection (0 before any).
  int GetLastSelectionMode() const { return _LastSelectionMode; }
  int GetLastSelectionFlag() const { return _LastSelectionFlag; }

private:
  /// 0-based place of a tile's first showing, or -1 when it is not shown.
  int _PlaceOf(const ZULBaseUnknown *item) const;
  /// Indexes every tile shown by the place of its first showing, and tells
  /// whether a tile is shown twice.
  void _MakePlaces() const;
  /// The place of the tile shown at `k`, answered without a look-up when no
  /// tile is shown twice.
  int _FirstPlaceAt(size_t k) const;
  void _SelectPlace(int place);
  /// Unmarks the given places and drops them from the selection, in one
  /// pass over it whatever their number.
  void _DeselectPlaces(const std::vector<int> &places);
  void _ForgetSelection();

  // The view holds a million tiles at a time: the tiles and their selection
  // are kept by place in flat arrays, so that showing and selecting them
  // allocates nothing per tile.
  std::vector<ZULBaseUnknown_var> _Items;
  /// Each tile shown, by the place of its first showing; made on the first
  /// look-up after SetItems, unless SetItems needed it to tell whether a
  /// tile is shown twice.
  mutable ZULPointerHashMap _Places;
  mutable bool _PlacesMade = false;
  mutable bool _ShownTwice = false;
  /// Selected places in selection order; a tile is selected by its first
  /// place only, so it is listed once.
  std::vector<int> _Selection;
  std::vector<unsigned char> _Marked;
  ZULListValZULString _ColumnIds;
  ZULListValZULUnicodeString _ColumnTitles;
  ZULListValZULString _ExtraColumnIds;
  int _TileMode = 0;
  int _SetItemsCount = 0;
  int _SetColumnsCount = 0;
  int _SetTileModeCount = 0;
  int _SetSelectionCount = 0;
  int _ClearSelectionCount = 0;
  int _LastSelectionMode = 0;
  int _LastSelectionFlag = 0;
};
