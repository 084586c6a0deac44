#pragma once
/// \file
/// What the immersive tile view asks of each of its items. A class supplies
/// it through a TIE registered in the object modeler's dictionary; deriving
/// from ZULAdapterHUXBaseUI gives every operation a default.
///
/// Every operation answers a long result code; the out arguments are always
/// written, emptied first, whatever the result.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"
#include "ZULLists.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

/// Cell styles answered by GetStyle.
/// A cell shown as plain text under the tile's main label.
constexpr unsigned long ZULHUXStyleText = 4;
/// The tile's badge cell: its label drawn over its icon in the tile corner.
constexpr unsigned long ZULHUXStyleBadge = 40;

class ZULIHUXBaseUI : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIHUXBaseUI)
public:
  /// The text the item shows in `column`.
  virtual long GetLabel(const ZULString &column, ZULUnicodeString &text) = 0;
  /// The name of the icon the item shows in `column` (empty for none).
  virtual long GetIcon(const ZULString &column, ZULUnicodeString &icon) = 0;
  /// How the view draws the item's cell of `column` (ZULHUXStyle...).
  virtual long GetStyle(const ZULString &column, unsigned long &style) = 0;
  /// The text shown while the mouse rests on the item.
  virtual long GetTooltip(ZULUnicodeString &text) = 0;
  /// Whether the user may edit the label of `column` in place (editable 1).
  virtual long IsLabelEditable(const ZULString &column, int &editable) = 0;
  /// The text the user typed in `column`; E_FAIL when the item refuses it.
  virtual long SetLabel(const ZULString &column, const ZULUnicodeString &text) = 0;
  /// The image file shown as the tile's thumbnail (empty for none).
  virtual long GetThumbnail(ZULUnicodeString &image) = 0;
  /// The names of the commands of the item's contextual menu, in order.
  virtual long GetContextualMenu(ZULListValZULString &commands) = 0;
  /// The user double-clicked the item; E_FAIL leaves the view's own handling.
  virtual long OnDoubleClick() = 0;
  /// The tile's background as 0xRRGGBB; E_FAIL when the view's own applies.
  virtual long GetBackgroundColor(unsigned long &rgb) = 0;
};
using ZULIHUXBaseUI_var = ZULSmartPtr<ZULIHUXBaseUI>;
