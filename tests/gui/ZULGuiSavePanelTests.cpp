// The window over the reference host's save panel, off screen: what it
// shows is what the headless tree shows, and each gesture on it gives what
// the same gesture in a script gives.

#include "ZULDisplayControls.h"
#include "ZULDlgCheckButton.h"
#include "ZULDlgContextualMenu.h"
#include "ZULDlgDialog.h"
#include "ZULDlgPushButton.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULEventSubscriber.h"
#include "ZULGuiIcons.h"
#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiSavePanel.h"
#include "ZULGuiText.h"
#include "ZULGuiTileModel.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULHostWindow.h"
#include "ZULIHUXBaseUI.h"
#include "ZULListView.h"
#include "ZULPLMListFrameViewModel.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// The bytes that Str() gives are read as UTF-8, as fromStdString does, so a text of the headless
// tree and a text of a Qt model can be compared as two QStrings, which QCOMPARE prints when they
// differ.
QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }

/// A save panel over the sample scope, with its window. `adapt` may change
/// the parts the host hands the window.
struct Fixture {
  // The parts are built in the order they need each other: scope, panel over the scope, the
  // window's parts from the panel, then the window. A null `json` takes the built-in sample.
  // `adapt` runs when Panel is already set and the window is not yet built, so it may use the
  // fixture's Panel, wrap a function already in the parts or replace the parts as a whole.
  explicit Fixture(bool tiles = false, const char *json = nullptr,
                   const std::function<void(ZULGuiPanelParts &)> &adapt = {}) {
    std::string error;
    Scope = json ? ZULHostSaveScope::LoadText(json, "test scope", error)
                 : ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
    Panel = std::make_unique<ZULHostSavePanel>(*Scope, tiles);
    ZULGuiPanelParts parts = ZULHostWindowParts(*Panel);
    // The default argument is an empty std::function, which tests false: then the window gets the
    // host's parts unchanged.
    if (adapt)
      adapt(parts);
    Window = std::make_unique<ZULGuiSavePanel>(parts);
    Window->show();
  }
  // The window goes first and the panel it works on second; the scope, which the panel was given
  // by reference, goes last with the members. reset() on an empty pointer does nothing, so a test
  // may have released the window to a host's window or destroyed the panel before.
  ~Fixture() {
    Window.reset();
    Panel.reset();
  }
  ZULListView *View() const { return Panel->Command().GetView(); }
  /// A row flattened to one string, every cell's label and [icon].
  static QString RowOf(const QAbstractItemModel &model, int row) {
    // A cell labelled "Bike" without an icon gives "Bike []", and an empty cell gives " []". The
    // brackets are written in either case, so a missing icon shows up as a difference and not as a
    // shorter text.
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(row, c);
      cells << index.data().toString() + " [" +
                   index.data(ZULGuiListModel::IconNameRole).toString() + "]";
    }
    return cells.join(" | ");
  }
  // Reads the rows through the Qt model, as a view would. HeadlessRows builds the same format from
  // the headless view, so comparing the two lists checks labels, icons, the row order and the
  // column order at once.
  QStringList Rows() const {
    QStringList rows;
    for (int r = 0; r < Window->ListModel()->rowCount(); ++r)
      rows << RowOf(*Window->ListModel(), r);
    return rows;
  }
  /// The same, read from the headless view.
  QStringList HeadlessRows() const {
    QStringList rows;
    ZULListView *view = View();
    // The columns come from the view's own column model in its order, not from the Qt model: a
    // column shown in another place by the window makes the rows differ.
    ZULColumnModel *columns = view->GetColumnModel();
    for (int r = 0; r < view->GetRowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < columns->GetColumnCount(); ++c) {
        const ZULString &id = columns->GetColumn(c).Id;
        cells << qt(view->GetCellLabel(r, id)) + " [" + qt(view->GetCellIcon(r, id)) + "]";
      }
      rows << cells.join(" | ");
    }
    return rows;
  }
  // The point is in the coordinates of the viewport, so the events made from it must go to the
  // viewport and not to the list, whose origin also counts the header and the frame. A row
  // scrolled out of view gives a point outside the viewport.
  QPoint CellCenter(int row, int column) const {
    ZULGuiListWidget *list = Window->List();
    return list->visualRect(list->model()->index(row, column)).center();
  }
  // The click goes to column 3, the Name column of the sample, well away from the expander beside
  // column 0. It therefore selects the row and toggles no zoom.
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) const {
    QTest::mouseClick(Window->List()->viewport(), Qt::LeftButton, modifiers, CellCenter(row, 3));
  }
  // Aims at the middle of the section, because a press near its edge starts a resize and sorts
  // nothing. sectionViewportPosition already takes a horizontal scroll into account. A second
  // click on the same header turns the sort order round.
  void ClickHeader(int section) const {
    QHeaderView *header = Window->List()->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
               header->height() / 2));
  }
  /// The rows the headless view has selected, 0-based.
  QList<int> HeadlessSelection() const {
    // The rows are collected from the top down, so the list is ascending and can be compared with
    // a written list such as {2, 4} without sorting.
    QList<int> rows;
    for (int r = 0; r < View()->GetRowCount(); ++r)
      if (View()->IsRowSelected(r))
        rows << r;
    return rows;
  }
  /// The rows Qt's selection model holds, 0-based.
  QList<int> QtSelection() const {
    // selectedRows() promises no order, while HeadlessSelection is ascending: without the sort
    // below two equal selections could compare as different.
    QList<int> rows;
    for (const QModelIndex &index : Window->List()->selectionModel()->selectedRows())
      rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Each string is one key with its modifiers in Qt's notation, such as "Ctrl+Shift+Down"; element
  // [0] is the first combination of the sequence. The event goes straight to the list, whichever
  // widget has the focus, so keys meant for an open menu or dialog must be sent to that widget by
  // the test.
  void Keys(const QStringList &keys) const {
    for (const QString &key : keys) {
      const QKeyCombination k = QKeySequence::fromString(key)[0];
      QTest::keyClick(Window->List(), k.key(), k.keyboardModifiers());
    }
  }
  std::vector<int> Record() const {
    // The collection counts from 1 to Size(), and so do the row numbers in it: the row shown at
    // index 3 is recorded as 4. The copy keeps the order of the record, so a test that cares only
    // about which rows are in it sorts both sides first.
    const ZULRawCollint &record = Panel->Command().GetSelectedRows();
    std::vector<int> out;
    for (int k = 1; k <= record.Size(); ++k)
      out.push_back(record[k]);
    return out;
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // window goes before the panel and the panel before the scope.
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;
  std::unique_ptr<ZULGuiSavePanel> Window;
};

/// Counts the selection events of the list's controller: one per gesture.
class SelectionEvents : public ZULEventSubscriber {
public:
  // Subscribes to the controller behind the view. If the implementation is no event subscriber the
  // callback is not added and Count stays 0, so a test that expects events fails on its
  // comparison.
  explicit SelectionEvents(ZULListView *view) {
    ZULIViewController_var controller = view->GetController();
    auto *publisher = dynamic_cast<ZULEventSubscriber *>(controller->GetImpl());
    if (publisher)
      AddCallback(publisher, "ZULPLMListFrameViewControllerRowSelectedEvt",
                  static_cast<ZULSubscriberMethod>(&SelectionEvents::OnSelected), nullptr);
  }
  void OnSelected(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) { ++Count; }
  int Count = 0;
};

/// Counts the list controller's activations (a double click, Enter).
class ActivationEvents : public ZULEventSubscriber {
public:
  // Listens to the activation event in the same way as SelectionEvents listens to selection. The
  // two are counted apart because a double click on a row first selects and then activates.
  explicit ActivationEvents(ZULListView *view) {
    ZULIViewController_var controller = view->GetController();
    if (auto *publisher = dynamic_cast<ZULEventSubscriber *>(controller->GetImpl()))
      AddCallback(publisher, "ZULPLMListFrameViewControllerRowActivatedEvt",
                  static_cast<ZULSubscriberMethod>(&ActivationEvents::OnActivated), nullptr);
  }
  void OnActivated(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) { ++Count; }
  int Count = 0;
};

/// Counts the tile view's selection events: one per gesture.
class TileSelectionEvents : public ZULEventSubscriber {
public:
  // The tile view publishes its selection event itself, so the subscription goes to it directly,
  // without the step through a controller that the list needs.
  explicit TileSelectionEvents(ZULHUXTreeViewFrame *tiles) {
    AddCallback(tiles, ZULHUXTreeViewFrameSelectionChangedEvent,
                static_cast<ZULSubscriberMethod>(&TileSelectionEvents::OnSelected), nullptr);
  }
  void OnSelected(ZULCallbackInfo, void *, ZULNotification *, void *, ZULCallback) { ++Count; }
  int Count = 0;
};

/// A plain Qt list with extended selection of whole rows: what the window's
/// list is held to. It tells the anchor Qt keeps privately, as the corner
/// from which it selects a range.
class PlainList : public QTreeView {
public:
  // `rowHeight` is the height of a row in the window's list. With the same height in both lists a
  // page holds as many rows, without which Page Down, the wheel and a drag below the list would
  // end on different rows.
  explicit PlainList(int rows, int columns, int rowHeight) : _Model(rows, columns) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        auto *item = new QStandardItem(QString("%1.%2").arg(r).arg(c));
        // The width of 40 plays no part in the comparison; the height decides how many rows fit.
        // setUniformRowHeights below lets the view take the height of one row for all.
        item->setSizeHint(QSize(40, rowHeight));
        _Model.setItem(r, c, item);
      }
    setModel(&_Model);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Standard items can be edited by default. Without this a click or a typed key could open an
    // editor and the list would no longer answer as a plain selection list.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  /// The row of the corner a range was last selected from, -1 before any.
  int RangeFrom = -1;

protected:
  void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override {
    // A range arrives here as a rectangle from the anchor's corner to the current row's, not
    // normalised: for a range from row 6 up to row 2, top() is still the y of row 6. The row at
    // that y is thus the anchor. The x is taken from the row itself so that only the height
    // decides.
    if (command & QItemSelectionModel::Current)
      for (int r = 0; r < _Model.rowCount(); ++r)
        if (visualRect(_Model.index(r, 0))
                .contains(QPoint(visualRect(_Model.index(r, 0)).left() + 1, rect.top())))
          RangeFrom = r;
    // The selection itself is left to Qt, so that listening for the anchor changes nothing in what
    // the reference list does.
    QTreeView::setSelection(rect, command);
  }

private:
  QStandardItemModel _Model;
};

/// One gesture, as the steps of a parity case write it: a key sequence
/// ("Shift+Down"), or "click R", "ctrl-click R", "shift-click R",
/// "ctrl-shift-click R", "drag A B", "ctrl-drag A B", "drag-out A" (a drag
/// from A that leaves the list below it), "wheel N" (N notches down).
void Gesture(QAbstractItemView *view, int column, const QString &step) {
  // Mouse events go to the viewport and keys to the view itself, as Qt delivers them.
  QWidget *port = view->viewport();
  // The position is looked up again at each call, because a step may have scrolled the list since
  // the last one.
  auto at = [&](int row) { return view->visualRect(view->model()->index(row, column)).center(); };
  const QStringList words = step.split(' ');
  const QString verb = words.first();
  Qt::KeyboardModifiers mods;
  // "ctrl-shift-click" starts with "ctrl-" and contains "shift-", so it gets both modifiers;
  // "shift-click" gets only Shift, and "drag-out" neither.
  if (verb.startsWith("ctrl-"))
    mods |= Qt::ControlModifier;
  if (verb.contains("shift-"))
    mods |= Qt::ShiftModifier;
  auto move = [&](QPoint to) {
    // Built by hand so that the left button is held in it: a move event has no button of its own,
    // and the buttons held are told separately. A view extends a drag only while it sees the
    // button down.
    QMouseEvent drag(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     mods);
    QApplication::sendEvent(port, &drag);
  };
  if (verb.endsWith("click")) {
    QTest::mouseClick(port, Qt::LeftButton, mods, at(words[1].toInt()));
  } else if (verb.endsWith("drag")) {
    // Through each row to each of the rows named, in turn.
    int from = words[1].toInt();
    QTest::mousePress(port, Qt::LeftButton, mods, at(from));
    // "drag 5 8 2" presses at 5, moves over 6, 7 and 8, then back over 7 down to 2. Moving row by
    // row matters for the cases in which a range grows and shrinks again.
    for (qsizetype w = 2; w < words.size(); ++w) {
      const int to = words[w].toInt();
      // `r` steps by one towards `to` and the move goes to the row just reached. If two rows named
      // in turn are equal the loop ends at once and sends no move.
      for (int r = from; r != to;)
        move(at(r += to > from ? 1 : -1));
      from = to;
    }
    // After the loop `from` is the last row named, which is where the button goes up. With no
    // target rows it would still be the row of the press.
    QTest::mouseRelease(port, Qt::LeftButton, mods, at(from));
  } else if (verb == "drag-out") {
    QTest::mousePress(port, Qt::LeftButton, mods, at(words[1].toInt()));
    // Eight pixels below the viewport the mouse is outside the list. The five moves with a wait
    // after each give the timers of the event loop time to scroll while the button is held.
    const QPoint below(at(0).x(), port->height() + 8);
    for (int k = 0; k < 5; ++k) {
      move(below);
      QTest::qWait(60);
    }
    QTest::mouseRelease(port, Qt::LeftButton, mods, below);
  } else if (verb == "wheel") {
    const QPoint p = at(0);
    // One notch is 120 units of angle, and a negative value turns the wheel down: "wheel 3" sends
    // -360. The pixel delta is left empty, as an ordinary mouse wheel reports it.
    QWheelEvent wheel(p, port->mapToGlobal(p), QPoint(), QPoint(0, -120 * words[1].toInt()),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &wheel);
  } else {
    // The words of a key step contain no blank, so the whole step is parsed as one key sequence.
    const QKeyCombination k = QKeySequence::fromString(step)[0];
    QTest::keyClick(view, k.key(), k.keyboardModifiers());
  }
  // What a gesture posted, such as layout or scrolling, is done before the caller reads the
  // selection and the top row.
  QApplication::processEvents();
}

} // namespace

// Many tests build two fixtures: `window` or `keyboard` is worked by gestures, `script` by calls
// of the panel, and then their rows or records are compared. Column widths and the filter are
// stored beyond one fixture, so a test that changes the filter puts it back and one that depends
// on fitted widths says there are none stored. A slot whose name ends in _data supplies the rows
// for the test of the same name.
class ZULGuiSavePanelTests : public QObject {
  Q_OBJECT
  QTemporaryDir _Settings;

private slots:
  void initTestCase() {
    // QtTest calls this before the first test, so the variable below is set before any fixture
    // exists. The folder is removed together with the test object.
    QVERIFY(_Settings.isValid());
    qputenv("ZUL_SETTINGS_DIR", _Settings.path().toUtf8());
    // The status line groups digits as the locale does: the tests read it
    // in the C locale's, which the window writes as English.
    QLocale::setDefault(QLocale::c());
  }

  void shouldShowTheRowsAndColumnsOfTheTextTable() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    std::ostringstream text;
    f.Panel->Show(text);
    // The text table tells its number of rows in a line of its own. Looking for the model's count
    // in that form ties the two outputs together without parsing the table.
    QVERIFY(text.str().find(std::to_string(model->rowCount()) + " rows\n") != std::string::npos);
    QCOMPARE(model->columnCount(), f.Panel->Command().GetVisibleColumns().Size());
    for (int c = 0; c < model->columnCount(); ++c)
      QCOMPARE(model->headerData(c, Qt::Horizontal).toString(),
               qt(f.Panel->Command().GetColumnTitle(c)));
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // Each row of the table appears in the text table, label and icon.
    const QString table = QString::fromStdString(text.str());
    for (int r = 0; r < model->rowCount(); ++r) {
      // The label is trimmed and looked up together with its icon in brackets. A name that stands
      // in the table with another icon is therefore not found, and the failure prints the name.
      const QString name = model->index(r, 3).data().toString().trimmed();
      QVERIFY2(table.contains(name + " [" +
                              model->index(r, 3).data(ZULGuiListModel::IconNameRole).toString() +
                              "]"),
               qPrintable(name));
    }
  }

  void shouldShowAPlaceholderRowForAnEmptyScope() {
    Fixture f(false, R"({"objects": []})");
    QCOMPARE(f.Window->ListModel()->rowCount(), 1);
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // Blanks, bars and brackets are only what RowOf adds. If nothing is left once they are
    // removed, the single row would be an empty one and not a placeholder that tells the user
    // something.
    QVERIFY(!f.Rows().first().remove(QRegularExpression("[ |\\[\\]]")).isEmpty());
  }

  void shouldSortOnHeaderClicksAsTheScriptsSortDoes() {
    Fixture window, script;
    const int name = window.Window->ListModel()->ColumnOf(ZULString("Name"));
    // A column that is not there gives a negative index, and the header click would then land
    // somewhere else.
    QVERIFY(name >= 0);
    // The first click on a column sorts ascending, which the script asks for with 0, and the
    // second descending, which is 1. The script works on a fixture of its own, so it cannot bring
    // the window into the expected order.
    window.ClickHeader(name);
    QCOMPARE(script.Panel->Sort("Name", 0), std::string());
    QCOMPARE(window.Rows(), script.HeadlessRows());
    QCOMPARE(window.Window->List()->header()->sortIndicatorSection(), name);
    window.ClickHeader(name);
    QCOMPARE(script.Panel->Sort("Name", 1), std::string());
    QCOMPARE(window.Rows(), script.HeadlessRows());
    QCOMPARE(window.Window->List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void shouldShowTheCurrentRowWhereASortTookIt() {
    // The names run from "Part 10000" to "Part 12999". They have the same number of digits, so
    // their order as text is also the order of the numbers and of the fill.
    std::string json = "{\"objects\": [";
    for (int k = 0; k < 3000; ++k)
      json += (k ? ", " : "") + std::string("{\"id\": \"P") + std::to_string(k) +
              "\", \"type\": 0, \"name\": \"Part " + std::to_string(10000 + k) + "\"}";
    json += "]}";
    Fixture f(false, json.c_str());
    ZULGuiListWidget *list = f.Window->List();
    const int name = f.Window->ListModel()->ColumnOf(ZULString("Name"));
    f.ClickHeader(name); // ascending: the fill's order
    f.Click(2);
    // Both gestures below must sort by the same column: the header click names it, while
    // Ctrl+Return takes the column of the current cell.
    QCOMPARE(list->currentIndex().column(), name);
    const QString current = list->currentIndex().siblingAtColumn(name).data().toString();
    // By the mouse, then by the keys: each sort takes the row to the other
    // end of the list.
    for (const char *gesture : {"header click", "Ctrl+Return"}) {
      // The part clicked is third from the top. The first sort puts it third from the end, from
      // row 2 to about row 2997, and the second brings it back. Either way it moves far more than
      // 2000 rows, so the row cannot be visible by chance.
      const int before = list->currentIndex().row();
      if (QString(gesture) == "header click")
        f.ClickHeader(name);
      else
        f.Keys({gesture});
      QVERIFY2(std::abs(list->currentIndex().row() - before) > 2000, gesture);
      // The current index is checked by the name it stands on and not by its row: the object must
      // stay current while its row number changes.
      QCOMPARE(list->currentIndex().siblingAtColumn(name).data().toString(), current);
      QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->currentIndex())), gesture);
    }
  }

  void shouldKeepTheCurrentRowTheAnchorAndTheScrollOnTheirObjectsAcrossARefill() {
    Fixture f;
    ZULGuiListWidget *list = f.Window->List();
    ZULGuiListModel *model = f.Window->ListModel();
    // A few rows a page, so that the list scrolls.
    f.Window->resize(900, 300);
    // The new size reaches the viewport only when the events are handled, and the scroll position
    // set below depends on it.
    QApplication::processEvents();
    const int name = model->ColumnOf(ZULString("Name"));
    const int type = model->ColumnOf(ZULString("Type"));
    // The objects are followed by name from here on. The filter and the sort change the row
    // numbers, so a comparison of rows would say nothing.
    auto nameAt = [&](int row) { return model->index(row, name).data().toString(); };
    auto topRow = [&] { return list->indexAt(QPoint(1, 1)).row(); };
    // Descending by type puts the shape instances first: the filter below
    // takes rows away above the ones the user works on.
    f.ClickHeader(type);
    f.ClickHeader(type);
    QCOMPARE(model->index(0, type).data().toString(), QString("Shape Instance"));
    f.Click(10);                    // the anchor
    f.Click(12, Qt::ShiftModifier); // the current row
    // Scrolled so that row 8 is at the top, with the anchor at 10 and the current row at 12 below
    // it: three different rows, each of which must be found again on its object.
    list->scrollTo(model->index(8, name), QAbstractItemView::PositionAtTop);
    QCOMPARE(topRow(), 8);
    const QString anchor = nameAt(10), current = nameAt(12), top = nameAt(8);

    // The filter's OK refills the list; a second round puts the stored
    // filter back, whatever the test found.
    auto toggleRepresentationInstances = [&] {
      // Goes through the toolbar and the dialog as a user does: open, toggle the box, confirm with
      // Return. Each call turns the setting round, so two calls leave it as it was.
      f.Window->ButtonAction("IDD_FilterButton")->trigger();
      if (QDialog *dialog = f.Window->OpenDialog()) {
        dialog->findChild<QCheckBox *>("RInstCKB")->click();
        QTest::keyClick(dialog, Qt::Key_Return);
      }
      QApplication::processEvents();
    };
    // The pointer serves only as a guard: its address is not used, but not being null makes the
    // deleter run when the test is left. A failing QCOMPARE returns from the function, and the
    // filter is put back even then. The guard is declared after the fixture and so ends before it.
    const std::unique_ptr<void, std::function<void(void *)>> restoreFilter(
        &f, [&](void *) { toggleRepresentationInstances(); });
    toggleRepresentationInstances();
    // Proves that the filter did take away rows above the ones followed. Without this the
    // comparisons below would also hold in a list that had not changed.
    QCOMPARE(model->index(0, type).data().toString() == "Shape Instance", false);
    QCOMPARE(nameAt(list->CurrentRow()), current);
    QCOMPARE(nameAt(list->AnchorRow()), anchor);
    QCOMPARE(nameAt(topRow()), top);
    // Shift+Space selects from the anchor's object to the current one.
    f.Keys({"Shift+Space"});
    // The range is worked out from the rows as they are now. The anchor was above the current row
    // before the filter, which removes rows but does not reorder the rest, so counting up from the
    // anchor is enough.
    QList<int> expected;
    for (int r = list->AnchorRow(); r <= list->CurrentRow(); ++r)
      expected << r;
    QCOMPARE(f.HeadlessSelection(), expected);
    // A sort moves the anchor with its object too.
    f.ClickHeader(type);
    QCOMPARE(nameAt(list->AnchorRow()), anchor);
    QCOMPARE(nameAt(list->CurrentRow()), current);
  }

  void shouldStoreTheWidthOfADraggedColumnInTheFrame() {
    // A whole number of width units, so that the frame, which keeps the width in units, can give
    // back exactly the pixels set.
    const int wide = 13 * ZULGuiListWidget::PixelsPerWidthUnit;
    {
      Fixture f;
      QHeaderView *header = f.Window->List()->header();
      // Resizing the section by program sends the same signal as dragging its edge, which is how
      // the new width gets to the frame.
      header->resizeSection(3, wide);
      QCOMPARE(f.View()->GetColumnWidth(ZULString("Name")), 13);
      // A refill keeps it, and so does the next panel once this one is
      // closed.
      f.Panel->Refresh();
      QApplication::processEvents();
      QCOMPARE(header->sectionSize(3), wide);
      // Closed before the fixture ends and before the next one is built: the second panel must
      // find the width that this one left behind.
      f.Window->close();
    }
    Fixture again;
    QCOMPARE(again.Window->List()->header()->sectionSize(3), wide);
  }

  void shouldMakeTheFramesRecordFromMouseSelection_data() {
    QTest::addColumn<QList<int>>("clicks");    // rows, as shown, 0-based
    QTest::addColumn<QList<int>>("modifiers"); // 0 click, 1 ctrl, 2 shift
    QTest::addColumn<QList<int>>("expected");  // rows, as a script selects them, 1-based
    // Rows are clicked by their index as shown and expected by their number in a script: index 2
    // is row 3.
    QTest::newRow("click") << QList<int>{2} << QList<int>{0} << QList<int>{3};
    QTest::newRow("click then ctrl") << QList<int>{1, 4} << QList<int>{0, 1} << QList<int>{2, 5};
    QTest::newRow("ctrl takes out") << QList<int>{1, 4, 1} << QList<int>{0, 1, 1} << QList<int>{5};
    QTest::newRow("shift from the anchor")
        << QList<int>{6, 3} << QList<int>{0, 2} << QList<int>{7, 4, 5, 6};
    // Click 1, Ctrl+click 4, Shift+click 6. The range starts at index 4, where the control-click
    // put the anchor, and gives the rows 5, 6 and 7. Row 2 is no longer selected, since Shift
    // without Ctrl replaces the selection.
    QTest::newRow("a control-click moves the anchor")
        << QList<int>{1, 4, 6} << QList<int>{0, 1, 2} << QList<int>{5, 6, 7};
  }
  void shouldMakeTheFramesRecordFromMouseSelection() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, modifiers);
    QFETCH(QList<int>, expected);
    Fixture window, script;
    for (qsizetype k = 0; k < clicks.size(); ++k)
      window.Click(clicks[k], modifiers[k] == 1   ? Qt::ControlModifier
                              : modifiers[k] == 2 ? Qt::ShiftModifier
                                                  : Qt::NoModifier);
    // The script selects the expected rows in one call, so the record it makes is the one the
    // window must have built up over several clicks.
    QCOMPARE(script.Panel->Select(std::vector<int>(expected.begin(), expected.end())),
             std::string());
    std::vector<int> got = window.Record(), want = script.Record();
    // Both records are sorted because the clicks may add rows in another order than the list
    // handed to the script, as in the case that names 7 before 4, 5 and 6.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    QCOMPARE(got, want);
    // What is drawn selected is what the headless view selected.
    for (int r = 0; r < window.Window->ListModel()->rowCount(); ++r)
      QCOMPARE(window.Window->ListModel()->index(r, 0).data(ZULGuiListModel::SelectedRole).toBool(),
               window.View()->IsRowSelected(r));
  }

  void shouldSelectEverythingWithCtrlA() {
    Fixture window, script;
    window.Window->List()->setFocus();
    QTest::keyClick(window.Window->List(), Qt::Key_A, Qt::ControlModifier);
    script.Panel->SelectAll();
    // Compared without sorting: select all must make the same record in the same order by either
    // way. The check for more than one row below keeps two empty records from passing.
    QCOMPARE(window.Record(), script.Record());
    QVERIFY(window.Record().size() > 1);
    QVERIFY(window.Window->StatusLine()->text().contains(QString::number(window.Record().size()) +
                                                         " selected"));
  }

  void shouldShowTheFramesMenuOnRightClick() {
    Fixture f;
    f.Click(3);
    // The event carries the position twice, in the viewport for finding the cell and on the screen
    // for placing the menu. Column 2 is Lock, a column other than the one clicked before, so the
    // column recorded must come from this event.
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.CellCenter(3, 2),
                            f.Window->List()->viewport()->mapToGlobal(f.CellCenter(3, 2)));
    QApplication::sendEvent(f.Window->List()->viewport(), &event);
    QMenu *menu = f.Window->ContextMenu();
    QVERIFY(menu);
    QCOMPARE(f.Panel->Command().GetRightClickedColumn().Str(), std::string("Lock"));
    const QList<QAction *> actions = menu->actions();
    // The headless menu is the reference. Equal counts first, so that the loop can compare item
    // and action by position without running past the end of either list.
    const std::vector<ZULDialog *> items = f.View()->GetMenu()->GetItems();
    QCOMPARE(actions.size(), qsizetype(items.size()));
    // Filled in by the loop with the two states seen. The check after it makes sure that the menu
    // held both a greyed and an available item, without which comparing the states would prove
    // little.
    bool someGreyed = false, someSensitive = false;
    for (size_t k = 0; k < items.size(); ++k) {
      QAction *action = actions[qsizetype(k)];
      if (dynamic_cast<ZULDlgSeparatorItem *>(items[k])) {
        QVERIFY(action->isSeparator());
        continue;
      }
      // Each action has the name of its command as object name; other tests find menu items
      // through it with findChild.
      QCOMPARE(action->objectName(), QString::fromStdString(items[k]->GetName().Str()));
      QCOMPARE(action->text(), qt(items[k]->GetShownTitle()));
      QCOMPARE(action->isEnabled(), items[k]->GetSensitivity() != ZULDlgSensitivityOff);
      (action->isEnabled() ? someSensitive : someGreyed) = true;
    }
    QVERIFY(someGreyed && someSensitive);
    // Under the mouse no item is highlighted before the mouse moves.
    QVERIFY(!menu->activeAction());
  }

  void shouldHighlightTheFirstItemThatCanBeChosenInAMenuOpenedByAKey() {
    for (const char *key : {"Menu", "Shift+F10"}) {
      Fixture f;
      // Down gives the list a current row for the menu to open over. Both strings are sent as
      // keys, so no mouse position is involved.
      f.Keys({"Down", key});
      QMenu *menu = f.Window->ContextMenu();
      QVERIFY2(menu && menu->isVisible(), key);
      const QList<QAction *> actions = menu->actions();
      // The expected item is found by the rule itself: the first action that is no separator, is
      // enabled and can be seen.
      QAction *first = nullptr;
      for (QAction *action : actions)
        if (!first && !action->isSeparator() && action->isEnabled() && action->isVisible())
          first = action;
      QVERIFY2(first, key);
      QCOMPARE(menu->activeAction(), first);
      // Return chooses it (Select All), as in Qt's menus.
      QCOMPARE(first->objectName(), QString("SelectAll"));
      QTest::keyClick(menu, Qt::Key_Return);
      QCOMPARE(f.HeadlessSelection().size(), f.Window->ListModel()->rowCount());
    }
  }

  void shouldShowTheListsKeysInTheMenuAndTheToolbar() {
    Fixture f;
    f.Keys({"Down", "Down", "Down", "Menu"}); // RearWheel.1, which may be excluded
    QMenu *menu = f.Window->ContextMenu();
    QVERIFY(menu && menu->isVisible());
    // Found by the name of the command, independent of the item's place in the menu or its title.
    QAction *selectAll = menu->findChild<QAction *>("SelectAll");
    QAction *exclude = menu->findChild<QAction *>("ID_ExcludeFromScope");
    QVERIFY(selectAll && exclude);
    // Asked of Qt as a standard key and not written as "Ctrl+A", because the standard sequence
    // depends on the platform.
    QCOMPARE(selectAll->shortcut(), QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(exclude->shortcut(), QKeySequence(Qt::Key_Delete));
    QVERIFY(f.Window->ButtonAction("IDD_ExcludeButton")
                ->toolTip()
                .endsWith(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText) + ")"));
    // The key shown works in the open menu as in the list.
    QTest::keyClick(menu, Qt::Key_Delete);
    QTRY_VERIFY(f.Window->OpenDialog());
    QCOMPARE(f.Window->OpenDialog()->windowTitle(), QString("Exclude from Save Scope"));
  }

  void shouldOpenTheKeysMenuOverTheCurrentRowScrolledIntoView() {
    Fixture f;
    f.Window->resize(900, 300);
    QApplication::processEvents();
    ZULGuiListWidget *list = f.Window->List();
    f.Keys({"Down", "Down"});
    // The wheel took the current row out of view.
    list->scrollToBottom();
    // The condition the test needs: the current row is out of view before the menu key. Had the
    // window been tall enough for the whole list, opening the menu would not have to scroll.
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    f.Keys({"Menu"});
    QMenu *menu = f.Window->ContextMenu();
    QVERIFY(menu && menu->isVisible());
    // Read after the menu opened, since opening it scrolled the list. The menu's screen position
    // is brought back to the viewport to compare it with the middle of the cell.
    const QRect cell = list->visualRect(list->currentIndex());
    QVERIFY(list->viewport()->rect().contains(cell));
    QCOMPARE(list->viewport()->mapFromGlobal(menu->pos()).y(), cell.center().y());
  }

  void shouldExcludeThroughTheToolbarAndTheDialog() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    const int modified = model->ColumnOf(ZULString("Modification"));
    QVERIFY(modified >= 0);
    QAction *exclude = f.Window->ButtonAction("IDD_ExcludeButton");
    QVERIFY(exclude);
    // Nothing is selected yet, so the command is not available. The click below must change that
    // without any call to refresh the toolbar.
    QVERIFY(!exclude->isEnabled());
    f.Click(3); // RearWheel.1, modified
    QVERIFY(exclude->isEnabled());
    // The icon before the exclusion is checked as well. Otherwise the icon found at the end could
    // have been there from the start.
    QCOMPARE(model->index(3, modified).data(ZULGuiListModel::IconNameRole).toString(),
             QString("I_ModifyObj"));
    // Triggering the action is what a press of its toolbar button does. The call returns with the
    // dialog open, so the test can go on and answer it.
    exclude->trigger();
    QDialog *dialog = f.Window->OpenDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Exclude from Save Scope"));
    // The propagation box of this host is greyed, as in the headless dialog.
    auto *propagate = dialog->findChild<QCheckBox *>("chkPropogote");
    QVERIFY(propagate);
    QVERIFY(!propagate->isEnabled());
    auto *answers = dialog->findChild<QDialogButtonBox *>("Answers");
    QTest::mouseClick(answers->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Waits with the event loop running, as the dialog's window may go only after the click has
    // been handled.
    QTRY_VERIFY(!f.Window->OpenDialog());
    QCOMPARE(model->index(3, modified).data(ZULGuiListModel::IconNameRole).toString(),
             QString("I_WEDExcludedObj"));
  }

  void shouldFilterThroughTheFilterDialog() {
    Fixture f;
    // Taken before the filter changes, for two uses: the filtered list must be shorter, and at the
    // end the full list must have come back.
    const int before = f.Window->ListModel()->rowCount();
    QAction *filter = f.Window->ButtonAction("IDD_FilterButton");
    QVERIFY(filter && filter->isEnabled());
    filter->trigger();
    QDialog *dialog = f.Window->OpenDialog();
    QVERIFY(dialog);
    auto *box = dialog->findChild<QCheckBox *>("RInstCKB");
    QVERIFY(box && box->isChecked());
    box->click();
    // Checked before OK is pressed, so that a box that did not react is not mistaken for a filter
    // without effect.
    QVERIFY(!box->isChecked());
    auto *answers = dialog->findChild<QDialogButtonBox *>("Answers");
    // A copy and not a reference: the counts of the fill before the filter are needed after the
    // next fill has written new ones.
    const ZULHostSaveCommand::Statistics counts = f.Panel->Command().GetStatistics();
    QTest::mouseClick(answers->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!f.Window->OpenDialog());
    QVERIFY(f.Window->ListModel()->rowCount() < before);
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // The status line tells the frame's counts of the fill: fewer rows, as
    // many objects counted, since a hidden object still counts.
    const ZULHostSaveCommand::Statistics &filtered = f.Panel->Command().GetStatistics();
    QCOMPARE(filtered.Rows, f.Window->ListModel()->rowCount());
    QCOMPARE(filtered.Counted, counts.Counted);
    QCOMPARE(f.Window->StatusLine()->text(),
             QString("%1 of %2 objects shown, filter on; 0 selected")
                 .arg(filtered.Rows)
                 .arg(filtered.Counted));
    // Back as it was, so that the stored mask does not reach other tests.
    filter->trigger();
    QVERIFY(f.Window->OpenDialog());
    f.Window->OpenDialog()->findChild<QCheckBox *>("RInstCKB")->click();
    f.Window->OpenDialog()
        ->findChild<QDialogButtonBox *>("Answers")
        ->button(QDialogButtonBox::Ok)
        ->click();
    QTRY_COMPARE(f.Window->ListModel()->rowCount(), before);
  }

  void shouldTellCountsSelectionAndSortInTheStatusLine() {
    Fixture f;
    // Held by reference, so the sort below is followed by reading the current counts and not those
    // of the first fill.
    const ZULHostSaveCommand::Statistics &counts = f.Panel->Command().GetStatistics();
    QCOMPARE(counts.Rows, f.Window->ListModel()->rowCount());
    // The sample has no substitutes: every object counts.
    QCOMPARE(counts.Counted, f.Scope->Size());
    QCOMPARE(f.Window->StatusLine()->text(),
             QString("%1 of %2 objects shown; 0 selected").arg(counts.Rows).arg(counts.Counted));
    // Two rows are selected before the sort. The status line at the end must still tell 2, so the
    // sort has to keep the selection.
    f.Click(2);
    f.Click(4, Qt::ControlModifier);
    f.ClickHeader(f.Window->ListModel()->ColumnOf(ZULString("Name")));
    f.ClickHeader(f.Window->ListModel()->ColumnOf(ZULString("Name")));
    // The sort is told by the column's title, as the header shows it.
    QCOMPARE(f.Window->StatusLine()->text(),
             QString("%1 of %2 objects shown; 2 selected; sorted by Name, descending")
                 .arg(counts.Rows)
                 .arg(counts.Counted));
  }

  void shouldShowTheLoadProgressAndCancelTheLoad() {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/large.json").toStdString();
    {
      // The block ends the stream's life before the file is loaded. Until then the last part of
      // the text may still be in its buffer.
      std::ofstream out(path, std::ios::binary);
      // Plain literals: moc reads this file too.
      out << "{\"objects\": [";
      // The comma is written before each object except the first, for which `k` is 0, so that the
      // array has no trailing comma.
      for (int k = 0; k < 20000; ++k)
        out << (k ? ",\n" : "") << "{\"id\": \"P" << k << "\", \"type\": 0, \"name\": \"Part " << k
            << "\"}";
      out << "]}";
    }
    // Read through: the dialog tells the objects read so far.
    QStringList labels;
    std::string error;
    // The function given is called with the dialog during the load. It is the only way to see it,
    // because the dialog exists only while the load runs.
    auto scope = ZULHostWindowLoadScope(path, error, [&](QProgressDialog &dialog) {
      QCOMPARE(dialog.objectName(), QString("LoadProgress"));
      labels << dialog.labelText();
    });
    QVERIFY2(scope, error.c_str());
    QCOMPARE(scope->Size(), 20000);
    QVERIFY(labels.size() > 3);
    QCOMPARE(labels.front(), QString::fromStdString("Reading " + path + ": 0 objects read"));
    // Picks out the number at the end of the label. It is anchored at the end because the path in
    // the label may itself contain digits or a colon.
    const QRegularExpression read(": (\\d+) objects read$");
    // One below the first count, which is 0. Each label must then tell strictly more than the one
    // before, so neither a repeated nor a falling count passes.
    int before = -1;
    for (const QString &label : labels) {
      const int now = read.match(label).captured(1).toInt();
      QVERIFY2(now > before, qPrintable(label));
      before = now;
    }
    // Its Cancel ends the load with one message.
    int steps = 0;
    // Cancels at the second call. The load must then stop without calling again, which leaves
    // `steps` at 2, return nothing and give its one message.
    scope = ZULHostWindowLoadScope(path, error, [&](QProgressDialog &dialog) {
      if (++steps == 2)
        dialog.findChild<QPushButton *>()->click();
    });
    QVERIFY(!scope);
    QCOMPARE(steps, 2);
    QCOMPARE(error, path + ": loading cancelled");
  }

  void shouldShowTheFramesTooltipOfACell() {
    Fixture window, script;
    ZULGuiListModel *model = window.Window->ListModel();
    for (int r : {0, 4, 16})
      for (const char *column : {"Severity", "Name", "Lock"}) {
        std::string error;
        // The script hovers over the cell in its own fixture and counts rows from 1, hence r + 1.
        // The window's text is read through the tooltip role, where rows count from 0.
        const std::string expected = script.Panel->Hover(r + 1, column, error);
        QCOMPARE(error, std::string());
        QCOMPARE(
            model->index(r, model->ColumnOf(ZULString(column))).data(Qt::ToolTipRole).toString(),
            QString::fromStdString(expected));
      }
  }

  void shouldShowEveryTileWithItsFieldsTitled() {
    Fixture f(true);
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    ZULGuiTileModel *model = f.Window->TileModel();
    QVERIFY(tiles->GetItemCount() > 0);
    QCOMPARE(model->rowCount(), tiles->GetItemCount());
    for (int r = 0; r < model->rowCount(); ++r) {
      // The text of a tile is one string with a line for each field. The tile view counts its
      // tiles from 1, so model row 0 is tile 1 in the comparison below.
      const QStringList lines = model->index(r).data().toString().split('\n');
      // The name heads the tile; every other line says which field it is.
      QCOMPARE(lines.first(), qt(tiles->GetTileLabel(r + 1, ZULString("Name"))));
      for (qsizetype k = 1; k < lines.size(); ++k)
        QVERIFY2(lines[k].contains(": "), qPrintable(lines[k]));
    }
    // Nothing is drawn selected before a click; a click is the tile view's.
    QListView *view = f.Window->TileView();
    for (int r = 0; r < model->rowCount(); ++r)
      QVERIFY(!model->index(r).data(ZULGuiTileModel::SelectedRole).toBool());
    // Index 1 is the second tile, which both the tile view and the frame's record call 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(1)).center());
    QVERIFY(tiles->IsItemSelected(2));
    QCOMPARE(f.Record(), std::vector<int>{2});
    // Tiles flow: the second tile lies beside the first, not under it.
    QCOMPARE(view->visualRect(model->index(1)).top(), view->visualRect(model->index(0)).top());
  }

  void shouldSelectWithTheKeysAsQtsExtendedSelection_data() {
    QTest::addColumn<QStringList>("keys");
    // 0-based rows; "A-B" a range, "last" the last row.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("current");
    // From here on `selected` is read in the short form described above. The first Down in a fresh
    // list puts the current row on row 0 and selects it; a second one is needed to get to row 1.
    QTest::newRow("Down selects the first row") << QStringList{"Down"} << "0"
                                                << "0";
    QTest::newRow("Down moves and selects") << QStringList{"Down", "Down"} << "1"
                                            << "1";
    QTest::newRow("Up stops at the top") << QStringList{"Down", "Up", "Up"} << "0"
                                         << "0";
    QTest::newRow("Shift+Down extends from the anchor")
        << QStringList{"Down", "Shift+Down", "Shift+Down"} << "0-2"
        << "2";
    // Two Downs select row 1, the anchor. Shift+Down gives 1 and 2, the first Shift+Up takes it
    // back to 1 alone, the second crosses the anchor and gives 0 and 1.
    QTest::newRow("Shift+Up across the anchor")
        << QStringList{"Down", "Down", "Shift+Down", "Shift+Up", "Shift+Up"} << "0-1"
        << "0";
    QTest::newRow("Ctrl moves the current row only")
        << QStringList{"Down", "Ctrl+Down", "Ctrl+Down"} << "0"
        << "2";
    QTest::newRow("Ctrl+Space toggles the current row")
        << QStringList{"Down", "Ctrl+Down", "Ctrl+Down", "Ctrl+Space"} << "0 2"
        << "2";
    QTest::newRow("Space adds the current row, as Qt's lists")
        << QStringList{"Down", "Ctrl+Down", "Ctrl+Down", "Space"} << "0 2"
        << "2";
    QTest::newRow("Space on a selected row keeps it")
        << QStringList{"Down", "Ctrl+Down", "Space", "Space"} << "0-1"
        << "1";
    QTest::newRow("Ctrl+Space twice takes it out again")
        << QStringList{"Down", "Ctrl+Down", "Ctrl+Space", "Ctrl+Space"} << "0"
        << "1";
    // Down selects 0, Ctrl moves to 2 and Ctrl+Space adds it. Ctrl+Down goes on to 3 and takes the
    // anchor along, and Ctrl+Shift+Down adds 3 and 4 to what is there: 0, 2, 3 and 4.
    QTest::newRow("Ctrl+Shift adds the range")
        << QStringList{"Down",       "Ctrl+Down", "Ctrl+Down",
                       "Ctrl+Space", "Ctrl+Down", "Ctrl+Shift+Down"}
        << "0 2-4"
        << "4";
    // Ctrl+Down moves the anchor with the current row, so both are on row 2 when Shift+Space
    // comes. The range is that one row and the old selection on row 0 is replaced.
    QTest::newRow("Shift+Space selects from the anchor, which Ctrl moved")
        << QStringList{"Down", "Ctrl+Down", "Ctrl+Down", "Shift+Space"} << "2"
        << "2";
    QTest::newRow("End") << QStringList{"Down", "End"} << "last"
                         << "last";
    QTest::newRow("Shift+End selects to the last row")
        << QStringList{"Down", "Down", "Shift+End"} << "1-last"
        << "last";
    QTest::newRow("Home") << QStringList{"End", "Home"} << "0"
                          << "0";
    QTest::newRow("Page Down stops at the last row") << QStringList{"Down", "PgDown"} << "last"
                                                     << "last";
    QTest::newRow("Shift+Page Up from the end") << QStringList{"End", "Shift+PgUp"} << "0-last"
                                                << "0";
  }
  void shouldSelectWithTheKeysAsQtsExtendedSelection() {
    QFETCH(QStringList, keys);
    QFETCH(QString, selected);
    QFETCH(QString, current);
    Fixture f;
    // "last" in the data stands for this row, so the cases do not depend on how many objects the
    // sample shows, as long as the bounds below hold.
    const int last = f.Window->ListModel()->rowCount() - 1;
    // The sample fits on one page of the window.
    QVERIFY(last > 5 && last < 30);
    auto row = [&](const QString &text) { return text == "last" ? last : text.toInt(); };
    QList<int> expected;
    // "0 2-4" splits into "0" and "2-4". A single number has no dash, so its first and last part
    // are the same and the loop below adds one row. The parts are written in ascending order, as
    // the selection is read.
    for (const QString &part : selected.split(' ')) {
      const QStringList ends = part.split('-');
      for (int r = row(ends.first()); r <= row(ends.last()); ++r)
        expected << r;
    }
    f.Keys(keys);
    QCOMPARE(f.HeadlessSelection(), expected);
    QCOMPARE(f.Window->List()->CurrentRow(), row(current));
    // The frame's record holds what the view selected, and Qt's selection
    // model mirrors it for assistive tools.
    QCOMPARE(f.Record().size(), size_t(expected.size()));
    QCOMPARE(f.QtSelection(), expected);
  }

  void shouldSelectTheRowsADragSweeps() {
    Fixture window, script;
    ZULGuiListWidget *list = window.Window->List();
    // Made with new and let go with Release() at the end, as a subscriber is. It is created before
    // the press, because the press is the first of the events counted.
    auto *events = new SelectionEvents(window.View());
    // The buttons are a parameter so that the same move can be sent with the button held and with
    // no button, which must not extend the range.
    auto move = [&](int row, Qt::MouseButtons buttons) {
      QMouseEvent drag(QEvent::MouseMove, window.CellCenter(row, 3),
                       list->viewport()->mapToGlobal(window.CellCenter(row, 3)), Qt::NoButton,
                       buttons, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &drag);
    };
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, window.CellCenter(2, 3));
    move(4, Qt::LeftButton);
    move(4, Qt::LeftButton); // the same row again is no gesture
    move(6, Qt::LeftButton);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, window.CellCenter(6, 3));
    // One event each for the press on row 2, the move to 4 and the move to 6. Rows 3 and 5 were
    // never under a move, yet they are selected, because each move selects the range from the
    // anchor.
    QCOMPARE(events->Count, 3);
    QCOMPARE(window.HeadlessSelection(), (QList<int>{2, 3, 4, 5, 6}));
    QCOMPARE(list->CurrentRow(), 6);
    QCOMPARE(script.Panel->Select({3, 4, 5, 6, 7}), std::string());
    std::vector<int> got = window.Record(), want = script.Record();
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    QCOMPARE(got, want);
    // Back towards the anchor, the range shrinks; with the button up the
    // mouse only moves.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, window.CellCenter(9, 3));
    move(8, Qt::LeftButton);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, window.CellCenter(8, 3));
    // The button went up on row 8. This move to row 12 would make the range 9 to 12 if it still
    // counted as a drag.
    move(12, Qt::NoButton);
    QCOMPARE(window.HeadlessSelection(), (QList<int>{8, 9}));
    // With Ctrl the swept rows are added.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      window.CellCenter(14, 3));
    // The move itself carries no modifier. That rows 8 and 9 stay selected shows that the Ctrl
    // held at the press counts for the whole drag.
    move(15, Qt::LeftButton);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        window.CellCenter(15, 3));
    QCOMPARE(window.HeadlessSelection(), (QList<int>{8, 9, 14, 15}));
    events->Release();
  }

  void shouldSelectNothingOnAPlainClickBelowTheRows() {
    // `Selected` and `Events` tell the state after the click below the rows. The plain click
    // empties the selection in one event; with Ctrl or Shift the click is no gesture at all.
    struct Case {
      const char *Desc;
      Qt::KeyboardModifiers Modifiers;
      QList<int> Selected; // 0-based
      int Events;
    } cases[] = {
        {"a plain click", {}, {}, 1},
        {"a control-click", Qt::ControlModifier, {2, 4}, 0},
        {"a shift-click", Qt::ShiftModifier, {2, 4}, 0},
    };
    for (const Case &c : cases) {
      Fixture f;
      ZULGuiListWidget *list = f.Window->List();
      f.Click(2);
      f.Click(4, Qt::ControlModifier);
      const int lastRow = f.Window->ListModel()->rowCount() - 1;
      // Twenty pixels under the last row. The check that follows makes sure that the point is
      // still inside the viewport, since a list that fills its window has no empty space to click
      // on.
      const QPoint below(list->viewport()->width() / 2,
                         list->visualRect(f.Window->ListModel()->index(lastRow, 0)).bottom() + 20);
      QVERIFY2(below.y() < list->viewport()->height(), c.Desc);
      // Created after the two clicks that set up the selection, so only the click under test is
      // counted.
      auto *events = new SelectionEvents(f.View());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, c.Modifiers, below);
      QCOMPARE(events->Count, c.Events);
      QCOMPARE(f.HeadlessSelection(), c.Selected);
      QCOMPARE(f.QtSelection(), c.Selected);
      // The keys go on from where they were.
      QCOMPARE(list->CurrentRow(), 4);
      if (c.Events) {
        QVERIFY2(f.Record().empty(), c.Desc);
        QVERIFY2(f.Window->StatusLine()->text().endsWith("; 0 selected"),
                 qPrintable(f.Window->StatusLine()->text()));
      }
      events->Release();
    }
    // An object selected from outside that has no row stays selected, as
    // after any deselection in the list.
    Fixture f(false, R"({"objects": [{"id": "A", "type": 0}, {"id": "B", "type": 0},
                                      {"id": "Old", "type": 0, "substitutes": ["B"]}]})");
    QCOMPARE(f.Panel->SelectIds({"Old"}), std::string());
    // "Old" is the third object of the text and has a substitute, so it gets no row. The record
    // tells such an object by a negative number, here -3, where a row would be positive.
    const std::vector<int> hidden = f.Record();
    QCOMPARE(hidden, std::vector<int>{-3});
    // The selection was made on the panel and not in the window, which is told here to read the
    // state again before the gesture.
    f.Window->Sync();
    ZULGuiListWidget *list = f.Window->List();
    auto *events = new SelectionEvents(f.View());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(10, list->viewport()->height() - 5));
    QCOMPARE(events->Count, 1);
    QCOMPARE(f.Record(), hidden);
    events->Release();
  }

  void shouldReadTheSelectionOnlyAfterAGestureThatMayChangeIt() {
    int asked = 0;
    Fixture f(false, nullptr, [&](ZULGuiPanelParts &parts) {
      // The function already in the parts is copied into the capture as `rows` before the member
      // is assigned. Calling parts.SelectedRows inside instead would end up in this same lambda.
      parts.SelectedRows = [&, rows = parts.SelectedRows] {
        ++asked;
        return rows();
      };
    });
    // With a million rows selected each read costs what select all does.
    struct Case {
      const char *Desc;
      QStringList Keys;
      bool Reads;
    } cases[] = {
        {"ctrl moves the current row", {"Ctrl+Down", "Ctrl+Up", "Ctrl+End"}, false},
        {"left and right move the current column", {"Left", "Right"}, false},
        {"the menu key", {"Menu", "Escape"}, false},
        {"a key that selects", {"Down"}, true},
        {"ctrl+space", {"Ctrl+Space"}, true},
        {"a sort", {"Ctrl+Return"}, true},
    };
    // Gives the list a current and selected row first, so that the keys of the cases have
    // something to move from.
    f.Keys({"Down"});
    for (const Case &c : cases) {
      asked = 0;
      for (const QString &key : c.Keys) {
        const QKeyCombination k = QKeySequence::fromString(key)[0];
        // An open menu takes the keys, as it would on screen: the Escape after Menu has to reach
        // the menu in order to close it. Without this the menu would stay open for the cases that
        // follow.
        QWidget *to = f.Window->ContextMenu() && f.Window->ContextMenu()->isVisible()
                          ? static_cast<QWidget *>(f.Window->ContextMenu())
                          : f.Window->List();
        QTest::keyClick(to, k.key(), k.keyboardModifiers());
      }
      // Only whether the selection was read counts, not how often. A gesture that selects may read
      // it more than once.
      QVERIFY2((asked > 0) == c.Reads, c.Desc);
    }
    // A right click with the mouse reads nothing either, and its menu is
    // the frame's.
    asked = 0;
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.CellCenter(3, 3),
                            f.Window->List()->viewport()->mapToGlobal(f.CellCenter(3, 3)));
    QApplication::sendEvent(f.Window->List()->viewport(), &event);
    QCOMPARE(asked, 0);
    QVERIFY(f.Window->ContextMenu() && f.Window->ContextMenu()->isVisible());
    QCOMPARE(f.Window->ContextMenu()->actions().size(),
             qsizetype(f.View()->GetMenu()->GetItems().size()));
  }

  void shouldSelectARangeInOneGesture() {
    Fixture f;
    auto *events = new SelectionEvents(f.View());
    f.Click(1);
    QCOMPARE(events->Count, 1);
    f.Click(12, Qt::ShiftModifier);
    QCOMPARE(events->Count, 2);
    // Rows 1 to 12 as shown are twelve rows, selected by one event and not by twelve. After
    // Shift+End the range runs from row 1 to the end, which is every row but the first.
    QCOMPARE(f.Record().size(), size_t(12));
    f.Keys({"Shift+End"});
    QCOMPARE(events->Count, 3);
    QCOMPARE(f.Record().size(), size_t(f.Window->ListModel()->rowCount() - 1));
    events->Release();
  }

  void shouldActivateAndOpenTheMenuOnTheCurrentCell() {
    Fixture keyboard, script;
    // Row 1 (Bike) on its Name column: Enter is the double click there.
    keyboard.Keys({"Down"});
    // Return activates the current cell, so its column matters: the script below activates row 1
    // on "Name" and the two must do the same.
    QCOMPARE(keyboard.Window->List()->currentIndex().column(),
             keyboard.Window->ListModel()->ColumnOf(ZULString("Name")));
    keyboard.Keys({"Return"});
    QCOMPARE(script.Panel->Select({1}), std::string());
    QCOMPARE(script.Panel->Activate(1, "Name"), std::string());
    QCOMPARE(keyboard.Rows(), script.HeadlessRows());
    QVERIFY(keyboard.Window->ListModel()->rowCount() != script.Scope->Size());
    // Left chooses the column the menu key opens the menu over.
    keyboard.Keys({"Left", "Menu"});
    QVERIFY(keyboard.Window->ContextMenu());
    QCOMPARE(keyboard.Panel->Command().GetRightClickedColumn().Str(), std::string("Lock"));
    QCOMPARE(keyboard.Window->List()->RightClickedRow(), 0);
  }

  void shouldGoToANameAsItIsTyped_data() {
    QTest::addColumn<QStringList>("typed"); // runs typed quickly, a pause between
    QTest::addColumn<int>("current");       // 0-based row, -1 for none
    // The entries differ in how the letters are grouped. Letters within one entry follow each
    // other quickly and form one search text; a new entry starts a new search after a pause.
    QTest::newRow("the first name that starts so") << QStringList{"sad"} << 7;
    QTest::newRow("case does not matter") << QStringList{"RIM"} << 11;
    // A repeated letter goes on to the next name with that letter: "ss" ends on row 7 and one more
    // s on row 8.
    QTest::newRow("the same letter again goes on") << QStringList{"ss"} << 7;
    QTest::newRow("and on") << QStringList{"sss"} << 8;
    QTest::newRow("after a pause, after the current row") << QStringList{"sa", "sa"} << 8;
    // After "t" the current row is below the only place where "b" is found next, so the search
    // goes past the end and reaches row 0.
    QTest::newRow("round past the end") << QStringList{"t", "b"} << 0;
    QTest::newRow("no such name") << QStringList{"x"} << -1;
  }
  void shouldGoToANameAsItIsTyped() {
    QFETCH(QStringList, typed);
    QFETCH(int, current);
    Fixture f;
    const int interval = QApplication::keyboardInputInterval();
    // The interval after which Qt starts a new search text is cut to 60 ms, so that a wait of 120
    // ms surely counts as a pause and the test stays short. It is a setting of the whole
    // application.
    QApplication::setKeyboardInputInterval(60);
    auto *events = new SelectionEvents(f.View());
    for (qsizetype k = 0; k < typed.size(); ++k) {
      if (k)
        QTest::qWait(120);
      QTest::keyClicks(f.Window->List(), typed[k]);
    }
    // Put back before the first comparison, because a failing QCOMPARE leaves the function and the
    // other tests would run with the short interval.
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(f.Window->List()->CurrentRow(), current);
    // A row found is selected as a click there selects it.
    QCOMPARE(f.HeadlessSelection(), current < 0 ? QList<int>{} : QList<int>{current});
    if (current >= 0) {
      QVERIFY(f.Window->ListModel()
                  ->index(current, f.Window->ListModel()->ColumnOf(ZULString("Name")))
                  .data()
                  .toString()
                  .trimmed()
                  .startsWith(typed.last().front(), Qt::CaseInsensitive));
      // At least one event: each letter that finds a name may select it, so the number depends on
      // how many letters were typed.
      QVERIFY(events->Count >= 1);
      QCOMPARE(f.Record().size(), size_t(1));
    }
    events->Release();
  }

  void shouldGoToTheNearestNameAfterTheCurrentRowInALongSortedList() {
    // Names far apart in the order shown and in the order of the fill:
    // "Bolt 1" to "Bolt 1999", then "Nut" and "Washer" rows in between.
    std::string json = "{\"objects\": [";
    // The numbers 7, 507, 1007 and 1507 become "Nut", 3, 703 and 1403 become "Washer", and the
    // rest "Bolt". The few rare names lie far from each other in the fill but together in the
    // sorted list.
    for (int k = 0; k < 2000; ++k)
      json += (k ? ", " : "") + std::string("{\"id\": \"P") + std::to_string(k) +
              "\", \"type\": 0, \"name\": \"" +
              (k % 500 == 7   ? "Nut "
               : k % 700 == 3 ? "Washer "
                              : "Bolt ") +
              std::to_string(k) + "\"}";
    json += "]}";
    Fixture f(false, json.c_str());
    ZULGuiListWidget *list = f.Window->List();
    ZULGuiListModel *model = f.Window->ListModel();
    const int name = model->ColumnOf(ZULString("Name"));
    // Descending by name: the display order is none of the fill's.
    f.ClickHeader(name);
    f.ClickHeader(name);
    auto nameAt = [&](int row) { return model->index(row, name).data().toString().trimmed(); };
    // What Qt's lists find: the first row after the current one, around.
    auto nearest = [&](const QString &typed, int from) {
      for (int k = 0; k < model->rowCount(); ++k) {
        const int row = (from + k) % model->rowCount();
        if (nameAt(row).startsWith(typed, Qt::CaseInsensitive))
          return row;
      }
      return -1;
    };
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60);
    for (const char *typed : {"washer", "n", "washer 14", "bolt 19", "w"}) {
      // From far before the first row that matches, where only a pass over
      // the whole list finds it.
      const int from = (nearest(typed, 0) + 1400) % 2000;
      // Longer than the interval set above, so the letters typed for the previous case do not
      // become the start of this one.
      QTest::qWait(120);
      list->SetCurrentCell(from, name);
      QTest::keyClicks(list, typed);
      const int expected = nearest(typed, from + 1);
      // Checks the case and not the list: the match must exist and lie more than 256 rows ahead.
      // Adding 2000 before the remainder keeps the distance positive when the match is above the
      // start.
      QVERIFY2(expected >= 0 && (expected - from + 2000) % 2000 > 256, typed);
      QCOMPARE(list->CurrentRow(), expected);
      QCOMPARE(f.HeadlessSelection(), QList<int>{expected});
    }
    QApplication::setKeyboardInputInterval(interval);
  }

  void shouldTypeAheadFromAScriptAndAcrossABlank() {
    const char *json = "{\"objects\": ["
                       "{\"id\": \"A\", \"type\": 0, \"name\": \"Rear hub\"},"
                       "{\"id\": \"B\", \"type\": 0, \"name\": \"Rear derailleur\"},"
                       "{\"id\": \"C\", \"type\": 0, \"name\": \"Rearview\"}]}";
    Fixture f(false, json);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60);
    ZULScriptOptions options;
    // The extension gives the script the window's own commands, such as `type`, `key` and
    // `window`, beside those of the panel.
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
    // Gives back what the script printed, or its error message if it failed. Either is shown by
    // the checks below when the expected text is not in it.
    auto run = [&](const char *lines) {
      std::istringstream script(lines);
      std::ostringstream out;
      std::string error;
      const int code = ZULRunScript(script, "test", *f.Panel, out, error, options);
      return code == 0 ? out.str() : error;
    };
    // The blank belongs to the search text. "rear" alone fits "Rear hub" in row 1, and only the
    // "d" after the blank decides for row 2.
    const std::string typed = run("type rear d\nwindow\n");
    QVERIFY2(typed.find("current row: 2\nselected rows: 2\n") != std::string::npos, typed.c_str());
    // Keys that give letters search as typed letters do, after a pause.
    QTest::qWait(120);
    // End goes to row 3, "Rearview". The letters then search from there round the end, and "re"
    // stops at row 1. The state is printed in the same script, before a new search can begin.
    const std::string keys = run("key End\nkey R\nkey E\nwindow\n");
    QApplication::setKeyboardInputInterval(interval);
    QVERIFY2(keys.find("current row: 1\nselected rows: 1\n") != std::string::npos, keys.c_str());
  }

  void shouldSortByTheCurrentColumnWithCtrlReturn() {
    Fixture keyboard, script;
    // Down places the current cell in the Name column, and Ctrl+Return sorts by the column of the
    // current cell. Pressed again on the same column it turns the order round, as a second header
    // click does.
    keyboard.Keys({"Down", "Ctrl+Return"});
    QCOMPARE(script.Panel->Sort("Name", 0), std::string());
    QCOMPARE(keyboard.Rows(), script.HeadlessRows());
    keyboard.Keys({"Ctrl+Return"});
    QCOMPARE(script.Panel->Sort("Name", 1), std::string());
    QCOMPARE(keyboard.Rows(), script.HeadlessRows());
    QCOMPARE(keyboard.Window->List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending again, though the sort before it was descending.
    keyboard.Keys({"Left", "Ctrl+Return"});
    QCOMPARE(script.Panel->Sort("Lock", 0), std::string());
    QCOMPARE(keyboard.Rows(), script.HeadlessRows());
    QVERIFY(keyboard.Window->StatusLine()->text().endsWith("sorted by Lock, ascending"));
    // The header's tooltip tells the key.
    QVERIFY(keyboard.Window->ListModel()
                ->headerData(3, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains("Ctrl+Return"));
    // Sorting is no activation: the list stays as the sort left it.
    QCOMPARE(keyboard.Window->ListModel()->rowCount(), script.Window->ListModel()->rowCount());
  }

  void shouldNameEveryWidgetAScreenReaderMeets() {
    // A widget without an accessible interface gives an empty name and is therefore reported as
    // unnamed, not passed over.
    auto nameOf = [](QObject *object) {
      QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(object);
      return reader ? reader->text(QAccessible::Name) : QString();
    };
    // Visibility is asked relative to the widget's own window, so the answer does not depend on
    // whether that window is on screen. Widgets that Tab does not stop at are left out.
    auto reachable = [](QWidget *widget) {
      return widget->isVisibleTo(widget->window()) && (widget->focusPolicy() & Qt::TabFocus);
    };
    // Collects the widgets without a name and gives their object name and class, so that a failure
    // says which ones to name. An empty text means that none is missing.
    auto unnamed = [&](QWidget *root) {
      QStringList missing;
      for (QWidget *widget : root->findChildren<QWidget *>())
        if (reachable(widget) && nameOf(widget).isEmpty())
          missing << QString("%1 (%2)").arg(widget->objectName(),
                                            widget->metaObject()->className());
      return missing.join(", ");
    };
    Fixture f;
    // Each toolbar button is read by its command's title, and Tab reaches it.
    QToolBar *toolbar = f.Window->Toolbar();
    // The panel's list of commands drives the loop and not the toolbar, so a command without a
    // button in the window is found too.
    for (ZULDlgPushButton *button : f.Panel->ToolbarButtons()) {
      QAction *action = f.Window->ButtonAction(QString::fromStdString(button->GetName().Str()));
      QVERIFY(action);
      QWidget *shown = toolbar->widgetForAction(action);
      QVERIFY(shown && reachable(shown));
      QCOMPARE(nameOf(shown), qt(button->GetShownTitle()));
    }
    QCOMPARE(unnamed(f.Window.get()), QString());
    QCOMPARE(nameOf(toolbar), QString("Commands"));
    // Tab runs from the toolbar to the list, then to Save and Cancel.
    auto next = [&](QWidget *from, bool forward) {
      QWidget *at = from;
      do
        at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
      while (at != from && !(reachable(at) && at->isEnabled()));
      return at;
    };
    QCOMPARE(next(f.Window->List(), true), f.Window->SaveButton());
    QCOMPARE(next(f.Window->SaveButton(), true), f.Window->CancelButton());
    // Which toolbar button comes last depends on what is enabled, so only its parent is checked:
    // going back from the list leads into the toolbar.
    QCOMPARE(next(f.Window->List(), false)->parentWidget(), toolbar);
    // The dialogs and the tiles too.
    f.Window->ButtonAction("IDD_FilterButton")->trigger();
    QVERIFY(f.Window->OpenDialog());
    QCOMPARE(unnamed(f.Window->OpenDialog()), QString());
    QVERIFY(!nameOf(f.Window->OpenDialog()).isEmpty());
    QTest::keyClick(f.Window->OpenDialog(), Qt::Key_Escape);
    QTRY_VERIFY(!f.Window->OpenDialog());
    Fixture tiles(true);
    QCOMPARE(unnamed(tiles.Window.get()), QString());
  }

  void shouldExcludeOnDeleteOnlyWhatTheModalDialogLists() {
    Fixture f;
    f.Click(3); // RearWheel.1, modified
    f.Keys({"Delete"});
    QDialog *dialog = f.Window->OpenDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->windowModality() != Qt::NonModal);
    QCOMPARE(dialog->windowTitle(), QString("Exclude from Save Scope"));
    auto *listed = dialog->findChild<QLabel *>("ExclusionList");
    QVERIFY(listed);
    QCOMPARE(listed->text(), QString("Excludes RearWheel.1."));
    // The list takes no click while the dialog is open.
    f.Click(7);
    f.Keys({"Down"});
    // Row 4 in the record is the row clicked first, index 3. Neither the click on index 7 nor the
    // Down key has changed the selection behind the dialog.
    QCOMPARE(f.Record(), std::vector<int>{4});
    // Enter confirms.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(!f.Window->OpenDialog());
    // What the command kept as confirmed is compared with what the dialog listed: one root and
    // nothing carried along with it.
    const ZULHostSaveCommand::ScopeChange &done = f.Panel->Command().LastConfirmedExclusion();
    QCOMPARE(done.Roots.size(), size_t(1));
    QCOMPARE(done.Roots[0]->GetName()->Str(), std::string("RearWheel.1"));
    QVERIFY(done.Carried.empty());
    QVERIFY(f.Window->List()->isEnabled());
  }

  void shouldListWhatAnExclusionCarriesAndCancelOnEscape() {
    Fixture f;
    f.Click(0); // Bike: everything below it goes with it
    f.Window->ButtonAction("IDD_ExcludeButton")->trigger();
    QDialog *dialog = f.Window->OpenDialog();
    QVERIFY(dialog);
    const QString listed = dialog->findChild<QLabel *>("ExclusionList")->text();
    // The root stands on the first line and what goes with it on the second, by name. None of the
    // carried objects was selected by the user, so the dialog is where the user learns of them.
    QCOMPARE(listed, QString("Excludes Bike,\nwith what it carries: Frame.1, FrontWheel.1, "
                             "RearWheel.1, Bell.1"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!f.Window->OpenDialog());
    // Nothing was confirmed, so the last confirmed exclusion has no roots. A dialog that applied
    // the change before the answer would show here.
    QVERIFY(f.Panel->Command().LastConfirmedExclusion().Roots.empty());
    // Many roots: the first few by name, then how many more.
    f.Keys({"Ctrl+A", "Delete"});
    QVERIFY(f.Window->OpenDialog());
    // The number comes from the command itself. With more than five roots the text names five and
    // counts the rest: eight roots would end in "and 3 more".
    const size_t roots = f.Panel->Command().PreviewExclusion().Roots.size();
    QVERIFY(roots > 5);
    const QString many = f.Window->OpenDialog()->findChild<QLabel *>("ExclusionList")->text();
    QVERIFY2(many.startsWith("Excludes Bike, ") &&
                 many.contains(QString(" and %1 more").arg(roots - 5)),
             qPrintable(many));
    QTest::keyClick(f.Window->OpenDialog(), Qt::Key_Escape);
    QTRY_VERIFY(!f.Window->OpenDialog());
  }

  void shouldTitleBothDialogsFromTheirOwnFiles() {
    Fixture f;
    f.Window->ButtonAction("IDD_FilterButton")->trigger();
    QVERIFY(f.Window->OpenDialog());
    QCOMPARE(f.Window->OpenDialog()->windowTitle(), QString("Filter the Save Scope"));
    // The groups are titled, as the catalog words them.
    QStringList groups;
    // Collected from the open dialog and printed together if one of the two titles is not among
    // them. Other groups may exist.
    for (QGroupBox *box : f.Window->OpenDialog()->findChildren<QGroupBox *>())
      groups << box->title();
    QVERIFY2(groups.contains("Products") && groups.contains("Representations"),
             qPrintable(groups.join(", ")));
    QTest::keyClick(f.Window->OpenDialog(), Qt::Key_Escape);
    QTRY_VERIFY(!f.Window->OpenDialog());
    QCOMPARE(f.Window->windowTitle(), QString("Save Scope"));
  }

  void shouldShowTextsFromTheFileAsTheirCharacters() {
    // Plain literals: moc reads this file too.
    const char *json = "{\"objects\": ["
                       "{\"id\": \"A\", \"type\": 0, \"name\": \"<img src='probe.png' "
                       "width=400 height=300>\", \"modified\": true},"
                       "{\"id\": \"B\", \"type\": 0, \"name\": \"<b>Bolt</b> & Nut\"},"
                       "{\"id\": \"C\", \"type\": 0, \"name\": \"\\u202egnp.exe\\u202c tail\"}]}";
    Fixture f(false, json);
    ZULGuiListModel *model = f.Window->ListModel();
    const int name = model->ColumnOf(ZULString("Name"));
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
      names << model->index(r, name).data().toString().trimmed();
    QVERIFY2(names.contains("<img src='probe.png' width=400 height=300>"),
             qPrintable(names.join(" | ")));
    QVERIFY(names.contains("<b>Bolt</b> & Nut"));
    // The override is shown as the terminal table shows it: it reorders
    // nothing.
    QVERIFY2(names.contains("\\u202egnp.exe\\u202c tail"), qPrintable(names.join(" | ")));
    // Looks for the character itself in each name. The check above proves that its escape is
    // shown, and this one that the original is not left beside it.
    for (const QString &text : names)
      QVERIFY(!text.contains(QChar(0x202E)));
    // A tooltip that looks like markup reads as its characters.
    for (int r = 0; r < model->rowCount(); ++r) {
      const QString plain = model->CellTooltip(r, ZULString("Name"));
      const QString tip = model->index(r, name).data(Qt::ToolTipRole).toString();
      // Does what Qt's tooltip does with a text: rendered as rich text if it looks like it, and as
      // plain text otherwise. The characters a user would read must equal the plain tooltip.
      QTextDocument shownTip;
      if (Qt::mightBeRichText(tip))
        shownTip.setHtml(tip);
      else
        shownTip.setPlainText(tip);
      QCOMPARE(shownTip.toPlainText(), plain);
      QVERIFY(!tip.contains("<img"));
    }
    // A text that looks like markup is escaped and wrapped in a paragraph that keeps its blanks
    // and line breaks. A text that does not look like it, as in the next line, passes unchanged.
    QCOMPARE(ZULGuiText::ToolTip("<img src='probe.png'>"),
             QString("<p style='white-space:pre'>&lt;img src='probe.png'&gt;</p>"));
    QCOMPARE(ZULGuiText::ToolTip("plain"), QString("plain"));
    // A single & in a title marks the next letter as its access key, so it is doubled to be shown
    // as one.
    QCOMPARE(ZULGuiText::Title("Nuts & Bolts"), QString("Nuts && Bolts"));
    // Control characters become visible text with their code in two hexadecimal digits: the bell
    // is \x07 and the escape character \x1b. The rest of the sequence stays as ordinary
    // characters.
    QCOMPARE(ZULGuiText::Shown(std::string("bell\a\x1b[31m")), QString("bell\\x07\\x1b[31m"));
  }

  void shouldEscapeWhatTheTerminalAndTheDumpEscape() {
    // Every character of the first three planes: the window's escape and the
    // platform's rule agree on each one, both ways.
    for (char32_t c = 1; c < 0x30000; ++c) {
      // These values are the surrogates of UTF-16 and no characters of their own, so there is no
      // one-character text to test.
      if (c >= 0xD800 && c <= 0xDFFF)
        continue;
      const QString one = QString::fromUcs4(&c, 1);
      // A character counts as escaped if the text shown differs from the text given. The two rules
      // are compared as yes or no, so a character escaped too much fails as well as one missed.
      const bool escaped = ZULGuiText::Shown(one) != one;
      if (escaped != ZULIsDisplayControl(c))
        QFAIL(qPrintable(
            QString("U+%1 escaped: %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(escaped)));
    }
  }

  void shouldReadATooltipWithoutMovingTheHeadlessMouse() {
    Fixture f;
    // Puts the headless mouse at a known cell first. Reading the tooltip of another cell in the
    // window must leave both of its coordinates as they are.
    f.View()->MoveMouseOverCell(2, ZULString("Lock"));
    float x = 0, y = 0, x2 = 0, y2 = 0;
    f.View()->GetMousePosition(x, y);
    ZULGuiListModel *model = f.Window->ListModel();
    QVERIFY(!model->index(5, model->ColumnOf(ZULString("Name")))
                 .data(Qt::ToolTipRole)
                 .toString()
                 .isEmpty());
    f.View()->GetMousePosition(x2, y2);
    QCOMPARE(x2, x);
    QCOMPARE(y2, y);
  }

  void shouldSaveThroughTheFrameThenTheHost() {
    std::vector<std::string> calls;
    // Set only after the fixture is built, since the parts are adapted while it is being built.
    // The function holds a reference to this pointer and runs later, when Save is clicked.
    ZULHostSavePanel *panel = nullptr;
    bool answer = true;
    Fixture f(false, nullptr, [&](ZULGuiPanelParts &parts) {
      parts.Save = [&](std::string &error) {
        // The frame's OnOK ran first: it let go of the view's model.
        calls.push_back(panel->Command().GetView()->GetModel() ? "save, view attached"
                                                               : "save after OnOK");
        // `answer` is read at each call, so the same function can play a host whose save fails
        // first and works the second time.
        if (!answer)
          error = "disk full";
        return answer;
      };
    });
    panel = f.Panel.get();
    QSignalSpy finished(f.Window.get(), &ZULGuiSavePanel::Finished);
    answer = false;
    f.Window->SaveButton()->click();
    QCOMPARE(calls, std::vector<std::string>{"save after OnOK"});
    // A failed save leaves the window open with the host's message in it, and the user may try
    // again. Finished is not sent yet, as the count of one at the end shows.
    QVERIFY(!f.Window->IsFinished());
    QCOMPARE(f.Window->findChild<QLabel *>("SaveError")->text(), QString("disk full"));
    answer = true;
    f.Window->SaveButton()->click();
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!f.Window->isVisible());
  }

  void shouldLetGoOfAFrameDestroyedUnderItAndStayQuietThen() {
    struct Case {
      // An open dialog with no answer yet, the tiles without an answer, and the tiles already
      // cancelled: the frame may go in any of these states.
      bool tiles, answered, dialogOpen;
    };
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{true, true, false}}) {
      const QString name = QString("tiles %1, answered %2").arg(c.tiles).arg(c.answered);
      Fixture f(c.tiles);
      QSignalSpy finished(f.Window.get(), &ZULGuiSavePanel::Finished);
      if (c.dialogOpen) {
        f.Window->ButtonAction("IDD_FilterButton")->trigger();
        QTRY_VERIFY(f.Window->OpenDialog());
      }
      if (c.answered)
        f.Window->CancelButton()->click();
      // A bool as a number: one signal if Cancel was clicked before, none otherwise.
      QCOMPARE(finished.count(), int(c.answered));

      f.Panel.reset();
      // Fetched after the panel is gone: the window's own widgets outlive the frame and can still
      // get events.
      QWidget *area = c.tiles ? f.Window->TileView()->viewport() : f.Window->List()->viewport();
      QVERIFY2(!f.Window->isEnabled(), qPrintable(name));
      QVERIFY2(!f.Window->OpenDialog(), qPrintable(name));
      QVERIFY2(f.Window->Toolbar()->actions().isEmpty(), qPrintable(name));
      // The models are empty, so no later paint or key asks the destroyed frame for a row.
      QCOMPARE(c.tiles ? f.Window->TileModel()->rowCount() : f.Window->ListModel()->rowCount(), 0);
      // Painting, a click, a key, both buttons, a read and a close follow each other. Each of them
      // would normally go to the frame, and none may do so now.
      f.Window->grab();
      QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
      QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
      f.Window->CancelButton()->click();
      f.Window->SaveButton()->click();
      f.Window->Sync();
      f.Window->close();
      QCoreApplication::processEvents();
      QVERIFY2(f.Window->IsFinished(), qPrintable(name));
      // One signal in total, whether it came from the Cancel before or from the loss of the frame.
      // A second one would tell the host of an answer twice.
      QCOMPARE(finished.count(), 1);
      QCOMPARE(finished.first().first().toBool(), false);
      QVERIFY(!f.Window->StateText().isEmpty());
    }
  }

  void shouldWriteTheSampleSaveRequestAfterAnExclusionAndANewVersion() {
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/request.json").toStdString();
    // The parts are replaced as a whole by those made with a file for the save request. This works
    // inside the fixture's constructor because Panel is set before the function is called.
    Fixture f(false, nullptr,
              [&](ZULGuiPanelParts &parts) { parts = ZULHostWindowParts(*f.Panel, file); });
    f.Click(3); // RearWheel.1
    f.Keys({"Delete"});
    QVERIFY(f.Window->OpenDialog());
    QTest::keyClick(f.Window->OpenDialog(), Qt::Key_Return);
    QTRY_VERIFY(!f.Window->OpenDialog());
    f.Click(2); // FrontWheel.1
    QAction *version = f.Window->ButtonAction("IDD_MajorVersionButton");
    QVERIFY(version && version->isEnabled());
    version->trigger();
    // PressSave tells whether the save went through, so a request that could not be written fails
    // here and not when the file is read.
    QVERIFY(f.Window->PressSave());
    std::ifstream in(file);
    const std::string request((std::istreambuf_iterator<char>(in)), {});
    QVERIFY2(request.find("{\"id\": \"FrontWheel.1\", \"name\": \"FrontWheel.1\", \"action\": "
                          "\"new version\"}") != std::string::npos,
             request.c_str());
    // The position of the list of excluded objects. The search for RearWheel.1 starts there, so an
    // entry among the saved objects would not be taken for it.
    const size_t excluded = request.find("\"excluded\"");
    QVERIFY(excluded != std::string::npos);
    QVERIFY2(request.find("{\"id\": \"RearWheel.1\", \"name\": \"RearWheel.1\"}", excluded) !=
                 std::string::npos,
             request.c_str());
    // The first mention of RearWheel.1 in the whole request comes after that position, so it is
    // not among the objects to be saved.
    QVERIFY(request.find("\"RearWheel.1\"") > excluded);
  }

  void shouldEndAScriptWhoseSaveCannotBeWrittenAsTheTextProgramDoes() {
    QTemporaryDir dir;
    // The folder "missing" does not exist under the temporary folder, so opening the file for
    // writing fails whatever rights the user has.
    const std::string file = (dir.path() + "/missing/request.json").toStdString();
    Fixture f(false, nullptr,
              [&](ZULGuiPanelParts &parts) { parts = ZULHostWindowParts(*f.Panel, file); });
    ZULScriptOptions options;
    options.SaveRequest = file;
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel, file);
    std::istringstream script("save\nwindow\n");
    std::ostringstream out;
    std::string error;
    const int code = ZULRunScript(script, "test", *f.Panel, out, error, options);
    // The same script without the window: one exit code, one message.
    Fixture text;
    // Taken away for the second run, so that the panel's own save command is used with the same
    // options and the same file.
    options.Extension = {};
    std::istringstream again("save\nwindow\n");
    std::string textError;
    QCOMPARE(ZULRunScript(again, "test", *text.Panel, out, textError, options), 1);
    QCOMPARE(code, 1);
    QCOMPARE(error, textError);
    QVERIFY2(error.ends_with("request.json: the save request cannot be written: No such file or "
                             "directory"),
             error.c_str());
  }

  void shouldCancelWithoutTheHostsSave() {
    bool saved = false;
    Fixture f(false, nullptr, [&](ZULGuiPanelParts &parts) {
      // The assignment sets the flag and its value is the answer to the window: the save would
      // have succeeded. The flag is looked at after the Cancel and must still be false.
      parts.Save = [&](std::string &) { return saved = true; };
    });
    QSignalSpy finished(f.Window.get(), &ZULGuiSavePanel::Finished);
    f.Window->CancelButton()->click();
    QVERIFY(!saved);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    // The view has lost its model, which shows that the frame itself heard of the Cancel and not
    // only the window.
    QVERIFY(!f.Panel->Command().GetView()->GetModel());
    // The close box of another panel is its Cancel.
    Fixture closed(false, nullptr, [&](ZULGuiPanelParts &parts) {
      parts.Save = [&](std::string &) { return saved = true; };
    });
    QSignalSpy closedFinished(closed.Window.get(), &ZULGuiSavePanel::Finished);
    closed.Window->close();
    QCOMPARE(closedFinished.count(), 1);
    QVERIFY(!saved);
    QVERIFY(!closed.Panel->Command().GetView()->GetModel());
  }

  void shouldCancelWhenTheWindowAroundThePanelGoes_data() {
    QTest::addColumn<QString>("host");    // what the panel is put in
    QTest::addColumn<QString>("gesture"); // what the user does to it
    QTest::addColumn<bool>("cancelled");
    // The panel is cancelled where its top window closes or its dialog is rejected. Hiding the
    // host's window or closing a dock may be undone by the host, and Escape in a main window is
    // the host's key, so these leave the panel without an answer.
    QTest::newRow("own window, Escape") << "none"
                                        << "Escape" << true;
    QTest::newRow("own window, Return on the focused Cancel") << "none"
                                                              << "Return on Cancel" << true;
    QTest::newRow("dialog, Escape") << "dialog"
                                    << "Escape" << true;
    QTest::newRow("dialog, close box") << "dialog"
                                       << "close" << true;
    QTest::newRow("dialog, the host's own reject") << "dialog"
                                                   << "reject" << true;
    QTest::newRow("main window, close box") << "main"
                                            << "close" << true;
    QTest::newRow("main window, Escape") << "main"
                                         << "Escape" << false;
    QTest::newRow("main window hidden by its host") << "main"
                                                    << "hide" << false;
    QTest::newRow("dock, its close box") << "dock"
                                         << "close dock" << false;
    QTest::newRow("dock, the main window's close box") << "dock"
                                                       << "close" << true;
    QTest::newRow("floating dock, its close box") << "floating dock"
                                                  << "close dock" << false;
  }
  void shouldCancelWhenTheWindowAroundThePanelGoes() {
    QFETCH(QString, host);
    QFETCH(QString, gesture);
    QFETCH(bool, cancelled);
    Fixture f;
    // The host's windows go before the frame does, as a host's would.
    QDialog dialog;
    QMainWindow main;
    QDockWidget *dock = nullptr;
    QWidget *top = f.Window.get();
    // Kept as a plain pointer, because the fixture's own pointer is emptied once a host's window
    // owns the panel.
    ZULGuiSavePanel *panel = f.Window.get();
    if (host != "none") {
      // The host's window owns the panel from now on.
      f.Window.release();
      if (host == "dialog") {
        (new QVBoxLayout(&dialog))->addWidget(panel);
        top = &dialog;
      } else if (host == "main") {
        main.setCentralWidget(panel);
        top = &main;
      } else {
        dock = new QDockWidget("Save", &main);
        dock->setWidget(panel);
        main.addDockWidget(Qt::RightDockWidgetArea, dock);
        // A floating dock is a window of its own, but `top` stays the main window: closing the
        // dock and closing the window around it are different gestures here.
        dock->setFloating(host == "floating dock");
        top = &main;
      }
      top->show();
      if (dock)
        dock->show();
      QApplication::processEvents();
    }
    // Starts listening after the panel has been put in its place and shown, so a signal sent by
    // the moving itself would show as a finished panel and not as a count.
    QSignalSpy finished(panel, &ZULGuiSavePanel::Finished);
    if (gesture == "Escape")
      QTest::keyClick(panel->List(), Qt::Key_Escape);
    else if (gesture == "Return on Cancel")
      QTest::keyClick(panel->CancelButton(), Qt::Key_Return);
    else if (gesture == "close")
      top->close();
    else if (gesture == "reject")
      dialog.reject();
    else if (gesture == "hide")
      top->hide();
    else
      dock->close();
    // At once: a host that lets its frame go once its dialog's exec()
    // returned must find the panel answered.
    QCOMPARE(finished.count(), cancelled ? 1 : 0);
    QCOMPARE(panel->IsFinished(), cancelled);
    if (cancelled) {
      QCOMPARE(finished.first().first().toBool(), false);
      // The frame heard its Cancel.
      QVERIFY(!f.Panel->Command().GetView()->GetModel());
    }
  }

  void shouldLeaveTheApplicationAndAnotherPanelAlone() {
    // The settings of the application a host could care about are noted before the panels exist
    // and compared after both are gone, so a change made at either end is found.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    const QString style = QApplication::style()->name();
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    const QString title = QApplication::applicationDisplayName();
    {
      Fixture one, two;
      one.Click(2);
      two.Click(5);
      two.Keys({"Ctrl+A"});
      // Select all in the second panel has not reached the first, which keeps its one row.
      QCOMPARE(one.HeadlessSelection(), QList<int>{2});
      one.Window->CancelButton()->click();
      QApplication::processEvents();
      QVERIFY(one.Window->IsFinished());
      QVERIFY(!two.Window->IsFinished() && two.Window->isVisible());
      QVERIFY(two.Record().size() > 1);
      two.Keys({"Down"});
      // Ctrl+A leaves the current row on 5, where the click put it, so Down goes on to 6 and
      // replaces the selection of the whole list.
      QCOMPARE(two.HeadlessSelection(), QList<int>{6});
    }
    QCOMPARE(QApplication::palette(), palette);
    QCOMPARE(QApplication::font(), font);
    QCOMPARE(QApplication::style()->name(), style);
    QCOMPARE(QApplication::quitOnLastWindowClosed(), quitOnLast);
    QCOMPARE(QApplication::applicationDisplayName(), title);
  }

  void shouldFitTheColumnsToWhatTheyShowOnFirstOpen() {
    Fixture f;
    ZULGuiListWidget *list = f.Window->List();
    QHeaderView *header = list->header();
    ZULGuiListModel *model = f.Window->ListModel();
    // No label is cut and no title is: each column is at least as wide as
    // what its cells and its header ask for.
    for (int c = 0; c + 1 < model->columnCount(); ++c) {
      QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
               qPrintable(model->headerData(c, Qt::Horizontal).toString()));
      for (int r = 0; r < model->rowCount(); ++r)
        QVERIFY2(header->sectionSize(c) >= list->sizeHintForIndex(model->index(r, c)).width(),
                 qPrintable(model->index(r, c).data().toString()));
    }
    QVERIFY(header->stretchLastSection());
    {
      // Five-digit row numbers, after the room of the zoom expanders.
      std::string json = "{\"objects\": [";
      // 12000 objects without names: only the row number in the first column grows, up to five
      // digits.
      for (int k = 0; k < 12000; ++k)
        json +=
            (k ? ", " : "") + std::string("{\"id\": \"P") + std::to_string(k) + "\", \"type\": 0}";
      json += "]}";
      Fixture many(false, json.c_str());
      ZULGuiListWidget *big = many.Window->List();
      const QModelIndex last = many.Window->ListModel()->index(11999, 0);
      // In a tree the cells of the first column start after the indentation when expanders are
      // drawn. The column must hold both, or the number would be cut although its own width fits.
      const int expanders = big->rootIsDecorated() ? big->indentation() : 0;
      QVERIFY2(big->header()->sectionSize(0) >= expanders + big->sizeHintForIndex(last).width(),
               qPrintable(last.data().toString()));
    }
    // The header tells what an icon column's icons mean.
    const QString tip =
        model->headerData(model->ColumnOf(ZULString("Lock")), Qt::Horizontal, Qt::ToolTipRole)
            .toString();
    // The first line is the column's title, and the explanation of its icons follows.
    QVERIFY2(tip.startsWith("Lock\n") && tip.contains("locked"), qPrintable(tip));
  }

  void shouldFitNameToALongNameFarDownTheList() {
    // The long name lies beyond every screenful and beyond the rows Qt's
    // own fit reads around the screen.
    std::string json = "{\"objects\": [";
    const int count = 3000;
    for (int k = 0; k < count; ++k)
      json += (k ? ", " : "") + std::string("{\"id\": \"P") + std::to_string(k) +
              "\", \"type\": 0, \"name\": \"" +
              (k == count - 1 ? std::string("Rear derailleur hanger, replaceable, long") : "P") +
              "\"}";
    json += "]}";
    // Widths another test stored would be kept instead of fitted.
    Fixture f(false, json.c_str(),
              [](ZULGuiPanelParts &parts) { parts.HasStoredWidths = [] { return false; }; });
    ZULGuiListWidget *list = f.Window->List();
    ZULGuiListModel *model = f.Window->ListModel();
    const int name = model->ColumnOf(ZULString("Name"));
    const QModelIndex last = model->index(count - 1, name);
    QVERIFY(last.data().toString().contains("derailleur"));
    // The width this one cell asks for. The other names are the single letter "P", so a column
    // fitted without the last row would be far too narrow.
    const int needed = list->sizeHintForIndex(last).width();
    QVERIFY2(list->header()->sectionSize(name) >= needed,
             qPrintable(QString("%1 < %2").arg(list->header()->sectionSize(name)).arg(needed)));
    // The frame keeps whole units, and the section must be exactly that many units wide. The fit
    // therefore has to give a multiple of the unit that is at least the width needed.
    QCOMPARE(f.View()->GetColumnWidth(ZULString("Name")) * ZULGuiListWidget::PixelsPerWidthUnit,
             list->header()->sectionSize(name));
    // Narrowed by the user, then fitted again by a double click on its edge.
    list->header()->resizeSection(name, 2 * ZULGuiListWidget::PixelsPerWidthUnit);
    // Two units are too narrow for the name, so the double click below has something to do, and
    // the frame is shown to have taken the user's width.
    QCOMPARE(f.View()->GetColumnWidth(ZULString("Name")), 2);
    QHeaderView *header = list->header();
    // One pixel inside the right end of the section, where the header takes the mouse for the
    // handle of the column. In the middle a double click would be two sorts.
    const QPoint edge(header->sectionViewportPosition(name) + header->sectionSize(name) - 1,
                      header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    QVERIFY2(header->sectionSize(name) >= needed,
             qPrintable(QString("%1 < %2").arg(header->sectionSize(name)).arg(needed)));
    QCOMPARE(f.View()->GetColumnWidth(ZULString("Name")) * ZULGuiListWidget::PixelsPerWidthUnit,
             header->sectionSize(name));
  }

  void shouldGroupDigitsAndTellHiddenSelectedInTheStatusLine() {
    int hidden = 0;
    Fixture f(false, nullptr, [&](ZULGuiPanelParts &parts) {
      // The number of objects, the filter's state and the number of hidden selected ones come from
      // these functions, so a million objects need not exist to see how they are told.
      parts.ObjectCount = [] { return 1000021; };
      parts.FilterOn = [] { return true; };
      parts.HiddenSelected = [&] { return hidden; };
    });
    f.Click(1);
    // Changed behind the window's back and then read with Sync. The row clicked and the hidden one
    // make 2 selected, of which 1 is hidden.
    hidden = 1;
    f.Window->Sync();
    QCOMPARE(f.Window->StatusLine()->text(),
             QString("%1 of 1,000,021 objects shown, filter on; 2 selected (1 hidden by the "
                     "filter)")
                 .arg(f.Window->ListModel()->rowCount()));
  }

  void shouldRunTheWindowsGesturesFromAScript() {
    Fixture f;
    // Down selects row 1, Shift+Down extends to 2, and the click leaves row 4 alone. Delete opens
    // the dialog. After Escape the Shift+click ranges from the anchor on 4 to 6, because the click
    // on 9 was not taken.
    std::istringstream script("key Down\nkey Shift+Down\nclick 4\nkey Delete\nwindow\n"
                              "click 9\nkey Escape\nshift-click 6\nwindow\n");
    std::ostringstream out;
    std::string error;
    ZULScriptOptions options;
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
    QCOMPARE(ZULRunScript(script, "test", *f.Panel, out, error, options), 0);
    QCOMPARE(error, std::string());
    const std::string text = out.str();
    const std::string rows = std::to_string(f.Window->ListModel()->rowCount());
    // The click on row 9 under the open dialog did nothing; Esc closed it.
    const std::string expected = "current row: 4\nselected rows: 4\n"
                                 "dialog: Exclude from Save Scope (modal)\n"
                                 "status: " +
                                 rows + " of 21 objects shown; 1 selected\n";
    QVERIFY2(text.find(expected) != std::string::npos, text.c_str());
    QVERIFY2(text.find("current row: 6\nselected rows: 4 5 6\ndialog: none\n") != std::string::npos,
             text.c_str());
    // A bad gesture stops the script with what is wrong.
    for (const char *bad : {"key NoSuchKey\n", "click 99\n", "press NoButton\n"}) {
      // The script is named "test" and its only line is the first, so the message starts with
      // "test:1: ". A line that cannot be run ends the script with 2.
      std::istringstream in(bad);
      QCOMPARE(ZULRunScript(in, "test", *f.Panel, out, error, options), 2);
      QVERIFY2(error.starts_with("test:1: "), error.c_str());
    }
  }

  void shouldFollowTheTreesChangesWithoutAGesture() {
    Fixture f;
    QAction *exclude = f.Window->ButtonAction("IDD_ExcludeButton");
    QVERIFY(exclude && !exclude->isEnabled());
    // Selected by program, not through the window: the frame's availability
    // changes the button, and the toolbar hears of it.
    f.View()->SelectRow(3);
    QVERIFY(exclude->isEnabled());
    // With the second argument true the same row is taken out of the selection, and the button
    // greys again.
    f.View()->SelectRow(3, true);
    QVERIFY(!exclude->isEnabled());
    // A dialog the host opens itself gets its window once the host's call
    // is over; a control it greys follows; answered, the window goes.
    std::ostringstream out;
    QCOMPARE(f.Panel->Press("IDD_FilterButton", out), std::string());
    QTRY_VERIFY(f.Window->OpenDialog());
    ZULDlgDialog *dialog = f.Panel->Command().GetOpenDialog();
    QVERIFY(dialog);
    // The same box on both sides, found by its name: `box` in the headless dialog and `check` in
    // the Qt dialog. The sensitivity is changed on the first and read on the second.
    auto *box = dynamic_cast<ZULDlgCheckButton *>(dialog->FindChild(ZULString("RInstCKB")));
    QVERIFY(box);
    auto *check = f.Window->OpenDialog()->findChild<QCheckBox *>("RInstCKB");
    QVERIFY(check && check->isEnabled());
    box->SetSensitivity(ZULDlgSensitivityOff);
    QVERIFY(!check->isEnabled());
    box->SetSensitivity(ZULDlgSensitivityOn);
    // The answer comes from the headless side, not from a click in the window. The Qt dialog must
    // close by itself and the list must take input again.
    dialog->PressCancel();
    QTRY_VERIFY(!f.Window->OpenDialog());
    QVERIFY(f.Window->List()->isEnabled());
  }

  void shouldOpenTheQtMenuFromTheScriptsMenu() {
    Fixture f;
    std::istringstream script("click 4\nmenu 5 Lock\nwindow\n");
    std::ostringstream out;
    std::string error;
    ZULScriptOptions options;
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
    QCOMPARE(ZULRunScript(script, "test", *f.Panel, out, error, options), 0);
    const std::string text = out.str();
    // The text program's print of the menu, then the window's own menu,
    // open over the cell, the selection left as it was.
    QVERIFY2(text.find("menu of row 5, Lock\n") != std::string::npos, text.c_str());
    QVERIFY2(text.find("current row: 5\nselected rows: 4\ndialog: none\nmenu: open\n") !=
                 std::string::npos,
             text.c_str());
    QMenu *menu = f.Window->ContextMenu();
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->actions().size(), qsizetype(f.View()->GetMenu()->GetItems().size()));
    // The menu command moved the current cell to the one named, row 5 and Lock, while the
    // selection stayed on row 4.
    QCOMPARE(f.Window->List()->currentIndex().column(),
             f.Window->ListModel()->ColumnOf(ZULString("Lock")));
    // Its keys go to the menu: Escape closes it.
    std::istringstream escape("key Escape\nwindow\n");
    // A stream of its own: `out` still holds the "menu: open" of the first script, which would be
    // found again.
    std::ostringstream after;
    QCOMPARE(ZULRunScript(escape, "test", *f.Panel, after, error, options), 0);
    QVERIFY2(after.str().find("menu: open") == std::string::npos, after.str().c_str());
    // What the text program refuses, the window refuses the same way.
    for (const char *bad : {"menu 99 Lock\n", "menu 1 NoColumn\n", "menu 1\n"}) {
      // A row that does not exist, a column that does not exist and a missing argument. Each stops
      // its script at the first line.
      std::istringstream in(bad);
      QCOMPARE(ZULRunScript(in, "test", *f.Panel, out, error, options), 2);
      QVERIFY2(error.starts_with("test:1: "), error.c_str());
    }
  }

  // Also run at twice the scale (QT_SCALE_FACTOR=2), where the picture has
  // twice the pixels of the window's units.
  void shouldPictureTheWholeMenuNearTheWindowsEdgesAndTheWholeDialog() {
    // A menu opened low and far right in the window, the picture's screen;
    // a dialog over the middle.
    for (const char *gesture : {"click 19\nmenu 19 Name\n", "click 19\nmenu 19 Comment\n",
                                "click 19\nmenu 1 Comment\n", "click 4\nkey Delete\n"}) {
      Fixture f;
      std::istringstream script(gesture);
      std::ostringstream out;
      std::string error;
      ZULScriptOptions options;
      options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
      QCOMPARE(ZULRunScript(script, "test", *f.Panel, out, error, options), 0);
      QMenu *menu = f.Window->ContextMenu();
      // The three menu cases leave a menu open and the last one a dialog. From here on both are
      // treated alike, apart from where they are looked for.
      QWidget *open =
          menu && menu->isVisible() ? static_cast<QWidget *>(menu) : f.Window->OpenDialog();
      QVERIFY(open && open->isVisible());
      // Both pictures get the same format with four bytes a pixel, so their rows can be compared
      // as bytes below.
      const QImage picture = ZULHostWindowPicture(*f.Window).convertToFormat(QImage::Format_RGB32);
      const QImage shown = open->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // The menu's picture is found whole, somewhere in the window's.
      auto rowAt = [](const QImage &image, int x, int y, int width) {
        // Copies `width` pixels of one line, starting `x` pixels in. The callers keep x, y and
        // width inside the picture, as a copy past the end of a line would read other memory.
        return QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)) + 4 * x,
                          4 * width);
      };
      // A dialog's frame line may cover its outer pixels at a scale factor:
      // its rows are compared inside them.
      const int in = menu && menu->isVisible() ? 0 : 2;
      const int inner = shown.width() - 2 * in;
      // Three lines stand for the whole: the first, the middle and the last. If the menu were cut
      // at the top or the bottom, one of the outer two would not be found.
      const QByteArray edgeTop = rowAt(shown, in, in, inner);
      const QByteArray middle = rowAt(shown, in, shown.height() / 2, inner);
      const QByteArray edgeBottom = rowAt(shown, in, shown.height() - 1 - in, inner);
      auto isAt = [&](int x, int y) {
        // The top line is compared first, and a difference there ends the test of the position.
        // This keeps the search over many positions quick.
        return rowAt(picture, x + in, y + in, inner) == edgeTop &&
               rowAt(picture, x + in, y + shown.height() / 2, inner) == middle &&
               rowAt(picture, x + in, y + shown.height() - 1 - in, inner) == edgeBottom;
      };
      bool whole = false;
      if (menu && menu->isVisible()) {
        // Tries each position at which the whole menu fits into the picture and stops at the first
        // match. A menu that runs out over an edge fits nowhere and leaves `whole` false.
        for (int y = 0; !whole && y + shown.height() <= picture.height(); ++y)
          for (int x = 0; !whole && x + shown.width() <= picture.width(); ++x)
            whole = isAt(x, y);
      } else {
        // A dialog stands over the middle of the panel, a third down.
        const int x = (picture.width() - shown.width()) / 2;
        const int y = (picture.height() - shown.height()) / 3;
        // Up to two pixels to either side are allowed for rounding. The bounds are checked before
        // isAt is called, since the shifted position could lie outside the picture.
        for (int dy = -2; !whole && dy <= 2; ++dy)
          for (int dx = -2; !whole && dx <= 2; ++dx)
            whole = y + dy >= 0 && x + dx >= 0 && y + dy + shown.height() <= picture.height() &&
                    x + dx + shown.width() <= picture.width() && isAt(x + dx, y + dy);
      }
      QVERIFY2(whole, gesture);
    }
  }

  void shouldOfferOnATileOnlyTheTilesOwnMenu() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULGuiTileModel *model = f.Window->TileModel();
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(0)).center());
    const std::vector<int> before = f.Record();
    // The tiles of the save scope name no command of their own.
    ZULIHUXBaseUI_var tile(tiles->GetItem(3));
    ZULListValZULString commands;
    QVERIFY(tile && tile->GetContextualMenu(commands) == 0 && commands.Size() == 0);
    const QPoint at = view->visualRect(model->index(2)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // A right click that opens no menu must not select the tile either. Menu and Shift+F10 are
    // tried after it, because they take another way than the mouse.
    QApplication::sendEvent(view->viewport(), &click);
    QVERIFY(!f.Window->ContextMenu() || !f.Window->ContextMenu()->isVisible());
    QCOMPARE(f.Record(), before);
    QVERIFY(!tiles->IsItemSelected(3));
    QTest::keyClick(view, Qt::Key_Menu);
    QVERIFY(!f.Window->ContextMenu() || !f.Window->ContextMenu()->isVisible());
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!f.Window->ContextMenu() || !f.Window->ContextMenu()->isVisible());
    QCOMPARE(f.Record(), before);
  }

  void shouldGoToATileByItsNameAsItIsTyped() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    int rim = 0;
    for (int t = 1; t <= tiles->GetItemCount() && !rim; ++t)
      if (qt(tiles->GetTileLabel(t, ZULString("Name"))).trimmed().startsWith("Rim"))
        rim = t;
    // The tile looked for must not be the first, so that the typed letters really have to move the
    // current tile.
    QVERIFY(rim > 1);
    QTest::keyClicks(view, "rim");
    // TileOf gives the tile's number from 1, as `rim` counts it, for the index that Qt holds as
    // current.
    QCOMPARE(f.Window->TileModel()->TileOf(view->currentIndex()), rim);
    QVERIFY(tiles->IsItemSelected(rim));
    QCOMPARE(f.Record().size(), size_t(1));
  }

  void shouldTakeEveryKeyNameQtPrints_data() {
    QTest::addColumn<QString>("keys");     // after End
    QTest::addColumn<QString>("current");  // "first" or "last"
    QTest::addColumn<QString>("selected"); // "first", "last" or "all"
    QTest::newRow("key sequence name") << "PgUp"
                                       << "first"
                                       << "first";
    QTest::newRow("enum name") << "Page_Up"
                               << "first"
                               << "first";
    QTest::newRow("enum name, prefixed") << "Key_PageUp"
                                         << "first"
                                         << "first";
    QTest::newRow("any case") << "page_up"
                              << "first"
                              << "first";
    // Ctrl moves the current row only: it goes to the first row while the selection stays on the
    // last, where End put it.
    QTest::newRow("with a modifier") << "Ctrl+Page_Up"
                                     << "first"
                                     << "last";
    // Two combinations in one string are pressed one after the other. Page Up selects the first
    // row, and Shift+End extends from there over the whole list.
    QTest::newRow("two combinations") << "Page_Up,Shift+End"
                                      << "last"
                                      << "all";
  }
  void shouldTakeEveryKeyNameQtPrints() {
    QFETCH(QString, keys);
    QFETCH(QString, current);
    QFETCH(QString, selected);
    Fixture f;
    const int rows = f.Window->ListModel()->rowCount();
    QStringList all;
    for (int r = 1; r <= rows; ++r)
      all << QString::number(r);
    const QString row = current == "first" ? "1" : QString::number(rows);
    const QString shown = selected == "first"  ? "1"
                          : selected == "last" ? QString::number(rows)
                                               : all.join(' ');
    // Each case starts at the last row, so a key that did nothing leaves the current row there and
    // does not pass as "first".
    std::istringstream script("key End\nkey " + keys.toStdString() + "\nwindow\n");
    std::ostringstream out;
    std::string error;
    ZULScriptOptions options;
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
    QCOMPARE(ZULRunScript(script, "test", *f.Panel, out, error, options), 0);
    const std::string state =
        QString("current row: %1\nselected rows: %2\n").arg(row, shown).toStdString();
    QVERIFY2(out.str().find(state) != std::string::npos, out.str().c_str());
    // A misspelt name, a modifier that does not exist and a modifier without a key.
    for (const char *bad : {"key Page_Upp\n", "key Hyper+Down\n", "key Ctrl+\n"}) {
      std::istringstream in(bad);
      QCOMPARE(ZULRunScript(in, "test", *f.Panel, out, error, options), 2);
      QVERIFY2(error.find("unknown key") != std::string::npos, error.c_str());
    }
  }

  void shouldToggleTheZoomOnARowsExpander() {
    Fixture window, script;
    // A second set of parts over the same panel. It is used only to read the zoom state, which is
    // the panel's and so the same for the window.
    const ZULGuiPanelParts parts = ZULHostWindowParts(*window.Panel);
    // The first row whose expander can be opened: a state of 0 is closed and 1 is open, as the
    // keys further down show. It stays -1 if there is none.
    int row = -1;
    for (int r = 0; r < window.Window->ListModel()->rowCount() && row < 0; ++r)
      if (parts.ZoomState(r) == 0)
        row = r;
    QVERIFY(row >= 0);
    ZULGuiListWidget *list = window.Window->List();
    // The rectangle of a cell in the first column starts right of the indentation. The expander is
    // drawn in the space before it, so half an indentation to the left is its middle.
    const QRect cell = list->visualRect(window.Window->ListModel()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() - list->indentation() / 2, cell.center().y()));
    // The script has no expander to click. It selects the same row, counted from 1, and zooms
    // there, and the two lists must then show the same rows.
    QCOMPARE(script.Panel->Select({row + 1}), std::string());
    script.Panel->Zoom(0);
    QCOMPARE(window.Rows(), script.HeadlessRows());
    QCOMPARE(parts.ZoomState(row), 1);
    // A click on the cell itself only selects.
    window.Click(row);
    QCOMPARE(parts.ZoomState(row), 1);
    // The keys of Qt's trees: - closes the current row's expander, + opens
    // it, each only where it applies.
    window.Keys({"+"});
    QCOMPARE(parts.ZoomState(row), 1);
    window.Keys({"-"});
    QCOMPARE(parts.ZoomState(row), 0);
    QCOMPARE(window.Window->List()->CurrentRow(), row);
    window.Keys({"+"});
    QCOMPARE(parts.ZoomState(row), 1);
    QCOMPARE(window.Rows(), script.HeadlessRows());
  }

  void shouldToggleTheZoomOnceAndActivateNothingOnADoubleClickOnAnExpander() {
    Fixture f;
    const ZULGuiPanelParts parts = ZULHostWindowParts(*f.Panel);
    int row = -1;
    for (int r = 0; r < f.Window->ListModel()->rowCount() && row < 0; ++r)
      if (parts.ZoomState(r) == 0)
        row = r;
    QVERIFY(row >= 0);
    // Listens to the view from before the first click, so an activation by any of the clicks on
    // the expander is counted.
    ActivationEvents activations(f.View());
    ZULGuiListWidget *list = f.Window->List();
    const QRect cell = list->visualRect(f.Window->ListModel()->index(row, 0));
    const QPoint expander(cell.left() - list->indentation() / 2, cell.center().y());
    // A window system sends a press and a release, then the double click
    // and a release; QTest's double click is the double click alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, expander);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, expander);
    // The single click opened the row. Had the double click toggled it again the state would be
    // back at 0.
    QCOMPARE(parts.ZoomState(row), 1);
    QCOMPARE(activations.Count, 0);
    // On the row itself a double click activates it, as before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(activations.Count, 1);
  }

  void shouldTellTheCurrentTileInTheWindowsState() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(f.Window->TileModel()->index(2)).center());
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY2(f.Window->StateText().startsWith("current row: 4\nselected rows: 3\n"),
             qPrintable(f.Window->StateText()));
  }

  void shouldMoveThroughTheTilesWithTheKeys() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    // Home gives the view a current tile to start from: tile 1, which is also selected.
    QTest::keyClick(view, Qt::Key_Home);
    QVERIFY(tiles->IsItemSelected(1));
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(tiles->IsItemSelected(2) && !tiles->IsItemSelected(1));
    // Ctrl moves the current tile only; Ctrl+Space adds it.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(!tiles->IsItemSelected(3));
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(tiles->IsItemSelected(2) && tiles->IsItemSelected(3));
    QCOMPARE(f.Record().size(), size_t(2));
    // Space adds the current tile, and leaves a selected one selected.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    // The first Space adds tile 4 and the second must leave it in. Ctrl+Space would have taken it
    // out again.
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(tiles->IsItemSelected(2) && tiles->IsItemSelected(3) && tiles->IsItemSelected(4));
    QCOMPARE(f.Record().size(), size_t(3));
    // Down goes to the tile under the current one in the flow.
    const QRect before = view->visualRect(view->currentIndex());
    QTest::keyClick(view, Qt::Key_Down);
    QVERIFY(view->visualRect(view->currentIndex()).top() > before.top());
    // Down without a modifier replaces the three selected tiles by the one reached.
    QCOMPARE(f.Record().size(), size_t(1));
    // After a click the keys go on from the tile clicked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(f.Window->TileModel()->index(4)).center());
    // Index 4 is tile 5, so Right goes on to tile 6 and not to the neighbour of the tile the keys
    // were on before.
    QCOMPARE(view->currentIndex().row(), 4);
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(tiles->IsItemSelected(6) && !tiles->IsItemSelected(5));
  }

  void shouldSelectARangeOfTilesInOneGesture() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    const int count = tiles->GetItemCount();
    // Asked of the tile view and not of the Qt model. The numbers count from 1, as do those in the
    // cases below.
    auto selected = [&] {
      QList<int> out;
      for (int t = 1; t <= count; ++t)
        if (tiles->IsItemSelected(t))
          out << t;
      return out;
    };
    auto at = [&](int tile) {
      return view->visualRect(f.Window->TileModel()->index(tile - 1)).center();
    };
    auto click = [&](int tile, Qt::KeyboardModifiers modifiers = {}) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at(tile));
    };
    auto *events = new TileSelectionEvents(tiles);
    // The cases run in this order on one view, and each starts where the one before ended. After
    // the Ctrl+click on 7 the anchor is 7: Ctrl+Shift+click on 9 adds 7 to 9 to the tiles 1 and 2,
    // and Shift+Right then replaces all by 7 to 10. A case cannot be moved or left out alone.
    struct Case {
      const char *Desc;
      std::function<void()> Gesture;
      QList<int> Selected;
      int Current;
    } cases[] = {
        {"a first shift-click, from the current tile",
         [&] {
           // Makes the first tile current without a click, so there is no anchor from an earlier
           // gesture and the range has to start from the current tile.
           view->setCurrentIndex(f.Window->TileModel()->index(0));
           click(3, Qt::ShiftModifier);
         },
         {1, 2, 3},
         3},
        {"a click", [&] { click(2); }, {2}, 2},
        {"a shift-click", [&] { click(5, Qt::ShiftModifier); }, {2, 3, 4, 5}, 5},
        {"back towards the anchor", [&] { click(1, Qt::ShiftModifier); }, {1, 2}, 1},
        {"a control-click moves the anchor", [&] { click(7, Qt::ControlModifier); }, {1, 2, 7}, 7},
        {"control and shift add the range",
         [&] { click(9, Qt::ShiftModifier | Qt::ControlModifier); },
         {1, 2, 7, 8, 9},
         9},
        {"Shift+Right",
         [&] { QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier); },
         {7, 8, 9, 10},
         10},
        {"Shift+Home",
         [&] { QTest::keyClick(view, Qt::Key_Home, Qt::ShiftModifier); },
         {1, 2, 3, 4, 5, 6, 7},
         1},
        {"Shift+Space from the anchor",
         [&] { QTest::keyClick(view, Qt::Key_Space, Qt::ShiftModifier); },
         {1, 2, 3, 4, 5, 6, 7},
         1},
        {"Shift+Space from the anchor Ctrl moved",
         [&] {
           // Moves the current tile from 1 to 2 and the anchor with it, without an event. The one
           // event counted for this case comes from Shift+Space, whose range is tile 2 alone.
           QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
           QTest::keyClick(view, Qt::Key_Space, Qt::ShiftModifier);
         },
         {2},
         2},
    };
    for (const Case &c : cases) {
      const int before = events->Count;
      c.Gesture();
      // One event for each case, however many tiles change: the frame is told of the finished
      // range and not tile by tile.
      QCOMPARE(events->Count - before, 1);
      QCOMPARE(selected(), c.Selected);
      QCOMPARE(f.Window->TileModel()->TileOf(view->currentIndex()), c.Current);
      // The frame took the tiles' selection as its own.
      QCOMPARE(f.Record().size(), size_t(c.Selected.size()));
    }
    // A script's shift-click is the window's, from the window's anchor.
    std::istringstream script("click 3\nshift-click 6\n");
    std::ostringstream out;
    std::string error;
    ZULScriptOptions options;
    options.Extension = ZULHostWindowScript(*f.Window, *f.Panel);
    // Counts from here, since `events` has been running through all the cases. The click and the
    // Shift+click of the script make two.
    const int before = events->Count;
    QCOMPARE(ZULRunScript(script, "test", *f.Panel, out, error, options), 0);
    QCOMPARE(events->Count - before, 2);
    QCOMPARE(selected(), (QList<int>{3, 4, 5, 6}));
    events->Release();
  }

  void shouldSelectEveryTileADragSweeps() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    const int count = tiles->GetItemCount();
    auto at = [&](int tile) {
      return view->visualRect(f.Window->TileModel()->index(tile - 1)).center();
    };
    auto move = [&](const QPoint &to) {
      QMouseEvent drag(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &drag);
    };
    auto *events = new TileSelectionEvents(tiles);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(3));
    move(at(5));
    move(at(5)); // the same tile again is no gesture
    // One event for the press on tile 3 and one for the first move to tile 5; the second move
    // there changes nothing.
    QCOMPARE(events->Count, 2);
    for (int t = 1; t <= count; ++t)
      QCOMPARE(tiles->IsItemSelected(t), t >= 3 && t <= 5);
    // Back over the anchor, the range turns.
    move(at(1));
    for (int t = 1; t <= count; ++t)
      QCOMPARE(tiles->IsItemSelected(t), t <= 3);
    // From the first tile on, below the view it scrolls towards the mouse,
    // which reaches the end of the flow: a mouse alone selects every tile.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(1));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(1));
    // Ten pixels under the viewport, in the middle of its width. A move to this point is outside
    // the view and makes it scroll.
    const QPoint below(view->viewport()->width() / 2, view->viewport()->height() + 10);
    // Each move may scroll a little further, so they are repeated until the last tile is selected.
    // The limit of 1000 ends the test with a failure if the view does not scroll.
    for (int k = 0; k < 1000 && !tiles->IsItemSelected(count); ++k)
      move(below);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, below);
    for (int t = 1; t <= count; ++t)
      QVERIFY2(tiles->IsItemSelected(t), qPrintable(QString::number(t)));
    QCOMPARE(f.Record().size(), size_t(count));
    // With the button up the mouse only moves.
    const int done = events->Count;
    // The move still names the left button as held, since `move` sends it so. It is the release
    // before it that ended the drag, and the count must not change.
    move(at(3));
    QCOMPARE(events->Count, done);
    events->Release();
  }

  void shouldFrameTheCurrentTileWhileTheTilesHaveTheKeyboard() {
    Fixture f(true);
    // The frame of the current tile is drawn only with the keyboard in the view, and a widget has
    // the focus only in the active window.
    QApplication::setActiveWindow(f.Window.get());
    QListView *view = f.Window->TileView();
    view->setFocus();
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Home);
    // Ctrl+Right makes the second tile current without selecting it, so the picture shows the
    // frame alone and not the colour of a selection.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    const QModelIndex second = f.Window->TileModel()->index(1);
    QCOMPARE(view->currentIndex(), second);
    QVERIFY(!second.data(ZULGuiTileModel::SelectedRole).toBool());
    const QRect tile = view->visualRect(second);
    const QImage current = view->viewport()->grab(tile).toImage();
    // The same tile, neither current nor selected, is drawn without it.
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(view->currentIndex() != second);
    // The tile must be in the same place for the second picture. Had the view scrolled, the
    // pictures would differ for that reason.
    QCOMPARE(view->visualRect(second), tile);
    const QImage plain = view->viewport()->grab(tile).toImage();
    QVERIFY(current != plain);
    // The window reading the tiles again keeps the current tile.
    const QModelIndex now = view->currentIndex();
    f.Window->Sync();
    QCOMPARE(view->currentIndex(), now);
  }

  void shouldSortTheTilesAsTheTileViewsSortDoes() {
    Fixture window(true), script(true);
    QComboBox *column = window.Window->TileSort();
    QVERIFY(column);
    auto *order = window.Window->findChild<QComboBox *>("TileSortOrder");
    const int name = column->findData(QString("Name"));
    // The first entry is not the Name column, so a result of 0 would be the wrong entry, and -1
    // means that it was not found.
    QVERIFY(name > 0);
    // Setting the index by program does not send activated(), which Qt keeps for the user's
    // choice. The signal is therefore sent by hand below, after both boxes have their new value.
    column->setCurrentIndex(name);
    order->setCurrentIndex(1);
    emit order->activated(1);
    QCOMPARE(script.Panel->Sort("Name", 1), std::string());
    ZULHUXTreeViewFrame *tiles = script.Panel->GetTiles();
    QStringList want, got;
    for (int t = 1; t <= tiles->GetItemCount(); ++t)
      want << qt(tiles->GetTileLabel(t, ZULString("Name")));
    for (int r = 0; r < window.Window->TileModel()->rowCount(); ++r)
      got << window.Window->TileModel()->index(r).data().toString().section('\n', 0, 0);
    QCOMPARE(got, want);
    // Makes sure that the order asked for is really descending, so that two lists left unsorted do
    // not pass as equal.
    QVERIFY(want.first() > want.last());
  }

  void shouldKeepTheCurrentTileAndTheAnchorOnTheirObjectsThroughATileSort() {
    Fixture f(true);
    QListView *view = f.Window->TileView();
    ZULGuiTileModel *model = f.Window->TileModel();
    // Tiles are followed by their name, the first line of their text, because the sort changes
    // their positions.
    auto nameOf = [&](int row) { return model->index(row).data().toString().section('\n', 0, 0); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(2)).center()); // the anchor
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(model->index(5)).center());
    const QString anchor = nameOf(2), current = nameOf(5);
    // Descending by name: every tile moves.
    QComboBox *column = f.Window->TileSort();
    column->setCurrentIndex(column->findData(QString("Name")));
    auto *order = f.Window->findChild<QComboBox *>("TileSortOrder");
    order->setCurrentIndex(1);
    emit order->activated(1);
    // Both tiles have left their places. If the sort had left them there, keeping the row numbers
    // would look the same as following the objects.
    QVERIFY(nameOf(2) != anchor && nameOf(5) != current);
    const int now = view->currentIndex().row();
    QCOMPARE(nameOf(now), current);
    // Shift+Space selects from the anchor's tile to the current one.
    QTest::keyClick(view, Qt::Key_Space, Qt::ShiftModifier);
    // Finds where the anchor's tile is now. The anchor is not asked for directly: the range
    // selected by Shift+Space shows it.
    int from = -1;
    for (int r = 0; r < model->rowCount(); ++r)
      if (nameOf(r) == anchor)
        from = r;
    QList<int> selected, expected;
    for (int r = 0; r < model->rowCount(); ++r) {
      if (model->index(r).data(ZULGuiTileModel::SelectedRole).toBool())
        selected << r;
      // Turning the order round may have put the anchor behind the current tile, so the range is
      // taken between the smaller and the larger row.
      if (r >= std::min(from, now) && r <= std::max(from, now))
        expected << r;
    }
    QCOMPARE(selected, expected);
  }

  void shouldPassTheModelTesterThroughFillSortRefillAndClear() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    // Watches the model's signals from here on and checks at each change that they fit the rows
    // and indexes. A violation fails this test through QtTest, even where no line below compares
    // anything.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A persistent index follows its row through a sort.
    const QPersistentModelIndex bike = model->index(0, 3);
    // The text is kept apart from the index, so that after the sort the index can be shown to
    // stand on the same object and not just to be valid.
    const QString bikeName = bike.data().toString();
    f.ClickHeader(3);
    f.ClickHeader(3);
    QVERIFY(bike.isValid());
    QCOMPARE(bike.data().toString(), bikeName);
    QCOMPARE(f.Rows(), f.HeadlessRows());
    f.Panel->Refresh();
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // Emptied as a refill empties it, then told.
    f.Panel->Command().GetModel()->RemoveAllNodes();
    // Between removing the nodes and the update the Qt model has not been told of the change. It
    // must still answer with the same count as the view, or a paint at this moment would ask for
    // rows that are gone.
    QCOMPARE(model->rowCount(), f.View()->GetRowCount());
    f.Panel->Command().GetModel()->UpdateModel();
    QCOMPARE(model->rowCount(), f.View()->GetRowCount());
    f.Panel->Refresh();
    QCOMPARE(f.Rows(), f.HeadlessRows());
  }

  void shouldDrawEveryIconTheSampleShows() {
    QVERIFY(!ZULGuiIcons::HasGlyph("I_NoSuchIcon"));
    QVERIFY(ZULGuiIcons::HasGlyph("I_Connection"));
    for (const char *path : {"../icons/I_Connection", "./I_Connection", "/icons/I_Connection"})
      QVERIFY2(!ZULGuiIcons::HasGlyph(path), path);
    // An unknown name still gives something to draw, while an empty name gives no icon at all.
    // HasGlyph is what tells the two kinds of icon apart, which is why the loop below asks it and
    // not Icon().
    QVERIFY(!ZULGuiIcons::Icon("I_NoSuchIcon").isNull());
    QVERIFY(ZULGuiIcons::Icon("").isNull());
    Fixture f;
    QStringList missing;
    ZULGuiListModel *model = f.Window->ListModel();
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->index(r, c).data(ZULGuiListModel::IconNameRole).toString();
        // A cell without an icon name is meant to be empty and is no missing icon.
        if (!name.isEmpty() && !ZULGuiIcons::HasGlyph(name))
          missing << name;
      }
    for (QAction *action : f.Window->Toolbar()->actions())
      if (action->icon().isNull())
        missing << action->objectName();
    // The same icon may be missing in many rows. The message names it once.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
  }

  void shouldRunTabThroughTheToolbarTheListAndTheFootBothWays() {
    Fixture f;
    f.Click(3); // a selection: more of the toolbar can be used
    f.Window->activateWindow();
    // Tab moves the focus only in an active window, which the platform makes active in its own
    // time, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(f.Window.get()));
    // The buttons that can be used, in the toolbar's order, then the list
    // and the foot, around.
    QList<QWidget *> chain;
    // Built from the toolbar's actions as they are after the click: the greyed ones cannot take
    // the focus and are not expected. Layout changes in the toolbar therefore need no change here.
    for (QAction *action : f.Window->Toolbar()->actions())
      if (action->isEnabled() && action->isVisible())
        chain << f.Window->Toolbar()->widgetForAction(action);
    QVERIFY(chain.size() > 1);
    chain << f.Window->List() << f.Window->SaveButton() << f.Window->CancelButton();
    for (const bool back : {false, true}) {
      f.Window->List()->setFocus();
      const qsizetype start = chain.indexOf(f.Window->List());
      // As many steps as there are places, so the last one must arrive at the list again. This
      // proves that the round is closed in both directions.
      for (qsizetype k = 1; k <= chain.size(); ++k) {
        if (back)
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Twice the length is added because the remainder of a negative number is negative in C++.
        // With 8 places and the list at 5, the sixth step back gives (5 - 6 + 16) % 8 = 7, the
        // last place.
        const qsizetype at = (start + (back ? -k : k) + 2 * chain.size()) % chain.size();
        QVERIFY2(QApplication::focusWidget() == chain[at],
                 qPrintable(QString("%1 %2: %3")
                                .arg(back ? "Shift+Tab" : "Tab")
                                .arg(k)
                                .arg(QApplication::focusWidget()
                                         ? QApplication::focusWidget()->objectName()
                                         : QString("nothing"))));
      }
    }
    // Tab leaves the selection and the current row alone.
    QCOMPARE(f.HeadlessSelection(), QList<int>{3});
    QCOMPARE(f.Window->List()->CurrentRow(), 3);
  }

  void shouldNotSortOnAClickOnAColumnsEdge() {
    Fixture f;
    QHeaderView *header = f.Window->List()->header();
    const int name = f.Window->ListModel()->ColumnOf(ZULString("Name"));
    const QStringList rows = f.Rows();
    // The edge starts a resize, as in Qt's lists; the middle sorts.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(name) + header->sectionSize(name) - 1,
                             header->height() / 2));
    // The sorted column is an empty text, so no sort was started. The rows alone would not show a
    // sort that happened to leave them in the same order.
    QCOMPARE(f.View()->GetSortedColumn().Str(), std::string());
    QCOMPARE(f.Rows(), rows);
    f.ClickHeader(name);
    QCOMPARE(f.View()->GetSortedColumn().Str(), std::string("Name"));
  }

  void shouldSelectAsAPlainQtListDoes_data() {
    QTest::addColumn<QStringList>("steps");
    // The row of a last shift-click, on screen: it shows where each list
    // keeps its anchor.
    QTest::addColumn<int>("probe");
    // 0 the same as Qt's list; 1 Qt's Shift keeps the rows chosen with Ctrl
    // before it, where a shift-click here replaces the selection with the
    // range; 2 a Ctrl+drag from a selected row adds the rows it reaches, where Qt takes out the
    // rows under the drag.
    QTest::addColumn<int>("differs");
    // "shift-click after ctrl-click" clicks 3, adds 6 and shift-clicks 9. Here that gives 6 to 9
    // and in Qt's list 3 as well, so the rows here are a part of Qt's and the case has a 1. The
    // probe of each case is a row that can be seen after its last step, so that clicking it does
    // not scroll.
    struct {
      const char *Desc;
      QStringList Steps;
      int Probe, Differs;
    } cases[] = {
        {"arrows", {"Down", "Down", "Down", "Up"}, 8, 0},
        {"shift and the arrows", {"Down", "Down", "Shift+Down", "Shift+Down", "Shift+Up"}, 8, 0},
        {"ctrl moves the anchor with the current row", {"Down", "Ctrl+Down", "Ctrl+Down"}, 8, 0},
        {"shift after ctrl", {"Down", "Ctrl+Down", "Ctrl+Down", "Shift+Down"}, 8, 0},
        {"ctrl+home then shift", {"End", "Ctrl+Home", "Shift+Down"}, 8, 0},
        {"ctrl+page down then shift", {"Down", "Ctrl+PgDown", "Shift+Down"}, 8, 0},
        {"page down", {"Down", "PgDown", "PgDown"}, 25, 0},
        {"shift+page down", {"Down", "Shift+PgDown"}, 10, 0},
        {"page up", {"End", "PgUp", "PgUp"}, 175, 0},
        {"home and end", {"Down", "End", "Home"}, 5, 0},
        {"shift+end", {"Down", "Down", "Shift+End"}, 190, 0},
        {"click", {"click 3"}, 7, 0},
        {"a first shift-click ranges from the current row", {"shift-click 5"}, 7, 0},
        {"ctrl+shift-click adds the range",
         {"click 3", "ctrl-click 6", "ctrl-shift-click 9"},
         1,
         0},
        {"a click, then keys", {"click 4", "Shift+Down", "Down"}, 1, 0},
        {"drag", {"drag 2 6"}, 9, 0},
        {"drag upwards", {"drag 6 2"}, 9, 0},
        {"drag back past its start", {"drag 5 8 2"}, 9, 0},
        {"drag out below the rows", {"drag-out 3"}, 20, 0},
        {"wheel, then a key", {"click 2", "wheel 3", "Down"}, 9, 0},
        {"wheel, then a shift-click", {"click 2", "wheel 3", "shift-click 20"}, 12, 0},
        {"space", {"Down", "Ctrl+Down", "Space"}, 8, 1},
        {"ctrl+space", {"Down", "Ctrl+Down", "Ctrl+Down", "Ctrl+Space"}, 8, 1},
        {"ctrl+space twice", {"Down", "Ctrl+Down", "Ctrl+Space", "Ctrl+Space"}, 8, 1},
        {"ctrl+space, then shift+arrow",
         {"Down", "Ctrl+Down", "Ctrl+Down", "Ctrl+Space", "Ctrl+Down", "Shift+Down"},
         9,
         1},
        {"shift+space", {"Down", "Ctrl+Down", "Ctrl+Down", "Shift+Space"}, 8, 1},
        {"ctrl-click", {"click 3", "ctrl-click 6"}, 9, 1},
        {"ctrl-click twice", {"click 3", "ctrl-click 6", "ctrl-click 6"}, 9, 1},
        {"ctrl-clicks out of order",
         {"click 6", "ctrl-click 3", "ctrl-click 8", "ctrl-click 4", "ctrl-click 7"},
         9,
         1},
        {"shift-click after ctrl-click", {"click 3", "ctrl-click 6", "shift-click 9"}, 1, 1},
        {"ctrl+drag", {"click 1", "ctrl-drag 3 5"}, 9, 1},
        {"ctrl+drag over selected rows", {"click 1", "shift-click 6", "ctrl-drag 3 5"}, 9, 2},
        {"ctrl+drag back", {"click 1", "ctrl-drag 3 6 4"}, 9, 1},
        {"ctrl+drag back past its start", {"click 1", "ctrl-drag 5 8 3"}, 9, 1},
        {"ctrl+drag over rows selected before", {"click 4", "ctrl-drag 2 6 3"}, 9, 0},
    };
    for (const auto &c : cases)
      QTest::newRow(c.Desc) << c.Steps << c.Probe << c.Differs;
  }
  void shouldSelectAsAPlainQtListDoes() {
    QFETCH(QStringList, steps);
    QFETCH(int, probe);
    QFETCH(int, differs);
    std::string json = "{\"objects\": [";
    // 200 rows are several pages in a window of this height, so the page keys, the wheel and the
    // scrolling have room to differ.
    for (int k = 0; k < 200; ++k)
      json +=
          (k ? ", " : "") + std::string("{\"id\": \"P") + std::to_string(k) + "\", \"type\": 0}";
    json += "]}";
    Fixture f(false, json.c_str());
    f.Window->resize(900, 400);
    ZULGuiListWidget *list = f.Window->List();
    QApplication::processEvents();
    // Both lists show as many rows a page, of the same height.
    PlainList plain(200, f.Window->ListModel()->columnCount(), list->sizeHintForRow(0));
    plain.resize(list->size());
    plain.show();
    QApplication::processEvents();
    // The two lists have frames and headers of different heights. The difference of the viewports
    // is added, so that both end up with the same height for their rows, which is checked below.
    plain.resize(plain.width(),
                 plain.height() + list->viewport()->height() - plain.viewport()->height());
    QApplication::processEvents();
    QCOMPARE(plain.viewport()->height(), list->viewport()->height());
    QCOMPARE(plain.sizeHintForRow(0), list->sizeHintForRow(0));
    // Both have the keyboard, which gives each its first current row.
    list->setFocus();
    plain.setFocus();
    // Reads the selection of either list through Qt, ascending, in the form in which
    // HeadlessSelection gives it.
    auto selected = [](QAbstractItemView *v) {
      QList<int> rows;
      for (const QModelIndex &i : v->selectionModel()->selectedRows())
        rows << i.row();
      std::sort(rows.begin(), rows.end());
      return rows;
    };
    // Tells whether each row of the first list is also in the second. An empty list is within any
    // other, so this alone does not prove that something is selected.
    auto within = [](const QList<int> &some, const QList<int> &all) {
      return std::all_of(some.begin(), some.end(), [&](int r) { return all.contains(r); });
    };
    // The row at the upper left corner. If it is the same after each step, the two lists have
    // scrolled alike.
    auto top = [](QAbstractItemView *v) { return v->indexAt(QPoint(1, 1)).row(); };
    for (const QString &step : steps) {
      Gesture(list, 3, step);
      Gesture(&plain, 3, step);
      const QByteArray desc = step.toUtf8();
      // Compared after each step and not only at the end, so a failure belongs to the step that
      // caused it and two differences cannot cancel each other.
      const QList<int> ours = f.HeadlessSelection(), theirs = selected(&plain);
      if (differs == 0)
        QCOMPARE(ours, theirs);
      else
        QVERIFY2(differs == 1 ? within(ours, theirs) : within(theirs, ours), desc);
      QCOMPARE(f.QtSelection(), ours);
      QCOMPARE(list->CurrentRow(), plain.currentIndex().row());
      QCOMPARE(top(list), top(&plain));
    }
    // Read before the probe click, which is to range from it. Of Qt's list the anchor is known
    // only after its click, when setSelection has seen the corner of the range.
    const int anchor = list->AnchorRow();
    Gesture(list, 3, QString("shift-click %1").arg(probe));
    Gesture(&plain, 3, QString("shift-click %1").arg(probe));
    QCOMPARE(anchor, plain.RangeFrom);
    if (differs == 0) {
      QCOMPARE(f.HeadlessSelection(), selected(&plain));
    } else {
      // The range from the same anchor, and nothing else.
      QList<int> range;
      // The probe may lie above or below the anchor: anchor 6 with probe 1 gives 1 to 6, and
      // anchor 6 with probe 9 gives 6 to 9.
      for (int r = std::min(anchor, probe); r <= std::max(anchor, probe); ++r)
        range << r;
      QCOMPARE(f.HeadlessSelection(), range);
      QVERIFY(within(range, selected(&plain)));
    }
  }
  void shouldTakeItsKeysBeforeTheHostsShortcutsOnlyWhileItHasTheKeyboard() {
    struct Case {
      const char *Desc;
      bool Tiles;
      const char *Key;
      bool PanelTakesIt; // with the keyboard in the list or the tiles
    } cases[] = {
        {"select all", false, "Ctrl+A", true},
        {"delete", false, "Delete", true},
        {"return", false, "Return", true},
        {"an arrow", false, "Down", true},
        {"a letter", false, "F", true},
        {"escape", false, "Escape", false},
        {"alt and a letter", false, "Alt+F", false},
        {"select all on the tiles", true, "Ctrl+A", true},
        {"delete on the tiles", true, "Delete", false},
    };
    for (const Case &c : cases) {
      Fixture f(c.Tiles);
      // Released because the tab widget becomes its owner below. The fixture still owns the panel
      // behind it, which outlives the host's window, as that is declared later.
      ZULGuiSavePanel *panel = f.Window.release();
      // A host's window with a field of its own, the panel in a tab, and
      // its own keys in its menu bar.
      QMainWindow main;
      auto *central = new QWidget;
      auto *layout = new QVBoxLayout(central);
      auto *own = new QPushButton("Host's own");
      layout->addWidget(own);
      auto *tabs = new QTabWidget;
      tabs->addTab(panel, "Save");
      layout->addWidget(tabs);
      main.setCentralWidget(central);
      // Counts how often the host's menu command ran through its key. Together with the panel's
      // record it tells which of the two got the key.
      int heard = 0;
      main.menuBar()
          ->addMenu("Edit")
          ->addAction("Host's", [&] { ++heard; })
          ->setShortcut(QKeySequence(c.Key));
      main.show();
      main.activateWindow();
      // A shortcut of the menu bar works only in the active window, so without this wait the first
      // key could go unheard.
      QVERIFY(QTest::qWaitForWindowActive(&main));
      const QKeyCombination key = QKeySequence(c.Key)[0];
      QWidget *panelKeys = c.Tiles ? static_cast<QWidget *>(panel->TileView()) : panel->List();
      own->setFocus();
      QTest::keyClick(own, key.key(), key.keyboardModifiers());
      // With the focus on the host's own button the key is the host's, and the panel must not have
      // reacted to it.
      QVERIFY2(heard == 1, c.Desc);
      QVERIFY2(f.Record().empty(), c.Desc);
      panelKeys->setFocus();
      QTest::keyClick(panelKeys, key.key(), key.keyboardModifiers());
      // The count stood at 1. It stays there if the panel takes the key for itself, and goes to 2
      // if the key is left to the host's shortcut.
      QVERIFY2(heard == (c.PanelTakesIt ? 1 : 2), c.Desc);
      if (key.key() == Qt::Key_A)
        QVERIFY2(f.Record().size() > 1, c.Desc);
    }
  }

  void shouldLeaveEnterInAHostsDialogToTheHostsDefaultButton() {
    Fixture f;
    ZULGuiSavePanel *panel = f.Window.release();
    // In a window of its own the panel's Save is the default button. In the host's dialog it must
    // give this up, because a dialog has one button that Enter presses.
    QVERIFY(panel->SaveButton()->isDefault());
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(panel);
    auto *answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(answers);
    int ok = 0;
    connect(answers, &QDialogButtonBox::accepted, [&] { ++ok; });
    QSignalSpy finished(panel, &ZULGuiSavePanel::Finished);
    dialog.show();
    field->setFocus();
    // A line edit lets Return through to the dialog around it, which presses its default button.
    QTest::keyClick(field, Qt::Key_Return);
    // The host's OK, not the panel's Save, which would have saved.
    QCOMPARE(ok, 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!panel->SaveButton()->isDefault());
    // Taken out again, the panel is a window of its own with its default.
    panel->setParent(nullptr);
    QVERIFY(panel->SaveButton()->isDefault());
    // Without a parent and released by the fixture, nothing else would destroy it. The dialog it
    // was in no longer has it as a child.
    delete panel;
  }

  void shouldLetTheHostCloseOrDestroyItsWindowWhileAPanelsDialogIsOpen() {
    for (const bool closed : {true, false}) {
      Fixture f;
      // Held by a pointer so that the window can be destroyed in the middle of the test, before
      // the frame behind the panel.
      auto main = std::make_unique<QMainWindow>();
      ZULGuiSavePanel *panel = f.Window.release();
      main->setCentralWidget(panel);
      // Font and colours are set on the host's window only. The list must take them over from
      // there, so the panel may not set its own.
      main->setFont(QFont("DejaVu Serif", 13));
      QPalette palette = main->palette();
      palette.setColor(QPalette::Base, QColor(255, 255, 224));
      main->setPalette(palette);
      main->show();
      QApplication::processEvents();
      // The panel takes the look its host gives it.
      QCOMPARE(panel->List()->font(), main->font());
      QCOMPARE(panel->List()->palette().color(QPalette::Base), QColor(255, 255, 224));
      QSignalSpy finished(panel, &ZULGuiSavePanel::Finished);
      ZULGuiListWidget *list = panel->List();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualRect(list->model()->index(3, 3)).center());
      QTest::keyClick(list, Qt::Key_Delete);
      QApplication::processEvents();
      // A QPointer becomes null when the dialog is deleted. A plain pointer could not be asked
      // after the window has gone.
      QPointer<QDialog> dialog = panel->OpenDialog();
      QVERIFY(dialog && dialog->isVisible());
      if (closed) {
        // Closed, the window cancels the panel, and the dialog goes.
        main->close();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!f.Panel->Command().GetView()->GetModel());
        // Closing may hide the dialog now and delete it later, so either state is accepted here.
        // Once the window is destroyed it must be gone.
        QVERIFY(!dialog || !dialog->isVisible());
      }
      // Destroyed, it takes the panel and the dialog with it; the frame
      // goes after them.
      main.reset();
      QVERIFY(!dialog);
      // The frame is destroyed last, after the panel and the window that held it, and the pending
      // events are then run to see that nothing still reaches back to it.
      f.Panel.reset();
      QApplication::processEvents();
    }
  }
};

// Writes the main function, which creates the QApplication and runs the slots of the class. The
// include after it is needed because the class with Q_OBJECT stands in a source file: its
// generated code has to be compiled together with it.
QTEST_MAIN(ZULGuiSavePanelTests)
#include "ZULGuiSavePanelTests.moc"
