#pragma once
/// \file
/// A separator between the items of a menu.

#include "ZULDialog.h"

class ZULDlgSeparatorItem : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgSeparatorItem(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgSeparatorItem() override;
};
