/*
 * Derives the menu's items from the widget's children at each call, so no separate list has to be
 * kept in step.
 */
#include "ZULDlgContextualMenu.h"

ZUL_IMPLEMENT_CLASS(ZULDlgContextualMenu, ZULDialog, "ZULNull", "Dialog")

ZULDlgContextualMenu::ZULDlgContextualMenu(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgContextualMenu::~ZULDlgContextualMenu() = default;

std::vector<ZULDialog *> ZULDlgContextualMenu::GetItems() const {
  std::vector<ZULDialog *> items;
  for (ZULCommand *child : GetChildren())
    if (auto *item = dynamic_cast<ZULDialog *>(child))
      items.push_back(item);
  return items;
}

ZULDialog *ZULDlgContextualMenu::FindItem(const ZULString &name) const {
  // The loop runs to the end on purpose: with duplicate names, a later item replaces an earlier
  // match.
  ZULDialog *found = nullptr;
  for (ZULDialog *item : GetItems())
    if (item->GetName() == name)
      found = item;
  return found;
}
