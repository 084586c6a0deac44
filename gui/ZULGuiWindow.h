#pragma once
/// \file
/// The window of the reference host's save panel: the frame's toolbar, its
/// list (or, for the immersive panel, its tiles with the panel's help area),
/// the contextual menu and the dialogs the frame opens, and a status line.
/// Everything it shows is read from the headless widget tree, and every
/// gesture is sent to it: the window adds no behaviour of its own, so a
/// script and a click give the same result. Sync reads the tree again; the
/// window calls it after each gesture it sends, and a caller after driving
/// the panel by other means (a script).

#include <QMainWindow>
#include <QPointer>

#include <vector>

class QAction;
#include <QDialog>
class QLabel;
#include <QMenu>
class QTableView;
class QToolBar;
class ZULDialog;
class ZULDlgDialog;
class ZULDlgPushButton;
class ZULGuiListModel;
class ZULGuiListWidget;
class ZULGuiTileModel;
class ZULHostSavePanel;

class ZULGuiWindow : public QMainWindow {
  Q_OBJECT
public:
  /// The panel must outlive the window.
  explicit ZULGuiWindow(ZULHostSavePanel &panel, QWidget *parent = nullptr);
  ~ZULGuiWindow() override;

  /// Reads the headless tree again: toolbar, list or tiles, the open
  /// dialog, the immersive panel's parts and the status line.
  void Sync();

  // What the window shows, for tests and for a caller that renders it.
  ZULGuiListWidget *List() const { return _List; }
  ZULGuiListModel *ListModel() const { return _ListModel; }
  QTableView *TileView() const { return _TileView; }
  ZULGuiTileModel *TileModel() const { return _TileModel; }
  QToolBar *Toolbar() const { return _Toolbar; }
  /// The toolbar's action for the button named `name`, or null.
  QAction *ButtonAction(const QString &name) const;
  /// The menu of the last right click (null before the first).
  QMenu *ContextMenu() const { return _Menu; }
  /// The window of the headless dialog that is open, or null.
  QDialog *OpenDialog() const { return _Dialog; }
  QLabel *StatusLine() const { return _Status; }
  QLabel *HelpArea() const { return _Help; }

private:
  void _SyncToolbar();
  void _SyncDialog();
  void _SyncDialogControls();
  void _SyncStatus();
  void _SyncImmersive();
  void _ShowMenu(const QPoint &global);
  void _SelectAll();
  bool eventFilter(QObject *watched, QEvent *event) override;

  ZULHostSavePanel &_Panel;
  QToolBar *_Toolbar = nullptr;
  std::vector<std::pair<ZULDlgPushButton *, QAction *>> _Buttons;
  ZULGuiListModel *_ListModel = nullptr;
  ZULGuiListWidget *_List = nullptr;
  ZULGuiTileModel *_TileModel = nullptr;
  QTableView *_TileView = nullptr;
  QLabel *_Help = nullptr;
  QLabel *_Status = nullptr;
  QPointer<QMenu> _Menu;
  QPointer<QDialog> _Dialog;
  ZULDlgDialog *_DialogFor = nullptr;
  /// The headless control behind each control of the dialog's window.
  std::vector<std::pair<ZULDialog *, QWidget *>> _DialogControls;
};
