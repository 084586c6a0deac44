#pragma once
/// \file
/// Defaults for every ZULIHUXBaseUI operation, so that an item class derives
/// from this adapter and overrides only what it shows. Any class whose meta
/// class descends from ZULAdapterHUXBaseUI answers ZULIHUXBaseUI through the
/// adapter's TIE, which calls these virtuals; a class registered under
/// another base registers a TIE of its own.
///
/// Defaults: empty label, icon, tooltip and thumbnail, style 0, labels not
/// editable, no contextual menu, all with S_OK; SetLabel, OnDoubleClick and
/// GetBackgroundColor answer E_FAIL (nothing edited, nothing handled, no
/// colour of its own).
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULIHUXBaseUI.h"

class ZULAdapterHUXBaseUI : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  ZULAdapterHUXBaseUI() = default;
  ~ZULAdapterHUXBaseUI() override;

  virtual long GetLabel(const ZULString &column, ZULUnicodeString &text);
  virtual long GetIcon(const ZULString &column, ZULUnicodeString &icon);
  virtual long GetStyle(const ZULString &column, unsigned long &style);
  virtual long GetTooltip(ZULUnicodeString &text);
  virtual long IsLabelEditable(const ZULString &column, int &editable);
  virtual long SetLabel(const ZULString &column, const ZULUnicodeString &text);
  virtual long GetThumbnail(ZULUnicodeString &image);
  virtual long GetContextualMenu(ZULListValZULString &commands);
  virtual long OnDoubleClick();
  virtual long GetBackgroundColor(unsigned long &rgb);
};
