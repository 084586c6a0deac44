#pragma once
/// \file
/// The immersive tile view: shows a list of items (each answering
/// ZULIHUXBaseUI) as tiles, under a set of columns.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"
#include "ZULComponentLists.h"
#include "ZULLists.h"

/// Selection mode covering the items of every level of the view.
constexpr int ZULHUXSelectionAllLevels = 3;

class ZULIHUXTreeViewFrame {
public:
  virtual ~ZULIHUXTreeViewFrame() = default;

  /// Replaces the tiles by `items`, in that order.
  virtual void SetItems(const ZULListValZULBaseUnknown_var &items) = 0;
  /// Defines the columns: identifiers and titles in display order, and the
  /// extra column identifiers.
  virtual void SetColumns(const ZULListValZULString &ids, const ZULListValZULUnicodeString &titles,
                          const ZULListValZULString &extraIds) = 0;
  /// Reads back what SetColumns (or the user) last set.
  virtual void GetColumns(ZULListValZULString &ids, ZULListValZULUnicodeString &titles,
                          ZULListValZULString &extraIds) const = 0;
  /// Sets the display mode named by `mode`.
  virtual void SetTileMode(const int &mode) = 0;

  /// Fills `out` with every tile, in the view's order (null tiles included).
  virtual void GetItems(ZULListValZULBaseUnknown_var &out) const = 0;
  /// Deselects every tile.
  virtual void ClearSelection() = 0;
  /// Selects the given tiles (`flag` non-zero) or deselects them (`flag` 0)
  /// among those of `mode` (ZULHUXSelectionAllLevels). Null tiles and tiles
  /// the view does not show are passed over.
  virtual void SetSelection(const ZULListValZULBaseUnknown_var &items, int mode,
                            const int &flag) = 0;
  /// Fills `out` with the selected tiles of `mode`, in the order they were
  /// selected.
  virtual void GetSelection(ZULListValZULBaseUnknown_var &out, int mode) const = 0;
};
