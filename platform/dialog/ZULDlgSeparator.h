#pragma once
/// \file
/// A separator: a line between groups of widgets; it has nothing to answer.

#include "ZULDialog.h"

class ZULDlgSeparator : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgSeparator(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgSeparator() override;
};
