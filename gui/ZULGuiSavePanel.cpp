#include "ZULGuiSavePanel.h"

#include "ZULCAfrPanelComponent.h"
#include "ZULDialogStateChange.h"
#include "ZULDlgCheckButton.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgDialog.h"
#include "ZULDlgFrame.h"
#include "ZULDlgLabel.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparator.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULEventSubscriber.h"
#include "ZULGuiIcons.h"
#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiText.h"
#include "ZULGuiTileModel.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULIHUXBaseUI.h"
#include "ZULListView.h"
#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameExcludeDlg.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"
#include "ZULPLMUIListObject.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

QString shown(const ZULUnicodeString &text) { return ZULGuiText::Shown(text.Str()); }
QString shown(const ZULString &text) { return ZULGuiText::Shown(text.Str()); }

bool sensitive(const ZULDialog &widget) { return widget.GetSensitivity() != ZULDlgSensitivityOff; }

/// Numbers as the user's locale groups their digits; the C locale, which
/// groups nothing, reads as English.
QString number(long long n) {
  QLocale locale;
  if (locale.language() == QLocale::C)
    locale = QLocale(QLocale::English, QLocale::UnitedStates);
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(n);
}

/// The lines of a tile's text: Qt hands a text over with its line feeds
/// made line separators.
QStringList tileLines(QString text) {
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

/// Draws a tile: its icon, its name in bold as its title and its fields
/// under it, as high as its lines; selected only when the headless tile
/// view has it selected.
class TileDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStringList lines = tileLines(item.text);
    // The style draws the background and the icon; the lines are ours.
    item.text.clear();
    if (item.state & QStyle::State_Selected)
      painter->fillRect(item.rect, item.palette.brush(QPalette::Normal, QPalette::Highlight));
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    // The style would frame the text it no longer draws: the whole tile is
    // framed below instead.
    const bool focused = item.state & QStyle::State_HasFocus;
    item.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    painter->save();
    painter->setPen(item.palette.color(QPalette::Normal, (item.state & QStyle::State_Selected)
                                                             ? QPalette::HighlightedText
                                                             : QPalette::Text));
    QRect text =
        item.rect.adjusted(Margin + item.decorationSize.width() + Margin, Margin, -Margin, -Margin);
    for (qsizetype k = 0; k < lines.size(); ++k) {
      QFont font = item.font;
      font.setBold(k == 0);
      painter->setFont(font);
      const QFontMetrics metrics(font);
      painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        metrics.elidedText(lines[k], Qt::ElideRight, text.width()));
      text.setTop(text.top() + metrics.lineSpacing());
    }
    painter->restore();
    if (focused) {
      // The current tile is framed whenever the tiles have the keyboard, as
      // the list frames its current row: a user moving with Ctrl and the
      // arrows sees where Space will act.
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(item);
      focus.state |= QStyle::State_KeyboardFocusChange;
      focus.backgroundColor = item.palette.color(
          (item.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Base);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, item.widget);
    }
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStringList lines = tileLines(item.text);
    int width = 0, height = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
      QFont font = item.font;
      font.setBold(k == 0);
      const QFontMetrics metrics(font);
      width = std::max(width, metrics.horizontalAdvance(lines[k]));
      height += metrics.lineSpacing();
    }
    // Wide enough for its longest line, up to a limit: a long comment is
    // cut, the tile keeps its place in the flow.
    // A pixel or two more than the text measures: rounded advances must not
    // cut a line that fits.
    width = std::min(width + 2, MaxTextWidth);
    return {Margin + item.decorationSize.width() + Margin + width + Margin,
            std::max(height, item.decorationSize.height()) + 2 * Margin};
  }

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Left;
    option->decorationAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (index.data(ZULGuiTileModel::SelectedRole).toBool())
      option->state |= QStyle::State_Selected;
    else
      option->state &= ~QStyle::State_Selected;
  }

private:
  static constexpr int Margin = 6;
  static constexpr int MaxTextWidth = 360;
};

/// The window of a headless dialog, modal to the panel: OK, Cancel, Enter,
/// Esc and the close box are the headless dialog's answers.
class DialogWindow : public QDialog {
public:
  DialogWindow(ZULDlgDialog *dialog, std::function<void()> answered, QWidget *parent)
      : QDialog(parent), _Dialog(dialog), _Answered(std::move(answered)) {}
  void Answer(int (ZULDlgDialog::*answer)()) {
    if (_Done)
      return;
    _Done = true;
    (_Dialog->*answer)();
    _Answered();
  }

protected:
  void accept() override { Answer(&ZULDlgDialog::PressOK); }
  void reject() override { Answer(&ZULDlgDialog::PressCancel); }
  void closeEvent(QCloseEvent *event) override {
    event->ignore();
    Answer(&ZULDlgDialog::Close);
  }

private:
  ZULDlgDialog *_Dialog;
  std::function<void()> _Answered;
  bool _Done = false;
};

ZULListView *findView(ZULPLMListFrm *frame) {
  // The frame's view class is the module's own; a host finds it in the
  // widget tree, by the name the frame gives it, as the platform's view.
  return frame ? dynamic_cast<ZULListView *>(frame->FindChild(ZULString("PropagateTableView")))
               : nullptr;
}

ZULPLMListFrameViewModel *modelOf(ZULListView *view) {
  if (!view)
    return nullptr;
  ZULIViewModel_var model = view->GetModel();
  return model ? dynamic_cast<ZULPLMListFrameViewModel *>(model->GetImpl()) : nullptr;
}

ZULCAfrPanelComponent *findPart(ZULCAfrPanelComponent *root, const char *name) {
  return root ? root->FindPart(name) : nullptr;
}

/// The key by which the list runs the command of a menu item or toolbar
/// button named `name`, or none: shown beside the command, as Qt shows an
/// action's shortcut, so that the keys can be found from the mouse.
QKeySequence listKeyOf(const std::string &name) {
  if (name == "SelectAll")
    return QKeySequence(QKeySequence::SelectAll);
  if (name == "ID_ExcludeFromScope" || name == "IDD_ExcludeButton")
    return QKeySequence(Qt::Key_Delete);
  return {};
}

/// How many names a confirmation lists before it says how many more.
constexpr size_t FewNames = 5;

/// The first few names of `count`, then how many more: what a confirmation
/// lists.
QString someNames(const std::vector<std::string> &names, size_t count) {
  QStringList shownNames;
  for (size_t k = 0; k < names.size() && k < FewNames; ++k)
    shownNames << ZULGuiText::Shown(names[k]);
  QString text = shownNames.join(", ");
  const size_t listed = static_cast<size_t>(shownNames.size());
  if (count > listed)
    text += QObject::tr(" and %1 more").arg(number(static_cast<long long>(count - listed)));
  return text;
}

} // namespace

/// Hears the tree's changes of sensitivity and visibility on the widget's
/// behalf: the widget is a QObject, the publisher calls back a subscriber.
class ZULGuiSavePanel::StateListener : public ZULEventSubscriber {
public:
  explicit StateListener(ZULGuiSavePanel *owner) : _Owner(owner) {}
  void Listen(ZULEventSubscriber *root) {
    AddCallback(root, ZULDialogStateChangedEvent,
                static_cast<ZULSubscriberMethod>(&StateListener::OnChanged), nullptr);
  }
  void OnChanged(ZULCallbackInfo, void *, ZULNotification *notification, void *, ZULCallback) {
    if (auto *change = dynamic_cast<ZULDialogStateChange *>(notification))
      _Owner->_OnStateChanged(change->GetWidget());
  }

private:
  ZULGuiSavePanel *_Owner;
};

/// Hears the frame, or a toolbar kept outside it, being destroyed.
class ZULGuiSavePanel::GoneListener : public ZULEventSubscriber {
public:
  explicit GoneListener(ZULGuiSavePanel *owner) : _Owner(owner) {}
  void Listen(ZULEventSubscriber *command) {
    AddCallback(command, ZULCommandDestroyedEvent,
                static_cast<ZULSubscriberMethod>(&GoneListener::OnGone), nullptr);
  }
  void OnGone(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) {
    _Owner->_TreeGone();
  }

private:
  ZULGuiSavePanel *_Owner;
};

ZULGuiSavePanel::ZULGuiSavePanel(const ZULGuiPanelParts &parts, QWidget *parent)
    : QWidget(parent), _Parts(parts) {
  setObjectName("SavePanel");
  setWindowTitle(ZULGuiText::Shown(
      ZULMsgCatalog::ResourceText(ZULPLMListFrmCatalog, "Title", ZULUnicodeString("Save Scope"))
          .Str()));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // The title is what a screen reader calls the toolbar; the panel's part
  // keeps its name.
  _Toolbar = new QToolBar(tr("Commands"), this);
  _Toolbar->setObjectName("SaveToolBar");
  _Toolbar->setIconSize(QSize(24, 24));
  layout->addWidget(_Toolbar);

  if (ZULHUXTreeViewFrame *tiles = _Parts.Tiles) {
    _Help = new QLabel(this);
    _Help->setObjectName("FormSavePanel_1");
    _Help->setTextFormat(Qt::PlainText);
    _Help->setWordWrap(true);
    layout->addWidget(_Help);
    // The tile view's sort: by any column, either order.
    auto *sortRow = new QHBoxLayout;
    auto *sortLabel = new QLabel(tr("Sort by"), this);
    _TileSortColumn = new QComboBox(this);
    _TileSortColumn->setObjectName("TileSortColumn");
    _TileSortColumn->addItem(tr("Fill order"), QString());
    ZULListValZULString ids, extraIds;
    ZULListValZULUnicodeString titles;
    tiles->GetColumns(ids, titles, extraIds);
    for (int c = 1; c <= ids.Size(); ++c)
      _TileSortColumn->addItem(c <= titles.Size() ? shown(titles[c]) : shown(ids[c]),
                               QString::fromStdString(ids[c].Str()));
    _TileSortOrder = new QComboBox(this);
    _TileSortOrder->setObjectName("TileSortOrder");
    _TileSortOrder->addItem(tr("Ascending"), 0);
    _TileSortOrder->addItem(tr("Descending"), 1);
    _TileSortColumn->setAccessibleName(tr("Sort by"));
    _TileSortOrder->setAccessibleName(tr("Sort order"));
    sortLabel->setBuddy(_TileSortColumn);
    sortRow->addWidget(sortLabel);
    sortRow->addWidget(_TileSortColumn);
    sortRow->addWidget(_TileSortOrder);
    sortRow->addStretch(1);
    layout->addLayout(sortRow);
    connect(_TileSortColumn, &QComboBox::activated, this, &ZULGuiSavePanel::_SortTiles);
    connect(_TileSortOrder, &QComboBox::activated, this, &ZULGuiSavePanel::_SortTiles);

    _TileModel = new ZULGuiTileModel(tiles, this);
    _TileView = new QListView(this);
    _TileView->setObjectName("MyHUXImmersiveView_SavePanel");
    _TileView->setAccessibleName(tr("Objects to save"));
    _TileView->setModel(_TileModel);
    _TileView->setItemDelegate(new TileDelegate(_TileView));
    // Tiles flow to the width of the panel, each as high as its lines.
    _TileView->setViewMode(QListView::IconMode);
    _TileView->setFlow(QListView::LeftToRight);
    _TileView->setWrapping(true);
    _TileView->setResizeMode(QListView::Adjust);
    _TileView->setMovement(QListView::Static);
    _TileView->setSpacing(6);
    _TileView->setWordWrap(true);
    _TileView->setUniformItemSizes(false);
    _TileView->setSelectionMode(QAbstractItemView::NoSelection);
    _TileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _TileView->setIconSize(QSize(32, 32));
    _TileView->viewport()->installEventFilter(this);
    _TileView->installEventFilter(this);
    layout->addWidget(_TileView, 1);
  } else {
    _View = findView(_Parts.Frame);
    _ListModel = new ZULGuiListModel(_View, modelOf(_View), this);
    _List = new ZULGuiListWidget(_ListModel, this);
    _List->setAccessibleName(tr("Objects to save"));
    layout->addWidget(_List, 1);
    connect(_List, &ZULGuiListWidget::Changed, this, &ZULGuiSavePanel::_Refresh);
    connect(_List, &ZULGuiListWidget::SelectAllAsked, this, &ZULGuiSavePanel::_SelectAll);
    connect(_List, &ZULGuiListWidget::MenuOpened, this, &ZULGuiSavePanel::_ShowMenu);
    if (_Parts.ZoomState)
      _List->SetZoomState(_Parts.ZoomState);
    connect(_List, &ZULGuiListWidget::ZoomToggleAsked, this, [this](int) {
      const int toggle = 0;
      if (_Parts.Frame)
        _Parts.Frame->ZoomSelectedObjects(toggle);
      _Refresh();
    });
    connect(_List, &ZULGuiListWidget::ExcludeAsked, this, [this] {
      QAction *exclude = ButtonAction("IDD_ExcludeButton");
      if (exclude && exclude->isEnabled() && exclude->isVisible())
        exclude->trigger();
    });
  }

  auto *foot = new QHBoxLayout;
  _Status = new QLabel(this);
  _Status->setObjectName("StatusLine");
  _Status->setTextFormat(Qt::PlainText);
  foot->addWidget(_Status, 1);
  _Error = new QLabel(this);
  _Error->setObjectName("SaveError");
  _Error->setTextFormat(Qt::PlainText);
  _Error->hide();
  foot->addWidget(_Error);
  _SaveButton = new QPushButton(tr("Save"), this);
  _SaveButton->setObjectName("SaveButton");
  // Save is the default button of a panel that is its own window; in a
  // host's dialog the host's own OK stays the default (see event()).
  _SaveButton->setDefault(isWindow());
  _CancelButton = new QPushButton(tr("Cancel"), this);
  _CancelButton->setObjectName("CancelButton");
  // As in a dialog, Enter presses the foot's button that has the keyboard
  // (Qt does so only inside a QDialog unless told).
  _SaveButton->setAutoDefault(true);
  _CancelButton->setAutoDefault(true);
  foot->addWidget(_SaveButton);
  foot->addWidget(_CancelButton);
  layout->addLayout(foot);
  connect(_SaveButton, &QPushButton::clicked, this, [this] { PressSave(); });
  connect(_CancelButton, &QPushButton::clicked, this, [this] { PressCancel(); });

  resize(1100, 640);
  _Listen();
  Sync();
  // The keys reach the list from the first moment.
  if (_List)
    _List->setFocus(Qt::OtherFocusReason);
  else if (_TileView)
    _TileView->setFocus(Qt::OtherFocusReason);
}

void ZULGuiSavePanel::closeEvent(QCloseEvent *event) {
  // The close box of a panel that is its own window answers it as Cancel.
  if (!_Finished && isWindow())
    PressCancel();
  QWidget::closeEvent(event);
}

void ZULGuiSavePanel::keyPressEvent(QKeyEvent *event) {
  // A panel that is its own window answers Escape as a dialog does; inside
  // a host's window the key goes on to it (a dialog's Escape rejects it,
  // which cancels the panel as its closing does).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow() &&
      !_Finished) {
    event->accept();
    PressCancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ZULGuiSavePanel::_WatchWindow() {
  QWidget *top = window();
  // A dock can be closed and shown again: the panel goes with the window
  // that holds the dock.
  while (qobject_cast<QDockWidget *>(top) && top->parentWidget())
    top = top->parentWidget()->window();
  if (top == this)
    top = nullptr;
  if (top == _Watched)
    return;
  if (_Watched)
    _Watched->removeEventFilter(this);
  _Watched = top;
  if (top)
    top->installEventFilter(this);
}

void ZULGuiSavePanel::_WindowGone() {
  _WindowClosing = false;
  if (!_Finished)
    PressCancel();
}

bool ZULGuiSavePanel::event(QEvent *event) {
  // Put in a host's dialog, a default Save would take Enter from the
  // host's own fields and buttons and save: the host's dialog chooses its
  // default button, as it would among its own.
  if (event->type() == QEvent::ParentChange && _SaveButton)
    _SaveButton->setDefault(isWindow());
  return QWidget::event(event);
}

void ZULGuiSavePanel::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _WatchWindow();
  // The columns fit what the first look shows: the rows on screen, once
  // the list has its height.
  if (_List && !_Fitted && !(_Parts.HasStoredWidths && _Parts.HasStoredWidths())) {
    if (QLayout *l = layout())
      l->activate();
    _List->FitColumns();
  }
  _Fitted = true;
}

ZULGuiSavePanel::~ZULGuiSavePanel() {
  // The headless tree may go before the Qt objects do.
  Detach();
  if (_GoneListener)
    _GoneListener->Release();
}

void ZULGuiSavePanel::Detach() {
  if (_StateListener) {
    // The subscriber leaves no callback behind on the tree.
    _StateListener->Release();
    _StateListener = nullptr;
  }
  if (_ListModel)
    _ListModel->Detach();
  _View = nullptr;
}

void ZULGuiSavePanel::_Listen() {
  if (!_Parts.Frame)
    return;
  _StateListener = new StateListener(this);
  _GoneListener = new GoneListener(this);
  // Changes are published up the tree: its root tells of every widget
  // under it. A toolbar a host keeps outside its frame is heard apart.
  _StateListener->Listen(_Parts.Frame);
  _GoneListener->Listen(_Parts.Frame);
  bool underFrame = false;
  for (ZULCommand *at = _Parts.Toolbar; at && !underFrame; at = at->GetFather())
    underFrame = at == _Parts.Frame;
  if (_Parts.Toolbar && !underFrame) {
    _StateListener->Listen(_Parts.Toolbar);
    _GoneListener->Listen(_Parts.Toolbar);
  }
}

void ZULGuiSavePanel::_TreeGone() {
  // Heard inside the tree's destructor: nothing of it may be called, and
  // the host's parts may go with it, so the panel keeps none of them.
  if (_TreeIsGone)
    return;
  _TreeIsGone = true;
  Detach();
  if (_Menu)
    _Menu->close();
  if (_Dialog) {
    _Dialog->hide();
    _Dialog->deleteLater();
  }
  _Dialog = nullptr;
  _DialogFor = nullptr;
  _DialogControls.clear();
  _Toolbar->clear();
  for (auto &entry : _Buttons)
    delete entry.second;
  _Buttons.clear();
  _Toolbar->hide();
  if (_TileModel) {
    // The tiles may go with the frame; the view shows none from now on.
    ZULGuiTileModel *old = _TileModel;
    _TileModel = new ZULGuiTileModel(nullptr, this);
    _TileView->setModel(_TileModel);
    delete old;
  }
  _Parts = ZULGuiPanelParts();
  if (_List)
    _List->SetZoomState({});
  _Status->clear();
  _Error->hide();
  setEnabled(false);
  if (_Finished)
    return;
  _Finished = true;
  // From the event loop, so that the host's slot does not run inside its
  // own tree's destructor.
  QMetaObject::invokeMethod(
      this, [this] { emit Finished(false); }, Qt::QueuedConnection);
}

void ZULGuiSavePanel::Sync() {
  if (_Finished)
    return;
  _SyncToolbar();
  _SyncImmersive();
  _DialogStale = true;
  _Refresh();
}

void ZULGuiSavePanel::_Refresh() {
  if (_Finished)
    return;
  // Asked once a gesture: after select all on a long list it is long.
  _SelectedNow = _Selected();
  if (_List) {
    _List->SyncHeader();
    _List->MirrorSelection(_SelectedNow);
    _List->viewport()->update();
  }
  if (_TileModel)
    _TileModel->Reload();
  _FlushDialog();
  _SyncStatus();
}

void ZULGuiSavePanel::_OnStateChanged(ZULDialog *widget) {
  if (!widget || _Finished)
    return;
  if (dynamic_cast<ZULDlgDialog *>(widget)) {
    // The dialog's window is built once the gesture that opened it is
    // over: the frame may still set up the dialog's controls after it
    // shows it.
    if (!_DialogStale)
      QMetaObject::invokeMethod(this, &ZULGuiSavePanel::_FlushDialog, Qt::QueuedConnection);
    _DialogStale = true;
    return;
  }
  for (const auto &[button, action] : _Buttons)
    if (button == widget) {
      action->setEnabled(sensitive(*button));
      action->setVisible(button->GetVisibility() != ZULDlgHide);
      return;
    }
  for (const auto &[control, made] : _DialogControls)
    if (control == widget) {
      made->setEnabled(sensitive(*control));
      made->setVisible(control->GetVisibility() != ZULDlgHide);
      return;
    }
  if (_Menu && dynamic_cast<ZULDlgPushItem *>(widget)) {
    const QString name = QString::fromStdString(widget->GetName().Str());
    for (QAction *action : _Menu->actions())
      if (action->objectName() == name) {
        action->setEnabled(sensitive(*widget));
        action->setVisible(widget->GetVisibility() != ZULDlgHide);
      }
  }
}

void ZULGuiSavePanel::_FlushDialog() {
  if (!_DialogStale || _Finished)
    return;
  _DialogStale = false;
  _SyncDialog();
}

std::vector<int> ZULGuiSavePanel::_Selected() const {
  if (_Parts.SelectedRows)
    return _Parts.SelectedRows();
  std::vector<int> rows;
  if (_TileModel) {
    for (int t = 1; t <= _TileModel->rowCount(); ++t)
      if (_Parts.Tiles->IsItemSelected(t))
        rows.push_back(t - 1);
    return rows;
  }
  if (_View)
    for (int r = 0; r < _View->GetRowCount(); ++r)
      if (_View->IsRowSelected(r))
        rows.push_back(r);
  return rows;
}

QAction *ZULGuiSavePanel::ButtonAction(const QString &name) const {
  for (const auto &[button, action] : _Buttons)
    if (QString::fromStdString(button->GetName().Str()) == name)
      return action;
  return nullptr;
}

void ZULGuiSavePanel::_SyncToolbar() {
  std::vector<ZULDlgPushButton *> buttons;
  if (_Parts.Toolbar)
    for (ZULCommand *child : _Parts.Toolbar->GetChildren())
      if (auto *button = dynamic_cast<ZULDlgPushButton *>(child))
        buttons.push_back(button);
  // Each button has a column of its own in the toolbar's grid.
  std::stable_sort(buttons.begin(), buttons.end(), [](ZULDlgPushButton *a, ZULDlgPushButton *b) {
    return a->GetGridConstraints().Column < b->GetGridConstraints().Column;
  });
  bool same = buttons.size() == _Buttons.size();
  for (size_t k = 0; same && k < buttons.size(); ++k)
    same = buttons[k] == _Buttons[k].first;
  if (!same) {
    _Toolbar->clear();
    for (auto &entry : _Buttons)
      delete entry.second;
    _Buttons.clear();
    for (ZULDlgPushButton *button : buttons) {
      auto *action = new QAction(this);
      action->setObjectName(QString::fromStdString(button->GetName().Str()));
      connect(action, &QAction::triggered, this, [this, button] {
        button->Press();
        _Refresh();
      });
      _Toolbar->addAction(action);
      _Buttons.emplace_back(button, action);
    }
  }
  for (const auto &[button, action] : _Buttons) {
    const QString title = shown(button->GetShownTitle());
    const QString text = title.isEmpty() ? shown(button->GetName()) : title;
    action->setText(ZULGuiText::Title(text));
    const QKeySequence key = _List ? listKeyOf(button->GetName().Str()) : QKeySequence();
    action->setToolTip(ZULGuiText::ToolTip(
        key.isEmpty() ? text : text + " (" + key.toString(QKeySequence::NativeText) + ")"));
    if (QWidget *shownButton = _Toolbar->widgetForAction(action)) {
      // A screen reader reads the command's title, not its icon; and Tab
      // reaches the buttons, since the filter is on the toolbar alone.
      shownButton->setAccessibleName(text);
      shownButton->setFocusPolicy(Qt::TabFocus);
    }
    action->setIcon(ZULGuiIcons::Icon(QString::fromStdString(button->GetIconName().Str())));
    action->setEnabled(sensitive(*button));
    action->setVisible(button->GetVisibility() != ZULDlgHide);
  }
  _Toolbar->setVisible(!_Buttons.empty());
}

void ZULGuiSavePanel::_SyncImmersive() {
  if (!_Parts.Immersive)
    return;
  // The dashboard settings decide whether the panel shows its toolbar and
  // its help area.
  ZULCAfrPanelComponent *toolbar = findPart(_Parts.Immersive, "SaveToolBar");
  _Toolbar->setVisible(!_Buttons.empty() && toolbar && toolbar->GetVisibility());
  ZULCAfrPanelComponent *help = findPart(_Parts.Immersive, "FormSavePanel_1");
  ZULCAfrPanelComponent *item = findPart(_Parts.Immersive, "SaveItem1");
  const std::string key = item ? item->GetText().Str() : "";
  if (_Help) {
    _Help->setText(key.empty()
                       ? QString()
                       : shown(ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, key.c_str(),
                                                           nullptr, 0, ZULUnicodeString(key))));
    _Help->setVisible(help && help->GetVisibility());
  }
}

void ZULGuiSavePanel::_SyncStatus() {
  // "19 of 21 objects shown, filter on; 2 selected (1 hidden by the
  // filter); sorted by Name, descending"
  int objects = 0;
  if (_Parts.ObjectCount) {
    objects = _Parts.ObjectCount();
  } else if (_Parts.Frame) {
    ZULListPtrZULIPLMListFrameObject *list = nullptr;
    _Parts.Frame->GetListe(list);
    objects = list ? list->Size() : 0;
  }
  const int rows = _TileModel ? _TileModel->rowCount() : _View ? _View->GetRowCount() : 0;
  const bool filtered = _Parts.FilterOn && _Parts.FilterOn();
  QString text = rows == objects && !filtered
                     ? (objects == 1 ? tr("1 object") : tr("%1 objects").arg(number(objects)))
                     : tr("%1 of %2 objects shown").arg(number(rows), number(objects));
  if (filtered)
    text += tr(", filter on");
  const size_t selected = _SelectedNow.size();
  const int hidden = _Parts.HiddenSelected ? _Parts.HiddenSelected() : 0;
  text += tr("; %1 selected").arg(number(static_cast<long long>(selected) + hidden));
  if (hidden > 0)
    text += tr(" (%1 hidden by the filter)").arg(number(hidden));
  if (_View && _ListModel) {
    const int sorted = _ListModel->ColumnOf(_View->GetSortedColumn());
    if (sorted >= 0)
      text += tr("; sorted by %1, %2")
                  .arg(_ListModel->headerData(sorted, Qt::Horizontal).toString(),
                       _View->GetSortedOrder() == 1 ? tr("descending") : tr("ascending"));
  }
  _Status->setText(text);
}

void ZULGuiSavePanel::_SelectAll() {
  if (_Parts.SelectAll)
    _Parts.SelectAll();
  else if (_Parts.Frame)
    _Parts.Frame->SelectAllb();
  _Refresh();
}

void ZULGuiSavePanel::_SortTiles() {
  if (!_Parts.Frame || !_TileSortColumn)
    return;
  // The sort makes the tiles anew in another order: the current tile and
  // the anchor are found again by the objects they show.
  ZULHUXTreeViewFrame *tiles = _Parts.Tiles;
  auto objectOf = [tiles](int tile) -> ZULBaseUnknown * {
    if (tile < 1 || tile > tiles->GetItemCount())
      return nullptr;
    ZULPLMUIListObject *shown = ZULPLMUIListObject::FromItem(tiles->GetItem(tile).get());
    return shown ? shown->GetObject() : nullptr;
  };
  ZULBaseUnknown *current = objectOf(_TileModel->TileOf(_TileView->currentIndex()));
  ZULBaseUnknown *anchor = objectOf(_TileAnchor);
  const ZULString id(_TileSortColumn->currentData().toString().toStdString());
  _Parts.Frame->SetReversedColumn(_TileSortOrder->currentData().toInt(), id);
  const unsigned char refill = 0, customize = 1;
  _Parts.Frame->RefreshVisu(refill, customize);
  _Parts.Frame->RestoreSelectedRows();
  _Refresh();
  for (int t = 1; t <= tiles->GetItemCount() && (current || anchor); ++t) {
    ZULBaseUnknown *object = objectOf(t);
    if (object && object == current) {
      _TileView->setCurrentIndex(_TileModel->index(t - 1));
      _TileView->scrollTo(_TileView->currentIndex());
      current = nullptr;
    }
    if (object && object == anchor) {
      _TileAnchor = t;
      anchor = nullptr;
    }
  }
}

void ZULGuiSavePanel::_ShowMenu(const QPoint &global, bool byKeyboard) {
  ZULListView *view = _View;
  ZULDlgContextualMenu *menu = view ? view->GetMenu() : nullptr;
  if (_Menu)
    _Menu->deleteLater();
  _Menu = new QMenu(this);
  _Menu->setObjectName("ContextualMenu");
  _Menu->setAttribute(Qt::WA_DeleteOnClose);
  _Menu->installEventFilter(this);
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
        _Menu->addAction(ZULGuiIcons::Icon(QString::fromStdString(item->GetIconName().Str())),
                         ZULGuiText::Title(shown(item->GetShownTitle())));
    action->setObjectName(QString::fromStdString(item->GetName().Str()));
    // The menu's own copy of the list's key: it works while the menu is
    // open, and the menu goes with its keys once closed.
    action->setShortcut(listKeyOf(item->GetName().Str()));
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(sensitive(*item));
    action->setVisible(item->GetVisibility() != ZULDlgHide);
    // The headless menu is rebuilt at each right click: the item is looked
    // up again by name when chosen, never kept.
    const ZULString name = item->GetName();
    connect(action, &QAction::triggered, this, [this, name] {
      ZULDlgContextualMenu *m = _View ? _View->GetMenu() : nullptr;
      if (auto *chosen = m ? dynamic_cast<ZULDlgPushItem *>(m->FindItem(name)) : nullptr)
        chosen->Choose();
      _Refresh();
    });
  }
  _Popup(global, byKeyboard);
}

void ZULGuiSavePanel::OpenMenu(int row, int column) {
  if (!_List || row < 0 || row >= _ListModel->rowCount() || column < 0 ||
      column >= _ListModel->columnCount())
    return;
  _List->SetCurrentCell(row, column);
  const QRect cell = _List->visualRect(_ListModel->index(row, column));
  _ShowMenu(_List->viewport()->mapToGlobal(cell.center()), false);
}

ZULDlgDialog *ZULGuiSavePanel::_OpenHeadlessDialog() const {
  if (!_Parts.Frame)
    return nullptr;
  for (ZULCommand *child : _Parts.Frame->GetChildren())
    if (auto *dialog = dynamic_cast<ZULDlgDialog *>(child); dialog && dialog->IsShown())
      return dialog;
  return nullptr;
}

void ZULGuiSavePanel::_SyncDialog() {
  ZULDlgDialog *open = _OpenHeadlessDialog();
  // While a dialog is open the panel takes no gesture: the dialog answers
  // for the objects chosen when it opened. The platform's own modality
  // covers the screen; this covers gestures sent to the widgets directly.
  for (QWidget *part : std::initializer_list<QWidget *>{
           _List, _TileView, _Toolbar, _SaveButton, _CancelButton, _TileSortColumn, _TileSortOrder})
    if (part)
      part->setEnabled(!open);
  if (open == _DialogFor) {
    _SyncDialogControls();
    return;
  }
  const bool answered = _Dialog && !open;
  if (_Dialog) {
    _Dialog->hide();
    _Dialog->deleteLater();
  }
  _Dialog = nullptr;
  _DialogControls.clear();
  _DialogFor = open;
  if (answered) {
    // Disabled behind the dialog, the list lost the keyboard: the keys go
    // on from where they were once the dialog is answered.
    if (_List)
      _List->setFocus(Qt::OtherFocusReason);
    else if (_TileView)
      _TileView->setFocus(Qt::OtherFocusReason);
  }
  if (!open)
    return;
  auto *window = new DialogWindow(
      open,
      [this] { QMetaObject::invokeMethod(this, &ZULGuiSavePanel::_Refresh, Qt::QueuedConnection); },
      this);
  _Dialog = window;
  window->setObjectName(QString::fromStdString(open->GetName().Str()));
  // A dialog answers for the objects chosen when it opened: the list
  // behind it takes no clicks until it is answered.
  window->setWindowModality(Qt::WindowModal);
  // A dialog's title is its own resource file's, as the frame's is.
  QString title = shown(open->GetShownTitle());
  if (title.isEmpty())
    title = shown(
        ZULMsgCatalog::ResourceText(open->GetResourceFilename(0), "Title", ZULUnicodeString()));
  window->setWindowTitle(title.isEmpty() ? windowTitle() : title);
  auto *layout = new QVBoxLayout(window);
  const bool exclusion = dynamic_cast<ZULPLMListFrameExcludeDlg *>(open) != nullptr;
  if (exclusion) {
    // What OK will exclude, before the user confirms it.
    ZULGuiExclusionPreview preview;
    if (_Parts.PendingExclusion) {
      _Parts.PendingExclusion(FewNames, preview);
    } else if (_View && _ListModel) {
      const std::vector<int> rows = _Selected();
      preview.RootCount = rows.size();
      for (size_t k = 0; k < rows.size() && k < FewNames; ++k)
        preview.Roots.push_back(_View->GetCellLabel(rows[k], ZULPLMColumnName).Str());
    }
    const size_t roots = std::max(preview.RootCount, preview.Roots.size());
    const size_t carried = std::max(preview.CarriedCount, preview.Carried.size());
    QString text = roots == 0 ? tr("Nothing will be excluded.")
                              : tr("Excludes %1").arg(someNames(preview.Roots, roots));
    if (carried > 0)
      text += (roots == 1 ? tr(",\nwith what it carries: %1") : tr(",\nwith what they carry: %1"))
                  .arg(someNames(preview.Carried, carried));
    else if (roots > 0)
      text += '.';
    auto *what = new QLabel(text, window);
    what->setObjectName("ExclusionList");
    what->setTextFormat(Qt::PlainText);
    what->setWordWrap(true);
    layout->addWidget(what);
  }
  // Each container of the headless dialog lays its children out in a grid;
  // the window does the same, container by container. A frame with a title
  // is a titled group.
  std::function<QWidget *(ZULDialog *, bool)> build = [&](ZULDialog *container, bool top) {
    QWidget *widget = nullptr;
    const QString groupTitle = top ? QString() : shown(container->GetShownTitle());
    if (!groupTitle.isEmpty())
      widget = new QGroupBox(ZULGuiText::Title(groupTitle));
    else
      widget = new QWidget;
    auto *grid = new QGridLayout(widget);
    if (groupTitle.isEmpty())
      grid->setContentsMargins(0, 0, 0, 0);
    for (ZULCommand *child : container->GetChildren()) {
      auto *control = dynamic_cast<ZULDialog *>(child);
      if (!control)
        continue;
      QWidget *made = nullptr;
      if (auto *box = dynamic_cast<ZULDlgCheckButton *>(control)) {
        auto *check = new QCheckBox(ZULGuiText::Title(shown(box->GetShownTitle())));
        connect(check, &QCheckBox::toggled, this, [this, box](bool on) {
          box->Click(on);
          _SyncDialogControls();
        });
        made = check;
      } else if (dynamic_cast<ZULDlgLabel *>(control)) {
        auto *label = new QLabel(shown(control->GetShownTitle()));
        label->setTextFormat(Qt::PlainText);
        made = label;
      } else if (dynamic_cast<ZULDlgSeparator *>(control)) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        made = line;
      } else if (!control->GetChildren().empty()) {
        made = build(control, false);
      }
      if (!made)
        continue;
      made->setObjectName(QString::fromStdString(control->GetName().Str()));
      const ZULGridConstraints &g = control->GetGridConstraints();
      grid->addWidget(made, g.Row, g.Column, std::max(1, g.RowSpan), std::max(1, g.ColumnSpan));
      _DialogControls.emplace_back(control, made);
    }
    // Rows and columns of the grid that hold nothing take no room.
    for (int r = 0; r < grid->rowCount(); ++r)
      grid->setRowStretch(r, 0);
    return widget;
  };
  layout->addWidget(build(open, true));
  auto *answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, window);
  answers->setObjectName("Answers");
  answers->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(answers, &QDialogButtonBox::accepted, window, &QDialog::accept);
  connect(answers, &QDialogButtonBox::rejected, window, &QDialog::reject);
  layout->addWidget(answers);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  _SyncDialogControls();
  window->show();
}

void ZULGuiSavePanel::_SyncDialogControls() {
  for (const auto &[control, widget] : _DialogControls) {
    widget->setEnabled(sensitive(*control));
    widget->setVisible(control->GetVisibility() != ZULDlgHide);
    if (auto *box = dynamic_cast<ZULDlgCheckButton *>(control)) {
      auto *check = static_cast<QCheckBox *>(widget);
      const QSignalBlocker quiet(check);
      check->setChecked(box->IsChecked());
    }
  }
}

bool ZULGuiSavePanel::PressSave() {
  if (_Finished || !_Parts.Frame)
    return _Finished;
  // The frame stores its widths and lets go of the view: the list stops
  // reading it first.
  Detach();
  _Parts.Frame->OnOK(nullptr, nullptr, nullptr);
  std::string error;
  if (_Parts.Save && !_Parts.Save(error)) {
    _Error->setText(ZULGuiText::Shown(error));
    _Error->show();
    return false;
  }
  _Finish(true);
  return true;
}

void ZULGuiSavePanel::PressCancel() {
  if (_Finished || !_Parts.Frame)
    return;
  Detach();
  _Parts.Frame->OnCancel(nullptr, nullptr, nullptr);
  _Finish(false);
}

void ZULGuiSavePanel::_Finish(bool saved) {
  _Finished = true;
  if (_Dialog)
    _Dialog->hide();
  if (_Menu)
    _Menu->close();
  emit Finished(saved);
  if (isWindow())
    close();
}

QString ZULGuiSavePanel::StateText() const {
  QStringList lines;
  // On the tiles the current tile, from 1 as the selected ones.
  const int current = _List       ? _List->CurrentRow()
                      : _TileView ? _TileModel->TileOf(_TileView->currentIndex()) - 1
                                  : -1;
  lines << QStringLiteral("current row: %1")
               .arg(current < 0 ? QStringLiteral("none") : QString::number(current + 1));
  std::vector<int> selected = _Selected();
  std::sort(selected.begin(), selected.end());
  QStringList rows;
  for (int row : selected)
    rows << QString::number(row + 1);
  lines << QStringLiteral("selected rows: %1")
               .arg(rows.isEmpty() ? QStringLiteral("none") : rows.join(' '));
  if (_Dialog && _Dialog->isVisible())
    lines << QStringLiteral("dialog: %1%2")
                 .arg(_Dialog->windowTitle(), _Dialog->windowModality() != Qt::NonModal
                                                  ? QStringLiteral(" (modal)")
                                                  : QString());
  else
    lines << QStringLiteral("dialog: none");
  if (_Menu && _Menu->isVisible())
    lines << QStringLiteral("menu: open");
  lines << QStringLiteral("status: %1").arg(_Status->text());
  return lines.join('\n') + '\n';
}

bool ZULGuiSavePanel::eventFilter(QObject *watched, QEvent *event) {
  // The kind of event first: a menu going away still sends some, and is
  // no menu any more by then.
  if (event->type() == QEvent::KeyPress && _Menu && watched == _Menu.data()) {
    // A key shown beside an item chooses it. Qt does so through its
    // shortcuts only for a menu that holds the keyboard, which a key sent
    // to the menu itself (a script's, an off-screen one) never reaches.
    auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : _Menu->actions())
      if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled() &&
          action->isVisible()) {
        _Menu->close();
        action->trigger();
        return true;
      }
    return false;
  }
  if (watched == _Watched && watched) {
    // Closed by its close box or its host, or a dialog answered: the panel
    // goes with the window, at once, since a host may let its frame go as
    // soon as the window is gone (a dialog's exec() returned). A close the
    // host refuses leaves the window, and the panel, open.
    if (event->type() == QEvent::Close)
      _WindowClosing = true;
    else if (event->type() == QEvent::Show)
      _WindowClosing = false;
    else if (event->type() == QEvent::Hide && !event->spontaneous() &&
             (_WindowClosing || qobject_cast<QDialog *>(_Watched)))
      _WindowGone();
    return false;
  }
  if (_TileView && watched == _TileView->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto *mouse = static_cast<QMouseEvent *>(event);
      const int tile = _TileModel->TileOf(_TileView->indexAt(mouse->position().toPoint()));
      if (tile > 0 && mouse->button() == Qt::LeftButton) {
        // The tile view's own click: the frame hears of it through its
        // selection event. The keys go on from the tile clicked.
        _TileView->setFocus(Qt::MouseFocusReason);
        // A shift-click before any anchor ranges from the current tile, as
        // on the list.
        if (const int current = _TileModel->TileOf(_TileView->currentIndex());
            _TileAnchor <= 0 && current > 0 && (mouse->modifiers() & Qt::ShiftModifier))
          _TileAnchor = current;
        _TileClick(tile, mouse->modifiers());
        // Dragging from here selects the tiles swept, in the flow's order.
        _TileDrag = tile;
        _TileDragExtends = (mouse->modifiers() & Qt::ControlModifier) != 0;
      }
      return true;
    }
    if (event->type() == QEvent::MouseMove && _TileDrag > 0) {
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (!(mouse->buttons() & Qt::LeftButton)) {
        _TileDrag = 0;
        return true;
      }
      _TileDragTo(mouse->position().toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && _TileDrag > 0) {
      _TileDrag = 0;
      return true;
    }
    if (event->type() == QEvent::ContextMenu) {
      // The frame's menu belongs to its list view; a tile's menu is the
      // tile's own, and a right click leaves the selection alone, as on
      // the list.
      auto *context = static_cast<QContextMenuEvent *>(event);
      const QPoint at = context->reason() == QContextMenuEvent::Keyboard
                            ? _TileView->visualRect(_TileView->currentIndex()).center()
                            : context->pos();
      const int tile = _TileModel->TileOf(_TileView->indexAt(at));
      if (tile > 0)
        _ShowTileMenu(tile, _TileView->viewport()->mapToGlobal(at),
                      context->reason() == QContextMenuEvent::Keyboard);
      return true;
    }
  }
  if (_TileView && watched == _TileView && event->type() == QEvent::ShortcutOverride) {
    // The keys the tiles act on are theirs while they have the keyboard,
    // before a shortcut of the host's window; Return and Delete do nothing
    // on the tiles and stay the host's.
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = key->key();
    if (ZULGuiListWidget::IsListKey(*key) && code != Qt::Key_Return && code != Qt::Key_Enter &&
        code != Qt::Key_Delete) {
      event->accept();
      return true;
    }
    return false;
  }
  if (_TileView && watched == _TileView && event->type() == QEvent::KeyPress && !_InTileKey)
    return _TileKey(static_cast<QKeyEvent *>(event));
  return QWidget::eventFilter(watched, event);
}

void ZULGuiSavePanel::_ShowTileMenu(int tile, const QPoint &global, bool byKeyboard) {
  if (_Menu)
    _Menu->deleteLater();
  _Menu = nullptr;
  ZULIHUXBaseUI_var ui(_Parts.Tiles ? _Parts.Tiles->GetItem(tile) : ZULBaseUnknown_var());
  ZULListValZULString commands;
  if (!ui || ui->GetContextualMenu(commands) != 0)
    return;
  // The tile names its commands; the panel offers those its toolbar has,
  // with the toolbar's sensitivity. The save scope's tiles name none.
  QList<QAction *> actions;
  for (int c = 1; c <= commands.Size(); ++c)
    if (QAction *action = ButtonAction(QString::fromStdString(commands[c].Str()));
        action && action->isVisible())
      actions << action;
  if (actions.isEmpty())
    return;
  _Menu = new QMenu(this);
  _Menu->setObjectName("ContextualMenu");
  _Menu->setAttribute(Qt::WA_DeleteOnClose);
  _Menu->addActions(actions);
  _Popup(global, byKeyboard);
}

void ZULGuiSavePanel::_Popup(const QPoint &global, bool byKeyboard) {
  _Menu->popup(global);
  if (!byKeyboard)
    return;
  // Opened by a key, the menu is worked by keys: its first item that can be
  // chosen is highlighted, so that Return chooses it and the arrows go on
  // from there, as in Qt's own menus. Under the mouse nothing is.
  for (QAction *action : _Menu->actions())
    if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
      _Menu->setActiveAction(action);
      break;
    }
}

void ZULGuiSavePanel::_TileClick(int tile, Qt::KeyboardModifiers modifiers) {
  ZULHUXTreeViewFrame *tiles = _Parts.Tiles;
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  if ((modifiers & Qt::ShiftModifier) && _TileAnchor > 0 && _TileAnchor <= tiles->GetItemCount()) {
    // One gesture for the whole range, as on the list; with Ctrl it is
    // added to what was selected.
    tiles->SelectItemRange(_TileAnchor, tile, ctrl);
  } else {
    tiles->SelectItem(tile, ctrl);
    _TileAnchor = tile;
  }
  _Refresh();
  // A sync reads the tiles anew, and Qt forgets the current tile with them.
  _TileView->setCurrentIndex(_TileModel->index(tile - 1));
}

void ZULGuiSavePanel::_TileDragTo(const QPoint &at) {
  int tile = _TileModel->TileOf(_TileView->indexAt(at));
  // Beyond the tiles shown the view scrolls towards the mouse; past the
  // end of the flow the drag reaches its first or its last tile, so that a
  // sweep over every tile selects them all.
  QScrollBar *bar = _TileView->verticalScrollBar();
  if (at.y() < 0 || at.y() >= _TileView->viewport()->height()) {
    const bool up = at.y() < 0;
    if (up ? bar->value() > bar->minimum() : bar->value() < bar->maximum())
      bar->setValue(bar->value() + (up ? -1 : 1) * bar->singleStep());
    else
      tile = up ? 1 : _TileModel->rowCount();
  } else if (tile <= 0 && _TileModel->rowCount() > 0) {
    const QRect last = _TileView->visualRect(_TileModel->index(_TileModel->rowCount() - 1));
    if (at.y() > last.bottom() || (at.y() >= last.top() && at.x() > last.right()))
      tile = _TileModel->rowCount();
  }
  if (tile <= 0 || tile == _TileDrag || _TileAnchor <= 0)
    return;
  _TileDrag = tile;
  _Parts.Tiles->SelectItemRange(_TileAnchor, tile, _TileDragExtends);
  _Refresh();
  _TileView->setCurrentIndex(_TileModel->index(tile - 1));
}

bool ZULGuiSavePanel::_TileKey(QKeyEvent *key) {
  ZULHUXTreeViewFrame *tiles = _Parts.Tiles;
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  if (key->matches(QKeySequence::SelectAll)) {
    _SelectAll();
    return true;
  }
  const QModelIndex current = _TileView->currentIndex();
  const int tile = _TileModel->TileOf(current);
  // A sync reads the tiles anew, and Qt forgets the current tile with them.
  auto syncAt = [this](int at) {
    _Refresh();
    if (at > 0)
      _TileView->setCurrentIndex(_TileModel->index(at - 1));
  };
  switch (key->key()) {
  case Qt::Key_Space:
    // With Shift the range from the anchor, as a shift-click there; with
    // Ctrl the tile view's control-click, which toggles; alone it adds the
    // tile to the selection, as in Qt's lists, and leaves a selected one.
    if (tile > 0 && (key->modifiers() & Qt::ShiftModifier))
      _TileClick(tile, key->modifiers());
    else if (tile > 0 && (ctrl || !tiles->IsItemSelected(tile)))
      _TileClick(tile, Qt::ControlModifier);
    else if (tile > 0)
      _TileAnchor = tile;
    return true;
  case Qt::Key_Menu:
    if (tile > 0)
      _ShowTileMenu(
          tile, _TileView->viewport()->mapToGlobal(_TileView->visualRect(current).center()), true);
    return true;
  case Qt::Key_F10:
    if (!(key->modifiers() & Qt::ShiftModifier))
      return false;
    if (tile > 0)
      _ShowTileMenu(
          tile, _TileView->viewport()->mapToGlobal(_TileView->visualRect(current).center()), true);
    return true;
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: {
    // Qt moves the current tile through the flow; the move selects it, as
    // a click would, unless Ctrl holds the selection.
    QKeyEvent plain(key->type(), key->key(), key->modifiers() & ~Qt::ControlModifier);
    _InTileKey = true;
    QApplication::sendEvent(_TileView, &plain);
    _InTileKey = false;
    const int now = _TileModel->TileOf(_TileView->currentIndex());
    if (now > 0 && (key->modifiers() & Qt::ShiftModifier)) {
      // With Shift the range from the anchor to the tile reached, in one
      // gesture (with Ctrl too, added to the selection).
      if (_TileAnchor <= 0 || _TileAnchor > tiles->GetItemCount())
        _TileAnchor = tile > 0 ? tile : now;
      tiles->SelectItemRange(_TileAnchor, now, ctrl);
      syncAt(now);
    } else if (now > 0 && !ctrl) {
      tiles->SelectItem(now, false);
      _TileAnchor = now;
      syncAt(now);
    } else if (now > 0) {
      // As on the list, a later range starts from where Ctrl moved to.
      _TileAnchor = now;
    }
    return true;
  }
  default: {
    // Type-ahead: Qt finds the tile whose text, its name first, starts
    // with the letters; the tile found is selected, as a click would.
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || ctrl || (key->modifiers() & Qt::AltModifier))
      return false;
    _InTileKey = true;
    QApplication::sendEvent(_TileView, key);
    _InTileKey = false;
    const int now = _TileModel->TileOf(_TileView->currentIndex());
    if (now > 0 && now != tile) {
      tiles->SelectItem(now, false);
      _TileAnchor = now;
      syncAt(now);
    }
    return true;
  }
  }
}
