/*
 * Turns a mouse position into a node cell and answers from that cell. The tooltip and the column
 * query share one hit test, so they agree on what counts as a cell. The hit test empties the
 * column whenever it finds no node.
 */
#include "ZULPLMListFrameView.h"

#include "ZULPLMListFrameViewNode.h"
#include "ZULPLMListFrameVocabulary.h"

ZULPLMListFrameView::ZULPLMListFrameView(ZULCommand *parent, ZULString name, int style,
                                         const char *catalogName)
    : ZULListView(parent, name, style), _CatalogName(catalogName) {}

ZULPLMListFrameView::~ZULPLMListFrameView() = default;

ZULPLMListFrameViewNode *ZULPLMListFrameView::_NodeUnderMouse(ZULString &column) {
  float x = 0, y = 0;
  GetMousePosition(x, y);
  ZULBaseUnknown_var item;
  int area = 0, zone = 0, outside = 0;
  column = ZULString();
  ZULPLMListFrameViewNode *node = nullptr;
  // Only a result, area and outside flag that are all 0 count as a cell; the zone is not looked
  // at.
  if (AnalysePosition(x, y, item, column, area, zone, outside) == 0 && area == 0 && outside == 0)
    node = ZULPLMListFrameViewNode::FromItem(item.get());
  if (!node)
    column = ZULString();
  // The node stays alive through the model's reference while we read it.
  return node;
}

ZULUnicodeString ZULPLMListFrameView::GetTooltipText() {
  ZULString column;
  ZULPLMListFrameViewNode *node = _NodeUnderMouse(column);
  if (!node)
    return {};
  // An empty catalog name falls back to the default here, at each request.
  if (column == ZULPLMColumnSeverity)
    return node->GetModificationTooltip(_CatalogName.empty() ? ZULString(ZULPLMListFrmCatalog)
                                                             : _CatalogName);
  if (column == ZULPLMColumnComment)
    return node->GetComment();
  return node->GetTooltip();
}

ZULString ZULPLMListFrameView::GetColumnUnderMouse() {
  ZULString column;
  return _NodeUnderMouse(column) ? column : ZULString();
}

// Callers count rows from 1 and ShowCell gets them from 0: row 1 goes on as 0.
void ZULPLMListFrameView::ShowRow(int row) { ShowCell(1, row - 1); }
