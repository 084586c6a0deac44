#include "ZULDlgToolsOptionsFrame.h"

#include "ZULDlgFrame.h"

ZUL_IMPLEMENT_CLASS(ZULDlgToolsOptionsFrame, ZULDialog, "ZULNull", "Dialog")

ZULDlgToolsOptionsFrame::ZULDlgToolsOptionsFrame(ZULDialog *parent, const ZULString &name,
                                                 const ZULString &icon, int style)
    : ZULDialog(parent, name, style) {
  SetIconName(icon);
  _Options = new ZULDlgFrame(this, ZULString(name.Str() + "Options"));
}

// The inner frame is a child: the command tree gives it back.
ZULDlgToolsOptionsFrame::~ZULDlgToolsOptionsFrame() { _Options = nullptr; }
