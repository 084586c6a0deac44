/*
 * Adds nothing to a plain widget but its own resource name.
 */
#include "ZULDlgFrame.h"

ZUL_IMPLEMENT_CLASS(ZULDlgFrame, ZULDialog, "ZULNull", "Dialog")

ZULDlgFrame::ZULDlgFrame(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgFrame::~ZULDlgFrame() = default;

const char *ZULDlgFrame::GetResourceFilename(int level) const {
  // Each class takes one level off before asking its base.
  return level <= 0 ? "ZULDlgFrame" : ZULDialog::GetResourceFilename(level - 1);
}
