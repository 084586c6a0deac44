#pragma once
/// \file
/// A frame: a widget that groups other widgets in a grid.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZULDlgFrame : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgFrame(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgFrame() override;
  const char *GetResourceFilename(int level = 0) const override;
};
