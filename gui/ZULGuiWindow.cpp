/*
 * Shows the headless save panel in Qt widgets and sends the user's gestures back to it. A gesture
 * acts on the headless object first; then Sync, or for a dialog's check box only
 * _SyncDialogControls, reads the tree again and corrects the widgets. The constructor chooses
 * tiles or a list once, and the members of the branch not taken stay null, which other methods
 * test to tell the two apart. Headless pointers serve as keys: toolbar actions and the dialog's
 * window are built anew when those pointers change, and otherwise only refreshed.
 */
#include "ZULGuiWindow.h"

#include "ZULCAfrPanelComponent.h"
#include "ZULDlgCheckButton.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgDialog.h"
#include "ZULDlgFrame.h"
#include "ZULDlgLabel.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparator.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULGuiIcons.h"
#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiTileModel.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSavePanel.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameVocabulary.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// fromStdString decodes the bytes as UTF-8, so both overloads need text in that encoding.
QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }
QString qt(const ZULString &text) { return QString::fromStdString(text.Str()); }

/// "1 row", "2 rows": the window has no translations, through which "%n
/// row(s)" would be spelt out.
QString count(int n, const char *one, const char *many) {
  // Only 1 takes the singular: 0 gives "0 rows".
  return QString::number(n) + ' ' + QLatin1String(n == 1 ? one : many);
}

bool sensitive(const ZULDialog &widget) { return widget.GetSensitivity() != ZULDlgSensitivityOff; }

/// Draws a tile selected when the headless tile view has it selected.
class TileDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Top;
    option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    // The flag is both set and cleared, so that SelectedRole alone decides the highlight, whatever
    // state the view passed in.
    if (index.data(ZULGuiTileModel::SelectedRole).toBool())
      option->state |= QStyle::State_Selected;
    else
      option->state &= ~QStyle::State_Selected;
  }
};

/// The window of a headless dialog: OK, Cancel and the close box are the
/// headless dialog's answers.
class DialogWindow : public QDialog {
public:
  DialogWindow(ZULDlgDialog *dialog, std::function<void()> answered, QWidget *parent)
      : QDialog(parent), _Dialog(dialog), _Answered(std::move(answered)) {}
  // Sends the headless dialog at most one answer. _Done is set before the call, so an answer that
  // leads back here, or a second click before the window is taken down, does nothing.
  void Answer(int (ZULDlgDialog::*answer)()) {
    if (_Done)
      return;
    _Done = true;
    (_Dialog->*answer)();
    // Comes after the headless answer, because the callback asks for a Sync that must read its
    // outcome.
    _Answered();
  }

protected:
  // The QDialog versions are not called, so the window does not hide itself: _SyncDialog does that
  // once the command reports another open dialog, or none. Escape reaches reject and so counts as
  // Cancel.
  void accept() override { Answer(&ZULDlgDialog::PressOK); }
  void reject() override { Answer(&ZULDlgDialog::PressCancel); }
  void closeEvent(QCloseEvent *event) override {
    // Keeps Qt from closing the window by itself; the close box is only passed on as an answer.
    event->ignore();
    Answer(&ZULDlgDialog::Close);
  }

private:
  ZULDlgDialog *_Dialog;
  std::function<void()> _Answered;
  bool _Done = false;
};

} // namespace

ZULGuiWindow::ZULGuiWindow(ZULHostSavePanel &panel, QWidget *parent)
    : QMainWindow(parent), _Panel(panel) {
  setObjectName("SavePanel");
  setWindowTitle(tr("Save"));
  _Toolbar = addToolBar(QStringLiteral("SaveToolBar"));
  _Toolbar->setObjectName("SaveToolBar");
  _Toolbar->setMovable(false);
  _Toolbar->setIconSize(QSize(24, 24));

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  if (ZULHUXTreeViewFrame *tiles = _Panel.GetTiles()) {
    _Help = new QLabel(central);
    _Help->setObjectName("FormSavePanel_1");
    _Help->setWordWrap(true);
    layout->addWidget(_Help);
    _TileModel = new ZULGuiTileModel(tiles, this);
    _TileView = new QTableView(central);
    _TileView->setObjectName("MyHUXImmersiveView_SavePanel");
    _TileView->setModel(_TileModel);
    _TileView->setItemDelegate(new TileDelegate(_TileView));
    // Qt's own selection is off, since it would be a second one beside that of the headless tile
    // view.
    _TileView->setSelectionMode(QAbstractItemView::NoSelection);
    _TileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _TileView->setShowGrid(false);
    _TileView->setIconSize(QSize(32, 32));
    _TileView->setWordWrap(true);
    _TileView->horizontalHeader()->hide();
    _TileView->verticalHeader()->hide();
    _TileView->horizontalHeader()->setDefaultSectionSize(220);
    _TileView->verticalHeader()->setDefaultSectionSize(150);
    // In a scrolling view the mouse events go to the viewport, so a filter on the view itself
    // would miss the clicks.
    _TileView->viewport()->installEventFilter(this);
    layout->addWidget(_TileView);
  } else {
    ZULListView *view = _Panel.Command().GetView();
    _ListModel = new ZULGuiListModel(view, _Panel.Command().GetModel(), this);
    _List = new ZULGuiListWidget(_ListModel, central);
    layout->addWidget(_List);
    connect(_List, &ZULGuiListWidget::Changed, this, &ZULGuiWindow::Sync);
    connect(_List, &ZULGuiListWidget::SelectAllAsked, this, &ZULGuiWindow::_SelectAll);
    connect(_List, &ZULGuiListWidget::MenuOpened, this, &ZULGuiWindow::_ShowMenu);
  }
  setCentralWidget(central);
  _Status = new QLabel(this);
  _Status->setObjectName("StatusLine");
  statusBar()->addWidget(_Status, 1);
  resize(1100, 640);
  // Must stay last: _SyncStatus and _SyncToolbar use their widgets without a null test.
  Sync();
}

ZULGuiWindow::~ZULGuiWindow() {
  // The headless tree may go before the Qt objects do.
  if (_ListModel)
    _ListModel->Detach();
}

void ZULGuiWindow::Sync() {
  _SyncToolbar();
  if (_List) {
    _List->SyncHeader();
    // update only schedules a paint, so several Syncs in one turn of the event loop cost a single
    // repaint.
    _List->viewport()->update();
  }
  if (_TileModel)
    _TileModel->Reload();
  _SyncImmersive();
  _SyncDialog();
  _SyncStatus();
}

// Searches the buttons of the last Sync in toolbar order; of two with the same name, the first is
// found.
QAction *ZULGuiWindow::ButtonAction(const QString &name) const {
  for (const auto &[button, action] : _Buttons)
    if (qt(button->GetName()) == name)
      return action;
  return nullptr;
}

void ZULGuiWindow::_SyncToolbar() {
  const std::vector<ZULDlgPushButton *> buttons = _Panel.ToolbarButtons();
  // The same buttons in the same order keep their actions, so pointers got from ButtonAction stay
  // good. Going from A, B to B, A, or to A alone, builds all of them anew.
  bool same = buttons.size() == _Buttons.size();
  for (size_t k = 0; same && k < buttons.size(); ++k)
    same = buttons[k] == _Buttons[k].first;
  if (!same) {
    // clear only takes the actions off the toolbar; they belong to the window and have to be
    // deleted one by one.
    _Toolbar->clear();
    for (auto &entry : _Buttons)
      delete entry.second;
    _Buttons.clear();
    for (ZULDlgPushButton *button : buttons) {
      auto *action = new QAction(this);
      action->setObjectName(qt(button->GetName()));
      connect(action, &QAction::triggered, this, [this, button] {
        button->Press();
        Sync();
      });
      _Toolbar->addAction(action);
      _Buttons.emplace_back(button, action);
    }
  }
  for (const auto &[button, action] : _Buttons) {
    // State is read at each Sync, even when the actions were kept. A button without a title shows
    // its name.
    const QString title = qt(button->GetShownTitle());
    action->setText(title.isEmpty() ? qt(button->GetName()) : title);
    action->setToolTip(action->text());
    action->setIcon(ZULGuiIcons::Icon(qt(button->GetIconName())));
    action->setEnabled(sensitive(*button));
    action->setVisible(button->GetVisibility() != ZULDlgHide);
  }
}

void ZULGuiWindow::_SyncImmersive() {
  // The list panel leaves here, with its toolbar untouched and no _Help to fill. Past this point
  // _Help is used untested, so an immersive panel has to come with tiles.
  if (!_Panel.GetImmersivePanel())
    return;
  // The dashboard settings decide whether the panel shows its toolbar and
  // its help area.
  ZULCAfrPanelComponent *toolbar = _Panel.FindImmersivePart("SaveToolBar");
  // A part that is not found counts as hidden.
  _Toolbar->setVisible(toolbar && toolbar->GetVisibility());
  ZULCAfrPanelComponent *help = _Panel.FindImmersivePart("FormSavePanel_1");
  ZULCAfrPanelComponent *item = _Panel.FindImmersivePart("SaveItem1");
  // The item's text is a key into the message catalogue, not the words to show. No item, or an
  // empty key, leaves the help area blank.
  const std::string key = item ? item->GetText().Str() : "";
  _Help->setText(key.empty() ? QString()
                             : qt(ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, key.c_str(),
                                                              nullptr, 0, ZULUnicodeString(key))));
  _Help->setVisible(help && help->GetVisibility());
}

void ZULGuiWindow::_SyncStatus() {
  ZULHostSaveCommand &command = _Panel.Command();
  // The counts are the frame's own, from its last fill.
  const ZULHostSaveCommand::Statistics &counts = command.GetStatistics();
  const int selected = command.GetSelectedRows().Size();
  QString text;
  if (_Panel.GetTiles()) {
    text = count(counts.Rows, "tile", "tiles");
  } else {
    ZULListView *view = command.GetView();
    text = count(counts.Rows, "row", "rows");
    // An empty column name means that the list is not sorted, and the clause is left out. Both
    // arguments go through one arg call, so a "%2" inside a column name is not replaced.
    if (view && !view->GetSortedColumn().Str().empty())
      text += tr(", sorted by %1 %2")
                  .arg(qt(view->GetSortedColumn()),
                       view->GetSortedOrder() == 1 ? tr("descending") : tr("ascending"));
  }
  // With 3 rows for 1 object and nothing selected, a list sorted by Name reads "3 rows, sorted by
  // Name descending for 1 object, 0 selected".
  text += " for " + count(counts.Counted, "object", "objects");
  text += ", " + QString::number(selected) + " selected";
  _Status->setText(text);
}

void ZULGuiWindow::_SelectAll() {
  _Panel.SelectAll();
  Sync();
}

void ZULGuiWindow::_ShowMenu(const QPoint &global) {
  ZULListView *view = _Panel.Command().GetView();
  ZULDlgContextualMenu *menu = view ? view->GetMenu() : nullptr;
  // The old menu may still be handling an event, so its deletion waits for the event loop.
  if (_Menu)
    _Menu->deleteLater();
  _Menu = new QMenu(this);
  _Menu->setObjectName("ContextualMenu");
  // Without a headless menu nothing pops up, and ContextMenu gives an empty menu rather than that
  // of an earlier click.
  if (!menu)
    return;
  for (ZULDialog *entry : menu->GetItems()) {
    if (dynamic_cast<ZULDlgSeparatorItem *>(entry)) {
      _Menu->addSeparator();
      continue;
    }
    auto *item = dynamic_cast<ZULDlgPushItem *>(entry);
    if (!item)
      continue;
    QAction *action =
        _Menu->addAction(ZULGuiIcons::Icon(qt(item->GetIconName())), qt(item->GetShownTitle()));
    action->setObjectName(qt(item->GetName()));
    action->setEnabled(sensitive(*item));
    action->setVisible(item->GetVisibility() != ZULDlgHide);
    // The headless menu is rebuilt at each right click: the item is looked
    // up again by name when chosen, never kept.
    const ZULString name = item->GetName();
    connect(action, &QAction::triggered, this, [this, name] {
      ZULListView *v = _Panel.Command().GetView();
      ZULDlgContextualMenu *m = v ? v->GetMenu() : nullptr;
      // If the menu or the item has gone by now, nothing is chosen, but the window is still read
      // again.
      if (auto *chosen = m ? dynamic_cast<ZULDlgPushItem *>(m->FindItem(name)) : nullptr)
        chosen->Choose();
      Sync();
    });
  }
  // popup returns at once, unlike exec, so the menu has to live on in _Menu after this method
  // ends.
  _Menu->popup(global);
}

void ZULGuiWindow::_SyncDialog() {
  ZULDlgDialog *open = _Panel.Command().GetOpenDialog();
  // The window is built once for each headless dialog that opens; while the same one stays open,
  // only its controls are refreshed.
  if (open != _DialogFor) {
    if (_Dialog) {
      // Hidden at once, because deleteLater leaves the window alive until the event loop runs.
      _Dialog->hide();
      _Dialog->deleteLater();
    }
    _Dialog = nullptr;
    // These pairs point into the dialog being left and to widgets about to be deleted, so they
    // must not outlast it.
    _DialogControls.clear();
    _DialogFor = open;
    if (!open)
      return;
    auto *window = new DialogWindow(
        open,
        [this] { QMetaObject::invokeMethod(this, &ZULGuiWindow::Sync, Qt::QueuedConnection); },
        this);
    _Dialog = window;
    window->setObjectName(qt(open->GetName()));
    window->setWindowTitle(qt(open->GetShownTitle()));
    auto *layout = new QVBoxLayout(window);
    // Each container of the headless dialog lays its children out in a
    // grid; the window does the same, container by container.
    std::function<QWidget *(ZULDialog *)> build = [&](ZULDialog *container) {
      auto *widget = new QWidget;
      auto *grid = new QGridLayout(widget);
      for (ZULCommand *child : container->GetChildren()) {
        auto *control = dynamic_cast<ZULDialog *>(child);
        if (!control)
          continue;
        QWidget *made = nullptr;
        // The kinds are tested before the general case of a control with children. A control of
        // another kind without children gets no widget.
        if (auto *box = dynamic_cast<ZULDlgCheckButton *>(control)) {
          auto *check = new QCheckBox(qt(box->GetShownTitle()));
          connect(check, &QCheckBox::toggled, this, [this, box](bool on) {
            box->Click(on);
            // A click may change the state of other controls, so all of them are read again.
            _SyncDialogControls();
          });
          made = check;
        } else if (dynamic_cast<ZULDlgLabel *>(control)) {
          made = new QLabel(qt(control->GetShownTitle()));
        } else if (dynamic_cast<ZULDlgSeparator *>(control)) {
          auto *line = new QFrame;
          line->setFrameShape(QFrame::HLine);
          made = line;
        } else if (!control->GetChildren().empty()) {
          // A frame, or any container: its own grid.
          made = build(control);
        }
        if (!made)
          continue;
        made->setObjectName(qt(control->GetName()));
        const ZULGridConstraints &g = control->GetGridConstraints();
        // A span of 0 becomes one cell, and so does -1, which Qt would take as reaching to the
        // grid's edge.
        grid->addWidget(made, g.Row, g.Column, std::max(1, g.RowSpan), std::max(1, g.ColumnSpan));
        _DialogControls.emplace_back(control, made);
      }
      return widget;
    };
    layout->addWidget(build(open));
    auto *answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
    answers->setObjectName("Answers");
    connect(answers, &QDialogButtonBox::accepted, window, &QDialog::accept);
    connect(answers, &QDialogButtonBox::rejected, window, &QDialog::reject);
    layout->addWidget(answers);
    // The check boxes get their first state here. It must follow the layout work: setVisible(true)
    // on a widget without a parent would open it as a window of its own.
    _SyncDialogControls();
    // show does not block, so a caller driving the panel goes on while the dialog is open.
    window->show();
    return;
  }
  _SyncDialogControls();
}

void ZULGuiWindow::_SyncDialogControls() {
  for (const auto &[control, widget] : _DialogControls) {
    widget->setEnabled(sensitive(*control));
    widget->setVisible(control->GetVisibility() != ZULDlgHide);
    if (auto *box = dynamic_cast<ZULDlgCheckButton *>(control)) {
      // The cast holds because build makes a QCheckBox for every ZULDlgCheckButton.
      auto *check = static_cast<QCheckBox *>(widget);
      // Without the blocker, setChecked would emit toggled and send the headless box a click that
      // the user never made.
      const QSignalBlocker quiet(check);
      check->setChecked(box->IsChecked());
    }
  }
}

bool ZULGuiWindow::eventFilter(QObject *watched, QEvent *event) {
  if (_TileView && watched == _TileView->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int tile = _TileModel->TileOf(_TileView->indexAt(mouse->position().toPoint()));
    // A press beside the tiles gives 0 and, like the other mouse buttons, selects nothing.
    if (tile > 0 && mouse->button() == Qt::LeftButton) {
      // The tile view's own click: the frame hears of it through its
      // selection event.
      _Panel.GetTiles()->SelectItem(tile, (mouse->modifiers() & Qt::ControlModifier) != 0);
      Sync();
    }
    // Each press on the viewport stops here, so the table never acts on it. The second press of a
    // double click has its own event type and passes on, so a double click calls SelectItem once.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}
