#pragma once
/// \file
/// A label: a text (its title) that the user reads and cannot act on.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZULDlgLabel : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgLabel(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgLabel() override;
};
