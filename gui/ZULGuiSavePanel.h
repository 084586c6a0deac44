#pragma once
/// \file
/// The save panel as a Qt widget: the frame's toolbar, its list (or the
/// tiles of an immersive panel with its help area), the contextual menu and
/// the dialogs the frame opens, a status line, and Save and Cancel at the
/// foot. Any Qt application embeds it over a save command of its own: it
/// hands over its `ZULPLMListFrm`-derived frame and the parts of its panel
/// in a ZULGuiPanelParts, and the widget reads everything else from the
/// headless widget tree.
///
/// What the widget shows is read from that tree, and every gesture is sent
/// to it: the widget adds no behaviour of its own, so a script and a click
/// give the same result. The widget reads the whole tree once when it
/// starts; from then on the tree tells it which widget changed its
/// sensitivity or visibility (ZULDialogStateChangedEvent), and after each
/// gesture the widget reads only the selection and what follows from it.
/// Sync reads the whole tree again, for a caller that changed it by other
/// means (a toolbar of its own rebuilt, a refresh of its own).

// QPointer needs the whole classes it points to.
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListView;
class QPushButton;
class QToolBar;
class ZULCAfrPanelComponent;
class ZULDialog;
class ZULDlgDialog;
class ZULDlgFrame;
class ZULDlgPushButton;
class ZULGuiListModel;
class ZULGuiListWidget;
class ZULGuiTileModel;
class ZULHUXTreeViewFrame;
class ZULListView;
class ZULPLMListFrm;

/// What an exclusion will take, as the exclude dialog lists it: the names
/// of its first roots and of the first objects they carry, in order, and
/// how many roots and carried objects there are in all.
struct ZULGuiExclusionPreview {
  std::vector<std::string> Roots, Carried;
  size_t RootCount = 0, CarriedCount = 0;
};

/// What a host gives the widget. Only `Frame` is required; every other
/// part has a plain default, so a minimal host sets the frame alone.
struct ZULGuiPanelParts {
  /// The host's save command, built and filled (Initialize, FillFrame).
  /// Its list view is found in its widget tree by the name the frame gives
  /// it; its dialogs are its children.
  ZULPLMListFrm *Frame = nullptr;
  /// The frame of toolbar buttons (CreateCommandButtonFrame's), or null.
  ZULDlgFrame *Toolbar = nullptr;
  /// The tile view when the panel shows tiles instead of a list, and the
  /// immersive panel around it (its parts are looked up by name).
  ZULHUXTreeViewFrame *Tiles = nullptr;
  ZULCAfrPanelComponent *Immersive = nullptr;

  /// The 0-based view rows that are selected. Default: each row is asked;
  /// a host that keeps its selection record answers from it, so that a
  /// gesture on a long list costs what it changes.
  std::function<std::vector<int>()> SelectedRows;
  /// How many selected objects have no row (hidden by the filter or under
  /// a parent that is not zoomed into). Default: none.
  std::function<int()> HiddenSelected;
  /// How many objects the panel is about (default: the frame's list).
  std::function<int()> ObjectCount;
  /// Whether the host's filter hides a kind or a status. Default: no.
  std::function<bool()> FilterOn;
  /// Whether the object of 0-based view row `row` can be zoomed into: -1
  /// not, 0 yes and it is not, 1 it is. Such a row shows an expander, open
  /// while zoomed, which a click toggles as the zoom commands do. Default:
  /// no row shows one.
  std::function<int(int row)> ZoomState;
  /// Whether the user's column widths are stored. Without them the list
  /// sizes its columns to what they show when it opens. Default: no.
  std::function<bool()> HasStoredWidths;
  /// Selects every row in one pass (ctrl+A). Default: the frame's
  /// SelectAll, as its toolbar button does.
  std::function<void()> SelectAll;
  /// What the exclude dialog's OK will exclude, listed in the dialog
  /// before the user confirms: the roots and the objects they carry with
  /// them, the names of the first `few` of each and how many of each (a
  /// million objects cost no million names). Default: the selected rows,
  /// as roots.
  std::function<void(size_t few, ZULGuiExclusionPreview &preview)> PendingExclusion;
  /// The host's save, called after the frame's OnOK when the user presses
  /// Save; false with a one-line `error` when it failed (the panel then
  /// stays open and shows the error). Null: Save only closes the panel.
  std::function<bool(std::string &error)> Save;
};

class ZULGuiSavePanel : public QWidget {
  Q_OBJECT
public:
  /// The parts should outlive the widget (or be given up with Detach
  /// first). When the frame, or a toolbar kept outside it, goes while the
  /// widget is still there, the widget lets go of every part and shows
  /// itself empty and disabled.
  explicit ZULGuiSavePanel(const ZULGuiPanelParts &parts, QWidget *parent = nullptr);
  ~ZULGuiSavePanel() override;

  /// Reads the headless tree again: toolbar, list or tiles, the open
  /// dialog, the immersive panel's parts and the status line.
  void Sync();
  /// Stops reading the headless tree and listening to it (it may then go);
  /// the widget shows an empty list.
  void Detach();
  /// Shows the frame's contextual menu as the last right click built it,
  /// over the cell at 0-based `row` and display `column`, which becomes the
  /// current cell: what a right click there shows, for a caller that made
  /// the headless right click itself. Nothing for a row or column outside
  /// the list.
  void OpenMenu(int row, int column);
  /// Whether the panel was answered, by Save or Cancel.
  bool IsFinished() const { return _Finished; }

  // What the widget shows, for tests and for a host that renders it.
  ZULGuiListWidget *List() const { return _List; }
  ZULGuiListModel *ListModel() const { return _ListModel; }
  QListView *TileView() const { return _TileView; }
  ZULGuiTileModel *TileModel() const { return _TileModel; }
  QToolBar *Toolbar() const { return _Toolbar; }
  /// The toolbar's action for the button named `name`, or null.
  QAction *ButtonAction(const QString &name) const;
  /// The menu of the last right click while it is open (else null).
  QMenu *ContextMenu() const { return _Menu; }
  /// The window of the headless dialog that is open, or null.
  QDialog *OpenDialog() const { return _Dialog; }
  QLabel *StatusLine() const { return _Status; }
  QLabel *HelpArea() const { return _Help; }
  QPushButton *SaveButton() const { return _SaveButton; }
  QPushButton *CancelButton() const { return _CancelButton; }
  /// The tile sort's column choice (null in a list panel).
  QComboBox *TileSort() const { return _TileSortColumn; }
  /// The window's state, one fact a line: the current row, the selected
  /// rows (1-based, as shown; on the tiles the tiles), the open dialog, the
  /// menu, the status line.
  QString StateText() const;

  /// Presses Save: the frame's OnOK, then the host's save. True when the
  /// panel is done (the host's save went well).
  bool PressSave();
  /// Presses Cancel: the frame's OnCancel. The close box of the widget's
  /// window does the same.
  void PressCancel();

signals:
  /// Save or Cancel answered the panel (`saved` for Save); the widget has
  /// closed its window when it is one. Esc in a panel that is its own
  /// window, and the closing of a host's window around it (a dialog
  /// answered or closed, a main window closed, not a dock alone), are its
  /// Cancel, answered while that window hides. A panel whose frame went
  /// before it was answered emits Finished(false) once the tree is gone,
  /// from the event loop, and leaves its window open.
  void Finished(bool saved);

private:
  class StateListener;
  friend class StateListener;
  class GoneListener;
  friend class GoneListener;
  /// The frame or a toolbar outside it is being destroyed: the widget
  /// drops every pointer into the tree and the host's parts.
  void _TreeGone();
  /// What a gesture changes: the selection, the header, the status line,
  /// and a dialog the tree opened or closed meanwhile.
  void _Refresh();
  /// A widget of the tree changed its sensitivity or visibility.
  void _OnStateChanged(ZULDialog *widget);
  /// Opens or closes the dialog's window when the tree said it changed.
  void _FlushDialog();
  void _Listen();
  void _SyncToolbar();
  void _SyncDialog();
  void _SyncDialogControls();
  void _SyncStatus();
  void _SyncImmersive();
  void _ShowMenu(const QPoint &global, bool byKeyboard);
  void _SelectAll();
  void _Finish(bool saved);
  void _SortTiles();
  /// The contextual menu of `tile` (1-based): the commands the tile names,
  /// as the toolbar has them. A tile that names none has no menu.
  void _ShowTileMenu(int tile, const QPoint &global, bool byKeyboard);
  /// Pops `_Menu` up at `global`, its first item highlighted when a key
  /// opened it.
  void _Popup(const QPoint &global, bool byKeyboard);
  /// A click on `tile` (1-based) with the keyboard's modifiers: alone, a
  /// control-click's toggle, or with Shift the range from the anchor.
  void _TileClick(int tile, Qt::KeyboardModifiers modifiers);
  /// A drag from a tile reached `at` (viewport coordinates): the range from
  /// the anchor to the tile there, one gesture a tile reached.
  void _TileDragTo(const QPoint &at);
  /// The keys on the tiles: the arrows move through the flow and select,
  /// Ctrl moves only, Space adds the current tile and Ctrl+Space toggles it.
  bool _TileKey(QKeyEvent *key);
  ZULDlgDialog *_OpenHeadlessDialog() const;
  std::vector<int> _Selected() const;
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  /// Watches the window the panel is shown in, when it is not its own: a
  /// docked or floating dock's main window, never the dock.
  void _WatchWindow();
  /// The window around the panel was closed (or, a dialog, answered): the
  /// panel is cancelled unless it was answered already.
  void _WindowGone();

  ZULGuiPanelParts _Parts;
  ZULListView *_View = nullptr;
  QToolBar *_Toolbar = nullptr;
  std::vector<std::pair<ZULDlgPushButton *, QAction *>> _Buttons;
  ZULGuiListModel *_ListModel = nullptr;
  ZULGuiListWidget *_List = nullptr;
  ZULGuiTileModel *_TileModel = nullptr;
  QListView *_TileView = nullptr;
  QComboBox *_TileSortColumn = nullptr;
  QComboBox *_TileSortOrder = nullptr;
  QLabel *_Help = nullptr;
  QLabel *_Status = nullptr;
  QLabel *_Error = nullptr;
  QPushButton *_SaveButton = nullptr;
  QPushButton *_CancelButton = nullptr;
  QPointer<QMenu> _Menu;
  QPointer<QDialog> _Dialog;
  /// The host's window around the panel, watched for its closing.
  QPointer<QWidget> _Watched;
  /// The watched window was asked to close; its hiding is its closing.
  bool _WindowClosing = false;
  ZULDlgDialog *_DialogFor = nullptr;
  /// The headless control behind each control of the dialog's window.
  std::vector<std::pair<ZULDialog *, QWidget *>> _DialogControls;
  StateListener *_StateListener = nullptr;
  /// Hears the tree go; unlike the state listener it outlives Detach and
  /// the answer, since the tile model and the toolbar still point into it.
  GoneListener *_GoneListener = nullptr;
  bool _TreeIsGone = false;
  /// The tree opened or closed a dialog since the window last looked.
  bool _DialogStale = false;
  bool _Finished = false;
  bool _Fitted = false;
  bool _InTileKey = false;
  /// The anchor of the tiles' ranges, the tile a drag last reached (both
  /// 1-based, 0 for none) and whether the drag adds to the selection.
  int _TileAnchor = 0;
  int _TileDrag = 0;
  bool _TileDragExtends = false;
  /// The selected rows as the last Sync read them.
  std::vector<int> _SelectedNow;
};
