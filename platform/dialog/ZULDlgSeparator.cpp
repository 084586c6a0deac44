/*
 * Gives the separator its meta class and passes construction on to ZULDialog, adding no behaviour.
 */
#include "ZULDlgSeparator.h"

ZUL_IMPLEMENT_CLASS(ZULDlgSeparator, ZULDialog, "ZULNull", "Dialog")

ZULDlgSeparator::ZULDlgSeparator(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgSeparator::~ZULDlgSeparator() = default;
