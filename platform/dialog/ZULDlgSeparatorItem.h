#pragma once
/// \file
/// A separator between the items of a menu.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZULDlgSeparatorItem : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgSeparatorItem(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgSeparatorItem() override;
};
