#pragma once
/// \file
/// A contextual menu: a widget whose children are its items.

#include "ZULDialog.h"

class ZULDlgContextualMenu : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgContextualMenu(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgContextualMenu() override;
};
