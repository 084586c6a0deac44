#include "ZULGuiListWidget.h"

#include "ZULGuiListModel.h"
#include "ZULListView.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

/// Draws a cell selected when the headless view has its row selected, and
/// the focus on the current row only while the list has the focus.
class SelectionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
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
  // The branch area before the first column holds the zoom expanders.
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // The focus rectangle spans the current row.
  setAllColumnsShowFocus(true);
  // Qt's selection model is kept as a mirror of the headless selection;
  // selectionCommand keeps Qt from changing it on its own.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setItemDelegate(new SelectionDelegate(this));
  QHeaderView *head = header();
  head->setSectionsMovable(false);
  head->setSectionsClickable(true);
  head->setSortIndicatorShown(true);
  head->setStretchLastSection(true);
  // The header asks its selection model, at each paint, whether every row
  // of each column is selected: a million rows a column once all is
  // selected. It gets one of its own, always empty, as it shows no
  // selection anyway.
  head->setHighlightSections(false);
  head->setSelectionModel(new QItemSelectionModel(model, head));
  connect(head, &QHeaderView::sectionClicked, this, &ZULGuiListWidget::_OnHeaderClicked);
  connect(head, &QHeaderView::sectionResized, this, &ZULGuiListWidget::_OnSectionResized);
  connect(model, &QAbstractItemModel::modelReset, this, &ZULGuiListWidget::SyncHeader);
  // A refill rebuilds every row (an emptied model first, then the new
  // rows), and Qt forgets its current row with them. The user's place is
  // objects, not row numbers: the current row, the anchor and the top row
  // are remembered by the objects they show, and found again once the new
  // rows are there. The headless rows are gone before the reset is told,
  // so the objects are noted as the rows change hands.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    _Resetting = true;
    if (const QModelIndex top = indexAt(QPoint(1, 1)); top.isValid())
      _TopBeforeReset = top.row();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
      return;
    _CurrentBeforeReset = current.row();
    _CurrentColumnBeforeReset = current.column();
  });
  connect(model, &QAbstractItemModel::modelReset, this, &ZULGuiListWidget::_Recall);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (!_Resetting && current.isValid())
              _CurrentObject = _Model->ObjectOfRow(current.row());
          });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!_Resetting)
      _TopObject = _Model->ObjectOfRow(indexAt(QPoint(1, 1)).row());
  });
  // A sort moves the current row, which Qt keeps; the user's place in the
  // list is that row, so it is brought into view wherever it went.
  connect(model, &QAbstractItemModel::layoutChanged, this,
          [this](const QList<QPersistentModelIndex> &, QAbstractItemModel::LayoutChangeHint hint) {
            if (hint != QAbstractItemModel::VerticalSortHint)
              return;
            // Qt moves its current row with its object; the anchor follows
            // its own.
            if (const int anchor = _Model->RowOfObject(_AnchorObject); anchor >= 0)
              _Anchor = anchor;
            if (const int top = _Model->RowOfObject(_TopObject); _SortAfterRefill && top >= 0)
              _PlaceTop(top);
            else if (currentIndex().isValid())
              scrollTo(currentIndex());
            _TopObject = _Model->ObjectOfRow(indexAt(QPoint(1, 1)).row());
          });
  SyncHeader();
}

ZULListView *ZULGuiListWidget::_View() const { return _Model->View(); }

void ZULGuiListWidget::_SetAnchor(int row) {
  _Anchor = row;
  _AnchorObject = _Model->ObjectOfRow(row);
}

void ZULGuiListWidget::_Recall() {
  SyncHeader();
  const int rows = _Model->rowCount();
  // The emptied model of a refill: the new rows are still to come.
  if (rows == 0)
    return;
  // An object that lost its row leaves its place to the row now there, as
  // Qt's lists do when a row goes.
  auto find = [&](int object, int before) {
    const int row = _Model->RowOfObject(object);
    return row >= 0 && row < rows ? row : std::min(before, rows - 1);
  };
  if (_Anchor >= 0)
    _SetAnchor(find(_AnchorObject, _Anchor));
  if (_CurrentBeforeReset >= 0) {
    const int row = find(_CurrentObject, _CurrentBeforeReset);
    const int column = std::min(_CurrentColumnBeforeReset, _Model->columnCount() - 1);
    selectionModel()->setCurrentIndex(_Model->index(row, column), QItemSelectionModel::NoUpdate);
    _CurrentObject = _Model->ObjectOfRow(row);
  }
  // Clamped at the end of the list, the top row may not be the object's
  // yet: the object is kept for the sort that follows.
  const int top = _TopObject;
  _PlaceTop(find(top, _TopBeforeReset));
  if (_Model->RowOfObject(top) >= 0)
    _TopObject = top;
  _Resetting = false;
  // The refill sorts its new rows right after announcing them, in the same
  // gesture: that sort keeps the top row too, instead of showing the
  // current row as a user's sort does.
  _SortAfterRefill = true;
  QMetaObject::invokeMethod(
      this, [this] { _SortAfterRefill = false; }, Qt::QueuedConnection);
}

void ZULGuiListWidget::_PlaceTop(int row) {
  executeDelayedItemsLayout();
  verticalScrollBar()->setValue(verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                    ? row
                                    : row * std::max(1, sizeHintForRow(0)));
  _TopObject = _Model->ObjectOfRow(indexAt(QPoint(1, 1)).row());
}

void ZULGuiListWidget::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles) {
  // Qt finds what to repaint by measuring every row of the range, a
  // million of them when a refresh of a long list changes every row; only
  // the rows on screen can need a repaint, and Qt's own handling is kept
  // for those.
  const int rows = _Model->rowCount();
  if (topLeft.isValid() && bottomRight.isValid() && rows > 0) {
    const QModelIndex top = indexAt(QPoint(1, 1));
    const int first = top.isValid() ? top.row() : 0;
    const int last =
        std::min(rows - 1, first + viewport()->height() / std::max(1, sizeHintForRow(first)) + 1);
    if (bottomRight.row() - topLeft.row() > last - first) {
      const int from = std::max(first, topLeft.row()), to = std::min(last, bottomRight.row());
      if (from <= to)
        QTreeView::dataChanged(_Model->index(from, topLeft.column()),
                               _Model->index(to, bottomRight.column()), roles);
      return;
    }
  }
  QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void ZULGuiListWidget::SetZoomState(std::function<int(int)> zoomState) {
  _ZoomState = std::move(zoomState);
  setRootIsDecorated(static_cast<bool>(_ZoomState));
}

void ZULGuiListWidget::drawBranches(QPainter *painter, const QRect &rect,
                                    const QModelIndex &index) const {
  const int state = _ZoomState && index.isValid() ? _ZoomState(index.row()) : -1;
  if (state < 0)
    return;
  QStyleOption option;
  option.initFrom(this);
  option.rect = rect;
  option.state = QStyle::State_Item | QStyle::State_Children |
                 (state == 1 ? QStyle::State_Open : QStyle::State_None);
  style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

QItemSelectionModel::SelectionFlags ZULGuiListWidget::selectionCommand(const QModelIndex &,
                                                                       const QEvent *) const {
  return QItemSelectionModel::NoUpdate;
}

void ZULGuiListWidget::SyncHeader() {
  ZULListView *view = _View();
  if (!view)
    return;
  _SettingWidths = true;
  // The last column takes the room that is left: its stored width is its
  // least.
  for (int c = 0; c + 1 < _Model->columnCount(); ++c) {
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

std::vector<int> ZULGuiListWidget::_SampleRows() const {
  const int rows = _Model->rowCount();
  std::vector<int> sample;
  if (rows <= 0)
    return sample;
  // The rows on screen, measured whole: what the user looks at fits.
  const QModelIndex top = indexAt(QPoint(0, 0));
  const int first = top.isValid() ? top.row() : 0;
  const int height = std::max(1, sizeHintForRow(first));
  const int onScreen = std::max(1, viewport()->height() / height + 1);
  for (int r = first; r < rows && r < first + onScreen; ++r)
    sample.push_back(r);
  // Then the whole list, evenly, both ends included: every row of a list
  // up to FitSampleRows long, and a bounded cost for a million rows.
  const int stride = std::max(1, FitSampleRows - 1);
  if (rows <= FitSampleRows) {
    for (int r = 0; r < rows; ++r)
      sample.push_back(r);
  } else {
    for (int k = 0; k <= stride; ++k)
      sample.push_back(static_cast<int>(static_cast<long long>(rows - 1) * k / stride));
  }
  std::sort(sample.begin(), sample.end());
  sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
  return sample;
}

int ZULGuiListWidget::_FitWidth(int column, const std::vector<int> &sample) const {
  const int rows = _Model->rowCount();
  const ZULString id = _Model->ColumnId(column);
  int width = header()->sectionSizeHint(column);
  // A cell's size hint asks the model for every role; the label's advance
  // asks for one. The widest label of the sample is measured whole.
  const QFontMetrics text(font());
  int widest = -1, widestAdvance = -1;
  for (int r : sample) {
    const int advance = text.horizontalAdvance(_Model->index(r, column).data().toString());
    if (advance > widestAdvance) {
      widestAdvance = advance;
      widest = r;
    }
  }
  if (widest >= 0)
    width = std::max(width, sizeHintForIndex(_Model->index(widest, column)).width());
  // Icons come and go from row to row: the rows on screen are measured
  // whole, so that an icon beside a long label is counted.
  const QModelIndex top = indexAt(QPoint(0, 0));
  const int first = top.isValid() ? top.row() : 0;
  const int onScreen = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(first)) + 1);
  for (int r = first; r < rows && r < first + onScreen; ++r)
    width = std::max(width, sizeHintForIndex(_Model->index(r, column)).width());
  if (id == ZULPLMColumnSeverity && rows > 0) {
    // The Status column shows the row numbers: the largest of them fits,
    // with the widest icon before it.
    const int before = sizeHintForIndex(_Model->index(0, column)).width() -
                       text.horizontalAdvance(_Model->index(0, column).data().toString());
    width = std::max(width, before + text.horizontalAdvance(QString::number(rows)));
  }
  // The first column's cells start after the zoom expanders' room.
  if (column == 0 && rootIsDecorated())
    width += indentation();
  // The headless view keeps whole units: rounded up, so nothing is cut.
  return (width + PixelsPerWidthUnit - 1) / PixelsPerWidthUnit * PixelsPerWidthUnit;
}

int ZULGuiListWidget::sizeHintForColumn(int column) const {
  // A double click on a column's edge fits it as the first open does.
  if (column < 0 || column >= _Model->columnCount() || !_View())
    return QTreeView::sizeHintForColumn(column);
  return _FitWidth(column, _SampleRows());
}

void ZULGuiListWidget::FitColumns() {
  ZULListView *view = _View();
  if (!view)
    return;
  const std::vector<int> sample = _SampleRows();
  for (int c = 0; c < _Model->columnCount(); ++c)
    view->ResizeColumn(_Model->ColumnId(c), _FitWidth(c, sample) / PixelsPerWidthUnit);
  SyncHeader();
}

void ZULGuiListWidget::MirrorSelection(const std::vector<int> &rows) {
  QItemSelectionModel *selection = selectionModel();
  if (!selection)
    return;
  // Runs of neighbouring rows are one range each: select all is one range.
  QItemSelection mirror;
  const int last = _Model->columnCount() - 1;
  const int count = _Model->rowCount();
  auto addRun = [&](int from, int to) {
    if (from >= 0 && to < count && last >= 0)
      mirror.select(_Model->index(from, 0), _Model->index(to, last));
  };
  if (std::is_sorted(rows.begin(), rows.end())) {
    // A record read in display order, as after select all on an unsorted
    // list, is taken as it comes.
    for (size_t k = 0; k < rows.size();) {
      size_t end = k;
      while (end + 1 < rows.size() && rows[end + 1] <= rows[end] + 1)
        ++end;
      addRun(rows[k], rows[end]);
      k = end + 1;
    }
  } else {
    // Otherwise each row is marked and the marks are read in order: one
    // pass over the list, where sorting a million rows took a tenth of a
    // second at each gesture.
    std::vector<unsigned char> marked(static_cast<size_t>(std::max(0, count)));
    for (const int row : rows)
      if (row >= 0 && row < count)
        marked[static_cast<size_t>(row)] = 1;
    for (int r = 0; r < count;) {
      if (!marked[static_cast<size_t>(r)]) {
        ++r;
        continue;
      }
      int end = r;
      while (end + 1 < count && marked[static_cast<size_t>(end + 1)])
        ++end;
      addRun(r, end);
      r = end + 1;
    }
  }
  selection->select(mirror, QItemSelectionModel::ClearAndSelect);
}

int ZULGuiListWidget::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void ZULGuiListWidget::_SetCurrent(int row, int column) {
  if (row < 0 || row >= _Model->rowCount())
    return;
  const QModelIndex now = currentIndex();
  if (column < 0)
    column = now.isValid() ? now.column() : std::min(3, _Model->columnCount() - 1);
  const QModelIndex index = _Model->index(row, std::max(0, column));
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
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
  // The stretched last column follows the window, not the user.
  if (_SettingWidths || !view || section + 1 >= _Model->columnCount())
    return;
  const ZULString id = _Model->ColumnId(section);
  if (!id.Str().empty())
    view->ResizeColumn(id, std::max(1, (newSize + PixelsPerWidthUnit / 2) / PixelsPerWidthUnit));
}

void ZULGuiListWidget::SelectRange(int anchor, int row, bool extend) {
  // One gesture for the whole range: the frame records it in one pass.
  if (ZULListView *view = _View())
    view->SelectRowRange(anchor, row, extend);
}

void ZULGuiListWidget::_Click(int row, Qt::KeyboardModifiers modifiers) {
  ZULListView *view = _View();
  if (!view || row < 0 || row >= view->GetRowCount())
    return;
  if ((modifiers & Qt::ShiftModifier) && _Anchor >= 0 && _Anchor < view->GetRowCount()) {
    // With control the range is added to what was selected.
    SelectRange(_Anchor, row, (modifiers & Qt::ControlModifier) != 0);
  } else {
    view->SelectRow(row, (modifiers & Qt::ControlModifier) != 0);
    _SetAnchor(row);
  }
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::mousePressEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton && !index.isValid() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    _ClickBelowTheRows();
    return;
  }
  if (event->button() != Qt::LeftButton || !index.isValid())
    return;
  if (ZULListView *view = _View())
    view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  // A shift-click before any anchor ranges from the current row, as in
  // Qt's lists (the first row, once the list had the keyboard).
  if (_Anchor < 0 && (event->modifiers() & Qt::ShiftModifier) && CurrentRow() >= 0)
    _SetAnchor(CurrentRow());
  _SetCurrent(index.row(), index.column());
  // A press in the branch area of a row with an expander toggles its zoom,
  // on that row alone.
  const bool onExpander = _OnExpander(index, event->position().toPoint());
  _Click(index.row(), onExpander ? Qt::NoModifier : event->modifiers());
  if (onExpander) {
    emit ZoomToggleAsked(index.row());
    return;
  }
  // Dragging from here selects the rows swept, as in Qt's lists; with
  // Ctrl they are added to what was selected.
  _DragRow = index.row();
  _DragExtends = (event->modifiers() & Qt::ControlModifier) != 0;
  ZULListView *view = _View();
  _DragAdds = _DragExtends && view && view->IsRowSelected(index.row());
  _DragAdded.clear();
}

bool ZULGuiListWidget::_OnExpander(const QModelIndex &index, const QPoint &at) const {
  return _ZoomState && rootIsDecorated() && index.isValid() && index.column() == 0 &&
         at.x() < visualRect(index).left() && _ZoomState(index.row()) >= 0;
}

void ZULGuiListWidget::_ClickBelowTheRows() {
  ZULListView *view = _View();
  if (!view)
    return;
  // As in Qt's lists, a click on no row selects nothing. It is the headless
  // click on the empty area: one selection of no row, which the frame hears
  // as any deselection. The current row and the anchor stay for the keys.
  const int below = view->GetRowCount();
  view->MoveMouseOverCell(below, _Model->ColumnId(0));
  view->SelectRow(below);
  viewport()->update();
  emit Changed();
}

// Qt's own press handling is left out: a press is exactly one headless
// click, and a drag is one range selection each time it reaches a new row.
void ZULGuiListWidget::mouseReleaseEvent(QMouseEvent *event) {
  _DragRow = -1;
  event->accept();
}

void ZULGuiListWidget::mouseMoveEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  ZULListView *view = _View();
  if (view && index.isValid())
    view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  event->accept();
  if (!view || _DragRow < 0 || !(event->buttons() & Qt::LeftButton) || _Anchor < 0) {
    _DragRow = -1;
    return;
  }
  // Above or below the rows shown the list scrolls a row towards the
  // mouse, and the drag reaches the row that comes into view.
  int row = index.isValid() ? index.row() : -1;
  if (at.y() < 0 || at.y() >= viewport()->height()) {
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (at.y() < 0 ? -1 : 1));
    const QModelIndex edge = indexAt(QPoint(1, at.y() < 0 ? 0 : viewport()->height() - 1));
    row = edge.isValid() ? edge.row() : (at.y() < 0 ? 0 : _Model->rowCount() - 1);
  }
  if (row < 0 || row == _DragRow || row >= view->GetRowCount())
    return;
  const int before = _DragRow;
  _DragRow = row;
  _SetCurrent(row);
  if (_DragAdds)
    _GiveBackAndNote(before, row);
  // The range grew, or moved to the other side of the anchor.
  if (!_DragAdds || std::abs(row - _Anchor) > std::abs(before - _Anchor) ||
      (row - _Anchor) * (before - _Anchor) < 0)
    SelectRange(_Anchor, row, _DragExtends);
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::_GiveBackAndNote(int before, int row) {
  ZULListView *view = _View();
  const int lo = std::min(_Anchor, row), hi = std::max(_Anchor, row);
  // As in Qt's lists, a row the drag added and has left again is given
  // back as it was: one control-click takes it out.
  while (!_DragAdded.empty() && _DragAdded.back() > hi) {
    view->SelectRow(_DragAdded.back(), true);
    _DragAdded.pop_back();
  }
  while (!_DragAdded.empty() && _DragAdded.front() < lo) {
    view->SelectRow(_DragAdded.front(), true);
    _DragAdded.pop_front();
  }
  // The rows it reaches now that were not selected are its own. The rows
  // swept so far lie between the anchor and `before`; the notes stay in
  // order, the lowest row first.
  const int oldLo = std::min(_Anchor, before), oldHi = std::max(_Anchor, before);
  for (int r = std::max(lo, oldHi + 1); r <= hi; ++r)
    if (!view->IsRowSelected(r))
      _DragAdded.push_back(r);
  for (int r = std::min(hi, oldLo - 1); r >= lo; --r)
    if (!view->IsRowSelected(r))
      _DragAdded.push_front(r);
}

bool ZULGuiListWidget::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    // Hovering is the user's gesture: the headless mouse goes there too.
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    if (ZULListView *view = _View(); view && index.isValid())
      view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  }
  return QTreeView::viewportEvent(event);
}

bool ZULGuiListWidget::event(QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride && _View() &&
      ZULGuiListWidget::IsListKey(*static_cast<QKeyEvent *>(event))) {
    // A host's own Ctrl+A, Delete or Return, in a menu bar or a shortcut of
    // its window, would otherwise take the key from the list that has the
    // keyboard; without the keyboard the list claims nothing.
    event->accept();
    return true;
  }
  return QTreeView::event(event);
}

bool ZULGuiListWidget::IsListKey(const QKeyEvent &key) {
  if (key.matches(QKeySequence::SelectAll))
    return true;
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  // Alt and Meta belong to the host: its menus' mnemonics, its own keys.
  if (mods & ~(Qt::ShiftModifier | Qt::ControlModifier))
    return false;
  switch (key.key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Space:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Menu:
  case Qt::Key_Delete:
    return true;
  case Qt::Key_F10:
    return mods == Qt::ShiftModifier;
  default:
    // Letters typed go to the type-ahead, + and - to the expanders.
    return !(mods & Qt::ControlModifier) && !key.text().isEmpty() && key.text().at(0).isPrint();
  }
}

void ZULGuiListWidget::mouseDoubleClickEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  ZULListView *view = _View();
  if (event->button() != Qt::LeftButton || !index.isValid() || !view)
    return;
  // As in Qt's trees, the press on an expander toggled it, and the double
  // click there does nothing more: activating the row would zoom it back.
  if (_OnExpander(index, event->position().toPoint()))
    return;
  // The first click of the double click selected the row already.
  view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  view->ActivateRow(index.row());
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::contextMenuEvent(QContextMenuEvent *event) {
  ZULListView *view = _View();
  if (!view)
    return;
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The menu key acts on the current row, never on the row under the
    // mouse.
    _MenuOnCurrent();
    return;
  }
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid())
    return;
  view->MoveMouseOverCell(index.row(), _Model->ColumnId(index.column()));
  // A right click leaves the selection as it was, and the frame's menu
  // tells its items' sensitivity itself: nothing else is read again.
  view->RightClickRow(index.row());
  _RightClickedRow = index.row();
  _SetCurrent(index.row(), index.column());
  viewport()->update();
  emit MenuOpened(event->globalPos(), false);
}

void ZULGuiListWidget::_MenuOnCurrent() {
  ZULListView *view = _View();
  const QModelIndex current = currentIndex();
  if (!view || !current.isValid())
    return;
  view->MoveMouseOverCell(current.row(), _Model->ColumnId(current.column()));
  view->RightClickRow(current.row());
  _RightClickedRow = current.row();
  // The menu opens over the row it acts on, which the wheel may have taken
  // out of view.
  scrollTo(current);
  viewport()->update();
  const QRect cell = visualRect(current);
  emit MenuOpened(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)), true);
}

void ZULGuiListWidget::keyboardSearch(const QString &search) {
  ZULListView *view = _View();
  const int rows = _Model->rowCount();
  const int name = _Model->ColumnOf(ZULPLMColumnName);
  if (!view || rows == 0 || name < 0 || search.isEmpty())
    return;
  // Letters typed in a quick run make one word, as in Qt's lists; a pause
  // starts a new one, looked for after the current row.
  const QModelIndex current = currentIndex();
  bool after = false;
  if (!_SearchTime.isValid() || _SearchTime.elapsed() > QApplication::keyboardInputInterval()) {
    _Search = search;
    after = current.isValid();
  } else {
    _Search += search;
  }
  _SearchTime.start();
  // The same letter again goes on to the next name that starts with it.
  QString wanted = _Search;
  if (_Search.size() > 1 && _Search.count(_Search.back()) == _Search.size()) {
    wanted = _Search.back();
    after = current.isValid();
  }
  const int from = current.isValid() ? (current.row() + (after ? 1 : 0)) % rows : 0;
  // Each label is read into one text; one that begins with another ASCII
  // letter is passed over without being made a QString.
  const QByteArray first = wanted.left(1).toUtf8();
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  ZULUnicodeString text;
  const auto matches = [&](const ZULBaseUnknown_var &item) {
    view->ReadItemLabel(item, ZULPLMColumnName, text);
    // Child rows are indented by blanks before their names.
    const std::string &bytes = text.Str();
    const size_t at = bytes.find_first_not_of(" \t");
    if (at == std::string::npos)
      return false;
    const auto c = static_cast<unsigned char>(bytes[at]);
    const auto w = static_cast<unsigned char>(first.at(0));
    if (c < 0x80 && w < 0x80 && lower(c) != lower(w))
      return false;
    return QString::fromUtf8(bytes.data() + at, qsizetype(bytes.size() - at))
        .startsWith(wanted, Qt::CaseInsensitive);
  };
  // A run of letters mostly goes on on the row it found, or near it: the
  // rows after it are read first, in the order shown.
  constexpr int Near = 256;
  int found = -1;
  for (int k = 0; k < rows && k < Near && found < 0; ++k)
    if (matches(view->GetRowItem((from + k) % rows)))
      found = (from + k) % rows;
  if (found < 0 && rows > Near) {
    // Then the whole list, nearest after `from` first. After a sort the
    // rows shown in order lie all over the memory, and reading a million of
    // them so costs seconds; read in the order they were made, which is
    // their order in memory, they cost a pass.
    ZULPLMListFrameViewModel *model = _Model->FrameModel();
    const ZULListValZULBaseUnknown_var *inPlace = model ? model->RowsInPlace() : nullptr;
    const std::vector<int> *fillOrder = inPlace ? model->DisplayRowsInFillOrder() : nullptr;
    if (fillOrder && inPlace->Size() == rows) {
      const std::vector<ZULBaseUnknown_var> &items = inPlace->Items();
      int best = rows;
      for (const int shown : *fillOrder) {
        const int row = shown - 1;
        const int distance = (row - from + rows) % rows;
        if (distance >= Near && distance < best && matches(items[static_cast<size_t>(row)]))
          best = distance;
      }
      if (best < rows)
        found = (from + best) % rows;
    } else {
      for (int k = Near; k < rows && found < 0; ++k)
        if (matches(view->GetRowItem((from + k) % rows)))
          found = (from + k) % rows;
    }
  }
  if (found < 0)
    return;
  _SetCurrent(found, current.isValid() ? current.column() : name);
  view->SelectRow(found, false);
  _SetAnchor(found);
  viewport()->update();
  emit Changed();
}

void ZULGuiListWidget::keyPressEvent(QKeyEvent *event) {
  ZULListView *view = _View();
  if (!view) {
    QTreeView::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    // Control-clicks on every row would call the frame once per row; the
    // window selects all through the frame, in one pass.
    event->accept();
    emit SelectAllAsked();
    return;
  }
  const int rows = view->GetRowCount();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
  const QModelIndex current = currentIndex();
  const int row = current.isValid() ? current.row() : -1;
  int target = -2;
  switch (event->key()) {
  case Qt::Key_Up:
    target = row < 0 ? 0 : std::max(0, row - 1);
    break;
  case Qt::Key_Down:
    target = row < 0 ? 0 : std::min(rows - 1, row + 1);
    break;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    // A page is what Qt's own lists take it to be, which depends on the
    // scroll mode and on how much of the last row shows: Qt is asked.
    target = row < 0
                 ? 0
                 : QTreeView::moveCursor(event->key() == Qt::Key_PageUp ? MovePageUp : MovePageDown,
                                         Qt::NoModifier)
                       .row();
    if (target < 0)
      target = event->key() == Qt::Key_PageUp ? 0 : rows - 1;
    break;
  case Qt::Key_Home:
    target = 0;
    break;
  case Qt::Key_End:
    target = rows - 1;
    break;
  case Qt::Key_Left:
  case Qt::Key_Right:
    if (current.isValid()) {
      const int step = event->key() == Qt::Key_Left ? -1 : 1;
      const int column = std::clamp(current.column() + step, 0, _Model->columnCount() - 1);
      // The current cell alone moves: with a million rows selected,
      // reading the selection again would cost what select all does.
      _SetCurrent(row, column);
      viewport()->update();
    }
    event->accept();
    return;
  case Qt::Key_Space:
    if (!ctrl && !_Search.isEmpty() && _SearchTime.isValid() &&
        _SearchTime.elapsed() <= QApplication::keyboardInputInterval()) {
      // Within a run of letters a blank is part of the name looked for.
      keyboardSearch(QStringLiteral(" "));
      event->accept();
      return;
    }
    if (row >= 0 && shift && _Anchor >= 0 && _Anchor < rows) {
      // Shift+Space selects from the anchor to the current row, as a
      // shift-click there does (with Ctrl, added to the selection).
      SelectRange(_Anchor, row, ctrl);
      viewport()->update();
      emit Changed();
    } else if (row >= 0) {
      // Ctrl+Space toggles the current row; Space alone adds it to the
      // selection, as in Qt's lists, and leaves a selected row as it is.
      _SetAnchor(row);
      if (ctrl || !view->IsRowSelected(row)) {
        view->SelectRow(row, true);
        viewport()->update();
        emit Changed();
      }
    }
    event->accept();
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (ctrl && current.isValid()) {
      // The header is no stop of the keyboard: Ctrl+Return is the header
      // click of the current column, so the keys sort as the mouse does.
      _OnHeaderClicked(current.column());
      event->accept();
      return;
    }
    if (current.isValid()) {
      view->MoveMouseOverCell(row, _Model->ColumnId(current.column()));
      view->ActivateRow(row);
      viewport()->update();
      emit Changed();
    }
    event->accept();
    return;
  case Qt::Key_Menu:
    _MenuOnCurrent();
    event->accept();
    return;
  case Qt::Key_F10:
    if (shift) {
      _MenuOnCurrent();
      event->accept();
      return;
    }
    break;
  case Qt::Key_Plus:
  case Qt::Key_Minus:
    // As in Qt's trees: + opens the current row's expander, - closes it;
    // the row is selected and its zoom toggled, as a click on it does.
    if (row >= 0 && _ZoomState && _ZoomState(row) == (event->key() == Qt::Key_Plus ? 0 : 1)) {
      _Click(row, Qt::NoModifier);
      emit ZoomToggleAsked(row);
    }
    event->accept();
    return;
  case Qt::Key_Delete:
    emit ExcludeAsked();
    event->accept();
    return;
  default:
    break;
  }
  if (target == -2 || rows == 0) {
    QTreeView::keyPressEvent(event);
    return;
  }
  event->accept();
  _SetCurrent(target);
  if (ctrl && !shift) {
    // The current row moves alone; the selection stays, and is not read.
    // As in Qt's lists, a later range starts from where it moved to.
    _SetAnchor(target);
    viewport()->update();
    return;
  }
  if (shift) {
    if (_Anchor < 0 || _Anchor >= rows)
      _SetAnchor(row < 0 ? target : row);
    SelectRange(_Anchor, target, ctrl);
  } else {
    view->SelectRow(target, false);
    _SetAnchor(target);
  }
  viewport()->update();
  emit Changed();
}
