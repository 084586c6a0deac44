/*
 * Keeps a viewer's size and background colour as plain values and creates the command that views
 * hang under.
 */
#include "ZUL2DViewer.h"

ZUL_IMPLEMENT_CLASS(ZUL2DViewer, ZULDialog, "ZULNull", "Dialog")

ZUL2DViewer::ZUL2DViewer(ZULDialog *parent, const ZULString &name, int style, int width, int height,
                         int)
    : ZULDialog(parent, name, style), _Width(width), _Height(height) {
  // A plain command, not a dialog, so a title search coming from below passes over it to this
  // viewer.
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
