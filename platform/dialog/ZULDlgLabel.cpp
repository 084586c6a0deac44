/*
 * A label is a plain widget and keeps the base resource name.
 */
#include "ZULDlgLabel.h"

ZUL_IMPLEMENT_CLASS(ZULDlgLabel, ZULDialog, "ZULNull", "Dialog")

ZULDlgLabel::ZULDlgLabel(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgLabel::~ZULDlgLabel() = default;
