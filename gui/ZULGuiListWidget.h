#pragma once
/// \file
/// The list of the window: a Qt tree view (flat, uniform rows) over
/// ZULGuiListModel whose every gesture is the headless view's gesture. A
/// click, a control-click, a shift-click and ctrl+A select through the
/// headless view, so the frame keeps its selection record; a header click
/// is the headless header click, so the module sorts; dragging a column
/// edge is the headless resize; a double click and a right click are the
/// headless activation and right click. Qt's own selection and sorting are
/// off: what is drawn selected is what the headless view has selected.

#include <QTreeView>

class ZULGuiListModel;
class ZULListView;

class ZULGuiListWidget : public QTreeView {
  Q_OBJECT
public:
  /// Pixels shown for one unit of the list view's column widths: the
  /// factor the frame itself puts between its unscaled and scaled widths.
  static constexpr int PixelsPerWidthUnit = 17;

  explicit ZULGuiListWidget(ZULGuiListModel *model, QWidget *parent = nullptr);

  /// Sets the column widths and the sort indicator from the headless view.
  void SyncHeader();
  /// Row and column of the last right click, for the window's menu.
  int RightClickedRow() const { return _RightClickedRow; }

signals:
  /// A gesture went to the headless tree: the window reads it again.
  void Changed();
  /// ctrl+A.
  void SelectAllAsked();
  /// A right click opened the frame's contextual menu at `global`.
  void MenuOpened(const QPoint &global);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  ZULListView *_View() const;
  /// A click on `row` with the keyboard's modifiers.
  void _Click(int row, Qt::KeyboardModifiers modifiers);
  void _OnHeaderClicked(int section);
  void _OnSectionResized(int section, int oldSize, int newSize);

  ZULGuiListModel *_Model;
  int _Anchor = -1;
  int _RightClickedRow = -1;
  bool _SettingWidths = false;
};
