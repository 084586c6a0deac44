#include "ZULGuiListWidget.h"

#include "ZULGuiListModel.h"
#include "ZULListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

/// Draws a cell selected when the headless view has its row selected.
class SelectionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Qt's current row is not the frame's business: only the selection shows.
    option->state &= ~QStyle::State_HasFocus;
    if (index.data(ZULGuiListModel::SelectedRole).toBool())
      option->state |= QStyle::State_Selected;
    else
      option->state &= ~QStyle::State_Selected;
  }
};

} // namespace

ZULGuiListWidget::ZULGuiListWidget(ZULGuiListModel *model, QWidget *parent)
    : QTreeView(parent), _Model(model) {
  setModel(model);
  setObjectName("PropagateTableView");
  // Every row has the same height: the view never measures the rows it
  // does not show, which keeps a list of a million rows light.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setAllColumnsShowFocus(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setMouseTracking(true);
  setItemDelegate(new SelectionDelegate(this));
  QHeaderView *head = header();
  head->setSectionsMovable(false);
  head->setSectionsClickable(true);
  head->setSortIndicatorShown(true);
  head->setStretchLastSection(false);
  connect(head, &QHeaderView::sectionClicked, this, &ZULGuiListWidget::_OnHeaderClicked);
  connect(head, &QHeaderView::sectionResized, this, &ZULGuiListWidget::_OnSectionResized);
  connect(model, &QAbstractItemModel::modelReset, this, &ZULGuiListWidget::SyncHeader);
  SyncHeader();
}

ZULListView *ZULGuiListWidget::_View() const { return _Model->View(); }

void ZULGuiListWidget::SyncHeader() {
  ZULListView *view = _View();
  if (!view)
    return;
  _SettingWidths = true;
  for (int c = 0; c < _Model->columnCount(); ++c) {
    const int width = view->GetColumnWidth(_Model->ColumnId(c)) * PixelsPerWidthUnit;
    if (width > 0 && header()->sectionSize(c) != width)
      header()->resizeSection(c, width);
  }
  _SettingWidths = false;
  const int sorted = _Model->ColumnOf(view->GetSortedColumn());
  if (sorted >= 0)
    header()->setSortIndicator(sorted, view->GetSortedOrder() == 1 ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder);
  else
    header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ZULGuiListWidget::_OnHeaderClicked(int section) {
  ZULListView *view = _View();
  const ZULString id = _Model->ColumnId(section);
  if (!view || id.Str().empty())
    return;
  view->ClickColumnHeader(id);
  SyncHeader();
  emit Changed();
}

void ZULGuiListWidget::_OnSectionResized(int section, int, int newSize) {
  ZULListView *view = _View();
  if (_SettingWidths || !view)
    return;
  const ZULString id = _Model->ColumnId(section);
  if (!id.Str().empty())
    view->ResizeColumn(id, std::max(1, (newSize + PixelsPerWidthUnit / 2) / PixelsPerWidthUnit));
}

void ZULGuiListWidget::_Click(int row, Qt::KeyboardModifiers modifiers) {
  ZULListView *view = _View();
  if (!view || row < 0 || row >= view->GetRowCount())
    return;
  if ((modifiers & Qt::ShiftModifier) && _Anchor >= 0 && _Anchor < view->GetRowCount()) {
    // A shift-click selects the rows from the anchor to here: a click on
    // the anchor, then control-clicks, as the headless view knows them.
    // With control the rows are added to what was selected.
    const bool add = (modifiers & Qt::ControlModifier) != 0;
    const int first = std::min(_Anchor, row), last = std::max(_Anchor, row);
    if (!add)
      view->SelectRow(_Anchor, false);
    for (int r = first; r <= last; ++r)
      if ((r != _Anchor || add) && !view->IsRowSelected(r))
        view->SelectRow(r, true);
  } else {
    view->SelectRow(row, (modifiers & Qt::ControlModifier) != 0);
    _Anchor = row;
  }
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::mousePressEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton || !index.isValid())
    return;
  if (ZULListView *view = _View())
    view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  _Click(index.row(), event->modifiers());
}

// Qt's drag selection and its own press handling are left out: a press is
// exactly one headless click.
void ZULGuiListWidget::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void ZULGuiListWidget::mouseMoveEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (ZULListView *view = _View(); view && index.isValid())
    view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  event->accept();
}

void ZULGuiListWidget::mouseDoubleClickEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  ZULListView *view = _View();
  if (event->button() != Qt::LeftButton || !index.isValid() || !view)
    return;
  // The first click of the double click selected the row already.
  view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  view->ActivateRow(index.row());
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::contextMenuEvent(QContextMenuEvent *event) {
  const QModelIndex index = indexAt(event->pos());
  ZULListView *view = _View();
  if (!index.isValid() || !view)
    return;
  view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  view->RightClickRow(index.row());
  _RightClickedRow = index.row();
  viewport()->update();
  emit Changed();
  emit MenuOpened(event->globalPos());
}

void ZULGuiListWidget::keyPressEvent(QKeyEvent *event) {
  ZULListView *view = _View();
  if (event->matches(QKeySequence::SelectAll) && view) {
    // ctrl+A: control-clicks on every row would call the frame once per
    // row; the window selects all through the frame, in one pass, and the
    // headless view follows.
    event->accept();
    emit SelectAllAsked();
    return;
  }
  QTreeView::keyPressEvent(event);
}
