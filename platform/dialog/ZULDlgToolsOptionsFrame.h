#pragma once
/// \file
/// A group of options: a titled frame with an icon, whose options live in
/// an inner frame (GetOptionsFrame) with a grid of its own.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZULDlgFrame;

class ZULDlgToolsOptionsFrame : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  /// The inner frame is created at once, named "<name>Options".
  ZULDlgToolsOptionsFrame(ZULDialog *parent, const ZULString &name, const ZULString &icon,
                          int style = 0);
  ~ZULDlgToolsOptionsFrame() override;
  /// Where the options are created; it belongs to this group.
  ZULDlgFrame *GetOptionsFrame() const { return _Options; }

private:
  ZULDlgFrame *_Options;
};
