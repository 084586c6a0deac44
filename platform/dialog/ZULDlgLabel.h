#pragma once
/// \file
/// A label: a text (its title) that the user reads and cannot act on.

#include "ZULDialog.h"

class ZULDlgLabel : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgLabel(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgLabel() override;
};
