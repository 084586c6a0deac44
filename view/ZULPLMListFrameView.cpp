#include "ZULPLMListFrameView.h"

#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrameViewNode.h"

ZULPLMListFrameView::ZULPLMListFrameView(ZULCommand *parent, ZULString name, int style,
                                         const char *catalogName)
    : ZULListView(parent, name, style), _CatalogName(catalogName) {}

ZULPLMListFrameView::~ZULPLMListFrameView() { _CatalogName = ZULString(); }

ZULPLMListFrameViewNode *ZULPLMListFrameView::_NodeUnderMouse(ZULString &column) {
  float x = 0, y = 0;
  GetMousePosition(x, y);
  ZULBaseUnknown_var item;
  int area = 0, zone = 0, outside = 0;
  column = ZULString();
  if (AnalysePosition(x, y, item, column, area, zone, outside) != 0 || !item || area != 0 ||
      outside != 0 || !item->IsAKindOf(ZULPLMListFrameViewNode::ClassName())) {
    column = ZULString();
    return nullptr;
  }
  // The node stays alive through the model's reference while we read it.
  return static_cast<ZULPLMListFrameViewNode *>(item.get());
}

ZULUnicodeString ZULPLMListFrameView::GetTooltipText() {
  ZULString column;
  ZULPLMListFrameViewNode *node = _NodeUnderMouse(column);
  if (!node)
    return {};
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

void ZULPLMListFrameView::ShowRow(int row) { ShowCell(1, row - 1); }
