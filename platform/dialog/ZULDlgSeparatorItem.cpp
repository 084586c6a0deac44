/*
 * Gives the menu separator its meta class and passes construction on to ZULDialog, adding no
 * behaviour.
 */
#include "ZULDlgSeparatorItem.h"

ZUL_IMPLEMENT_CLASS(ZULDlgSeparatorItem, ZULDialog, "ZULNull", "Dialog")

ZULDlgSeparatorItem::ZULDlgSeparatorItem(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgSeparatorItem::~ZULDlgSeparatorItem() = default;
