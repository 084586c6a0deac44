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

#include <unordered_set>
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
  void _Select(ZULBaseUnknown *item);
  void _Deselect(const std::unordered_set<ZULBaseUnknown *> &items);

  std::vector<ZULBaseUnknown_var> _Items;
  /// The tiles shown, as a set: a selection only ever holds shown tiles.
  std::unordered_set<ZULBaseUnknown *> _Shown;
  ZULListValZULString _ColumnIds;
  ZULListValZULUnicodeString _ColumnTitles;
  ZULListValZULString _ExtraColumnIds;
  int _TileMode = 0;
  /// Selected tiles in selection order, and the same as a set.
  std::vector<ZULBaseUnknown_var> _Selection;
  std::unordered_set<ZULBaseUnknown *> _Selected;
  int _SetItemsCount = 0;
  int _SetColumnsCount = 0;
  int _SetTileModeCount = 0;
  int _SetSelectionCount = 0;
  int _ClearSelectionCount = 0;
  int _LastSelectionMode = 0;
  int _LastSelectionFlag = 0;
};
