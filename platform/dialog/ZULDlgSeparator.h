#pragma once
/// \file
/// A separator line between groups of widgets.

#include "ZULDialog.h"

class ZULDlgSeparator : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgSeparator(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgSeparator() override;
};
