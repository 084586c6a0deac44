#pragma once
/// \file
/// The list of the panel: a Qt tree view (flat, uniform rows) over
/// ZULGuiListModel whose every gesture is the headless view's gesture. A
/// click, a control-click, a shift-click, a drag over rows (one range
/// selection for each row it reaches), the selection keys and ctrl+A
/// select through the headless view, so the frame keeps its selection
/// record; a header click is the headless header click, so the module
/// sorts; a click below the rows selects nothing, as the headless click
/// there; dragging a column edge is the headless resize; a double click,
/// Enter, a right click and the menu key are the headless activation and
/// right click.
///
/// The keys behave as in Qt's extended selection: Up, Down, Page Up, Page
/// Down, Home and End move the current row and select it; with Shift they
/// select the range from the anchor; with Ctrl they move the current row
/// only, Space adds it to the selection and Ctrl+Space toggles it. Left and Right choose the
/// current column, which Enter activates and Ctrl+Return sorts by (the header click). Letters typed
/// go to the first row whose name starts with them;
/// + and - open and close the current row's expander. Qt's selection model
/// mirrors the headless selection (read only) for assistive tools and styles; Qt itself never
/// changes it.

#include <QElapsedTimer>
#include <QTreeView>

#include <deque>
#include <functional>
#include <vector>

class QKeyEvent;
class ZULGuiListModel;
class ZULListView;

class ZULGuiListWidget : public QTreeView {
  Q_OBJECT
public:
  /// Pixels shown for one unit of the list view's column widths.
  static constexpr int PixelsPerWidthUnit = 17;

  explicit ZULGuiListWidget(ZULGuiListModel *model, QWidget *parent = nullptr);

  /// Tells for a 0-based row whether it shows an expander: -1 none, 0
  /// closed, 1 open. Without it no row shows one.
  void SetZoomState(std::function<int(int)> zoomState);

  /// Sets the column widths and the sort indicator from the headless view.
  void SyncHeader();
  /// How many rows, spread evenly over the whole list, a fit measures
  /// besides the rows on screen: a list up to this long is measured whole.
  static constexpr int FitSampleRows = 1000;

  /// Sizes each column to its title and the widest of its labels in the
  /// rows on screen and in an even sample of the whole list, both ends
  /// included (the Status column to the largest row number), the last one
  /// stretching, and tells the headless view the widths. A double click on
  /// a column's edge fits that column the same way.
  void FitColumns();
  /// Mirrors the headless selection, given as 0-based view rows.
  void MirrorSelection(const std::vector<int> &rows);
  /// Row and column of the last right click, for the window's menu.
  int RightClickedRow() const { return _RightClickedRow; }
  /// The current row (-1 before any gesture) and the anchor of ranges.
  int CurrentRow() const;
  int AnchorRow() const { return _Anchor; }
  /// Makes the cell at `row` and display `column` the current one and
  /// shows it; the selection stays.
  void SetCurrentCell(int row, int column) { _SetCurrent(row, column); }
  /// Whether the list acts on `key` when it has the keyboard (a host's
  /// shortcut on that key then waits until the keyboard is elsewhere).
  static bool IsListKey(const QKeyEvent &key);
  /// The rows between `anchor` and `row` (0-based, inclusive, either order)
  /// become the selection, or with `extend` are added to it, in one pass.
  void SelectRange(int anchor, int row, bool extend);

signals:
  /// A gesture that may change the selection went to the headless tree:
  /// the window reads the selection again. Moving the current cell alone
  /// and a right click tell nothing.
  void Changed();
  /// ctrl+A.
  void SelectAllAsked();
  /// A right click or the menu key opened the frame's contextual menu,
  /// to be shown at `global`; `byKeyboard` for the Menu key and Shift+F10.
  void MenuOpened(const QPoint &global, bool byKeyboard);
  /// Delete: the exclude command, when it is available.
  void ExcludeAsked();
  /// A click on the expander of `row`, which the click selected: its zoom
  /// is to be toggled.
  void ZoomToggleAsked(int row);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool viewportEvent(QEvent *event) override;
  /// Claims the keys the list acts on before a shortcut of the host's
  /// window takes them, as Qt's line edits do with theirs.
  bool event(QEvent *event) override;
  void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event) const override;
  /// Type-ahead on the names: the first row after the current one whose
  /// name starts with what was typed becomes the current row and is
  /// selected, as a click on it would.
  void keyboardSearch(const QString &search) override;
  int sizeHintForColumn(int column) const override;
  /// A change of many rows repaints the rows on screen among them only.
  void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles = QList<int>()) override;

private:
  /// The rows a fit measures: those on screen, then the even sample.
  std::vector<int> _SampleRows() const;
  /// The width that fits column `column` over `sample`, in whole units.
  int _FitWidth(int column, const std::vector<int> &sample) const;
  ZULListView *_View() const;
  /// A Ctrl+drag moved from `before` to `row`: the rows it added and left
  /// are taken out again, and the unselected rows it reached are noted.
  void _GiveBackAndNote(int before, int row);
  /// A click on `row` with the keyboard's modifiers.
  void _Click(int row, Qt::KeyboardModifiers modifiers);
  /// Whether `at` (viewport coordinates) is on the zoom expander of the
  /// row of `index`.
  bool _OnExpander(const QModelIndex &index, const QPoint &at) const;
  /// A plain click on the empty area below the rows: nothing selected.
  void _ClickBelowTheRows();
  /// Makes `row` the anchor of ranges, remembering its object.
  void _SetAnchor(int row);
  /// After a reset: the current row, the anchor and the top row found
  /// again on their objects.
  void _Recall();
  /// Scrolls so that `row` is the top row, or as near as the list allows.
  void _PlaceTop(int row);
  /// Moves the current row to `row` (column kept) and shows it.
  void _SetCurrent(int row, int column = -1);
  /// The right click on the current row, the menu at the current cell.
  void _MenuOnCurrent();
  void _OnHeaderClicked(int section);
  void _OnSectionResized(int section, int oldSize, int newSize);

  ZULGuiListModel *_Model;
  std::function<int(int)> _ZoomState;
  int _Anchor = -1;
  int _RightClickedRow = -1;
  bool _SettingWidths = false;
  /// The objects (identifier-table indexes, 0 for none) of the anchor, the
  /// current row and the top row, kept across a refill; the rows of the
  /// last two before it, for an object that loses its row.
  int _AnchorObject = 0;
  int _CurrentObject = 0;
  int _TopObject = 0;
  int _CurrentBeforeReset = -1;
  int _CurrentColumnBeforeReset = -1;
  int _TopBeforeReset = 0;
  /// Between a refill's first reset and its rows' arrival.
  bool _Resetting = false;
  /// The refill's rows arrived in this gesture; its sort is still to come.
  bool _SortAfterRefill = false;
  /// The row a drag with the left button last reached, -1 when none.
  int _DragRow = -1;
  bool _DragExtends = false;
  /// A Ctrl+drag from a row it selected adds the rows it sweeps; those it
  /// added are noted, in order, so that it gives them back when it leaves
  /// them.
  bool _DragAdds = false;
  std::deque<int> _DragAdded;
  QString _Search;
  QElapsedTimer _SearchTime;
};
