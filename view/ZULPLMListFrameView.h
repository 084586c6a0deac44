#pragma once
/// \file
/// The frame's list view: tells which column lies under the mouse and shows
/// per-cell tooltips (the status sentence over "Severity", the whole comment
/// over "Comment", the general tooltip elsewhere). Only cells of row nodes
/// count: the header, the empty area and the placeholder row give nothing.

#include "ZULListView.h"

class ZULPLMListFrameViewNode;

class ZULPLMListFrameView : public ZULListView {
public:
  /// `catalogName`: catalog of the status sentences ("ZULPLMListFrm" when
  /// null or empty).
  ZULPLMListFrameView(ZULCommand *parent, ZULString name, int style, const char *catalogName);
  ~ZULPLMListFrameView() override;

  ZULUnicodeString GetTooltipText() override;

  /// Identifier of the column whose node cell is under the mouse, or empty.
  ZULString GetColumnUnderMouse();
  /// Scrolls the 1-based row into sight.
  void ShowRow(int row);

  const ZULString &GetCatalogName() const { return _CatalogName; }

private:
  /// The node and column under the mouse; null when no node cell is there.
  ZULPLMListFrameViewNode *_NodeUnderMouse(ZULString &column);
  ZULString _CatalogName;
};
