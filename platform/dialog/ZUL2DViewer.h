#pragma once
/// \file
/// A 2D viewer widget. Views are placed in its display viewer (GetVizViewer).
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULDialog.h"

class ZUL2DViewer : public ZULDialog {
  ZUL_DECLARE_CLASS
public:
  ZUL2DViewer(ZULDialog *parent, const ZULString &name, int style, int width, int height,
              int options = 0);
  ~ZUL2DViewer() override;

  /// The display viewer: the command under which views are created.
  ZULCommand *GetVizViewer() const { return _VizViewer; }
  void SetBackgroundColor(float r, float g, float b, float a);
  void GetBackgroundColor(float &r, float &g, float &b, float &a) const;
  int GetWidth() const { return _Width; }
  int GetHeight() const { return _Height; }

private:
  ZULCommand *_VizViewer;
  int _Width, _Height;
  float _Color[4] = {0, 0, 0, 1};
};
