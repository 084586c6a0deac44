#pragma once
/// \file
/// A contextual menu: a widget whose children are its items (push items and
/// separator items), in the order they were added.

#include "ZULDialog.h"

#include <vector>

class ZULDlgContextualMenu : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZULDlgContextualMenu(ZULDialog *parent, const ZULString &name, int style = 0);
  ~ZULDlgContextualMenu() override;
  /// The items, in menu order.
  std::vector<ZULDialog *> GetItems() const;
  /// The last item named `name`, or null.
  ZULDialog *FindItem(const ZULString &name) const;
};
