#include "ZULDialog.h"

#include "ZUL2DViewer.h"
#include "ZULDlgFrame.h"

#include <algorithm>

ZUL_IMPLEMENT_CLASS(ZULDialog, ZULCommand, "ZULNull", "Dialog")
ZUL_IMPLEMENT_CLASS(ZULDlgFrame, ZULDialog, "ZULNull", "Dialog")
ZUL_IMPLEMENT_CLASS(ZUL2DViewer, ZULDialog, "ZULNull", "Dialog")

ZULDialog::ZULDialog(ZULDialog *parent, const ZULString &name, int style)
    : ZULCommand(parent, name), _Style(style) {}

ZULDialog::~ZULDialog() = default;

const char *ZULDialog::GetResourceFilename(int) const { return "ZULDialog"; }

void ZULDialog::SetGridConstraints(int row, int column, int rowSpan, int columnSpan,
                                   int attachment) {
  _Grid = ZULGridConstraints{row, column, rowSpan, columnSpan, attachment, true};
}

void ZULDialog::SetGridRowResizable(int row, int on) {
  _ResizableRows.erase(std::remove(_ResizableRows.begin(), _ResizableRows.end(), row),
                       _ResizableRows.end());
  if (on)
    _ResizableRows.push_back(row);
}

void ZULDialog::SetGridColumnResizable(int column, int on) {
  _ResizableColumns.erase(
      std::remove(_ResizableColumns.begin(), _ResizableColumns.end(), column),
      _ResizableColumns.end());
  if (on)
    _ResizableColumns.push_back(column);
}

bool ZULDialog::IsGridRowResizable(int row) const {
  return std::find(_ResizableRows.begin(), _ResizableRows.end(), row) != _ResizableRows.end();
}

bool ZULDialog::IsGridColumnResizable(int column) const {
  return std::find(_ResizableColumns.begin(), _ResizableColumns.end(), column) !=
         _ResizableColumns.end();
}

ZULDialog *ZULDialog::GetParentDialog() const { return dynamic_cast<ZULDialog *>(GetFather()); }

ZULDlgFrame::ZULDlgFrame(ZULDialog *parent, const ZULString &name, int style)
    : ZULDialog(parent, name, style) {}
ZULDlgFrame::~ZULDlgFrame() = default;

const char *ZULDlgFrame::GetResourceFilename(int level) const {
  return level <= 0 ? "ZULDlgFrame" : ZULDialog::GetResourceFilename(level - 1);
}

ZUL2DViewer::ZUL2DViewer(ZULDialog *parent, const ZULString &name, int style, int width,
                         int height, int)
    : ZULDialog(parent, name, style), _Width(width), _Height(height) {
  _VizViewer = new ZULCommand(this, ZULString("VizViewer"));
}
ZUL2DViewer::~ZUL2DViewer() = default;

void ZUL2DViewer::SetBackgroundColor(float r, float g, float b, float a) {
  _Color[0] = r;
  _Color[1] = g;
  _Color[2] = b;
  _Color[3] = a;
}

void ZUL2DViewer::GetBackgroundColor(float &r, float &g, float &b, float &a) const {
  r = _Color[0];
  g = _Color[1];
  b = _Color[2];
  a = _Color[3];
}
