#pragma once
/// \file
/// A contextual menu: a widget whose children are its items (push items and
/// separator items), in the order they were added.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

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
