#pragma once
/// \file
/// A separator line between groups of widgets.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZULDlgSeparator : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgSeparator(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgSeparator() override;
};
