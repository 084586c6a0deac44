// The window over the reference host's save panel, off screen: what it
// shows is what the headless tree shows, and each gesture on it gives what
// the same gesture in a script gives.

#include "ZULDlgContextualMenu.h"
#include "ZULDlgPushItem.h"
#include "ZULDlgSeparatorItem.h"
#include "ZULGuiIcons.h"
#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiMain.h"
#include "ZULGuiTileModel.h"
#include "ZULGuiWindow.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULListView.h"
#include "ZULPLMListFrameViewModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// QString::fromStdString reads the bytes as UTF-8, so labels from the headless view compare with
// what the model shows only through this one conversion.
QString qt(const ZULUnicodeString &text) { return QString::fromStdString(text.Str()); }

/// A save panel over the sample scope, with its window.
struct Fixture {
  // Builds from the bottom up, since the panel takes a reference to the scope and the window one
  // to the panel. A null json picks the sample; any other text, even one with an empty object
  // list, is loaded instead. The window is shown at once because the click helpers need laid-out
  // cells and header sections to aim at.
  explicit Fixture(bool tiles = false, const char *json = nullptr) {
    std::string error;
    Scope = json ? ZULHostSaveScope::LoadText(json, "test scope", error)
                 : ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
    Panel = std::make_unique<ZULHostSavePanel>(*Scope, tiles);
    Window = std::make_unique<ZULGuiWindow>(*Panel);
    Window->show();
  }
  // Tears down in the reverse order of building: the window goes while its panel still exists, the
  // panel while its scope does. Scope itself goes last, with the members.
  ~Fixture() {
    Window.reset();
    Panel.reset();
  }
  // Asked of the command on every call, so no test keeps a view pointer of its own across a sort
  // or refill.
  ZULListView *View() const { return Panel->Command().GetView(); }
  /// A row flattened to one string, every cell's label and [icon].
  static QString RowOf(const QAbstractItemModel &model, int row) {
    // Cells come out as "label [icon]" joined by " | ", and a cell with neither is " []".
    // HeadlessRows() builds the same form by hand, so a change to one needs the same change in the
    // other.
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(row, c);
      cells << index.data().toString() + " [" +
                   index.data(ZULGuiListModel::IconNameRole).toString() + "]";
    }
    return cells.join(" | ");
  }
  QStringList Rows() const {
    QStringList rows;
    for (int r = 0; r < Window->ListModel()->rowCount(); ++r)
      rows << RowOf(*Window->ListModel(), r);
    return rows;
  }
  /// The same, read from the headless view.
  QStringList HeadlessRows() const {
    // Cells are looked up by column id, not by position in the window. Comparing with Rows()
    // therefore checks the order and number of columns as well as the order of rows and their
    // text.
    QStringList rows;
    ZULListView *view = View();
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
  // visualRect() answers in viewport coordinates, so events aimed at this point go to the list's
  // viewport() and not to the list itself.
  QPoint CellCenter(int row, int column) const {
    ZULGuiListWidget *list = Window->List();
    return list->visualRect(list->model()->index(row, column)).center();
  }
  // Takes the 0-based row as shown. Column 3 is the name column of the sample, so the click lands
  // on the row's name cell.
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) const {
    QTest::mouseClick(Window->List()->viewport(), Qt::LeftButton, modifiers, CellCenter(row, 3));
  }
  // Aims at the middle of the section, since a press near its edge would take hold of the resize
  // handle and not sort. A section starting at 120 and 80 wide is clicked at x = 160.
  // sectionViewportPosition() already allows for a scrolled header.
  void ClickHeader(int section) const {
    QHeaderView *header = Window->List()->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
               header->height() / 2));
  }
  // The collection is indexed from 1 to Size() inclusive, and the rows it holds also count from 1.
  // The copy keeps the record's order; an empty selection gives an empty vector.
  std::vector<int> Record() const {
    const ZULRawCollint &record = Panel->Command().GetSelectedRows();
    std::vector<int> out;
    for (int k = 1; k <= record.Size(); ++k)
      out.push_back(record[k]);
    return out;
  }

  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;
  std::unique_ptr<ZULGuiWindow> Window;
};

} // namespace

// Most comparisons here use one of two patterns: a window is checked against its own headless
// view, or one fixture is driven by Qt events and a second by panel calls, and the two must end up
// alike. The settings directory is shared by the whole run, so a test that changes something
// stored has to put it back.
class ZULGuiWindowTests : public QObject {
  Q_OBJECT
  QTemporaryDir _Settings;

private slots:
  // Qt Test runs this once before the first test, so the variable is set before any fixture is
  // built. If the directory could not be made, the failure here keeps the tests from running.
  void initTestCase() {
    QVERIFY(_Settings.isValid());
    qputenv("ZUL_SETTINGS_DIR", _Settings.path().toUtf8());
  }

  void shouldShowTheRowsAndColumnsOfTheTextTable() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    std::ostringstream text;
    f.Panel->Show(text);
    QVERIFY(text.str().find(std::to_string(model->rowCount()) + " rows\n") != std::string::npos);
    QCOMPARE(model->columnCount(), f.Panel->Command().GetVisibleColumns().Size());
    for (int c = 0; c < model->columnCount(); ++c)
      QCOMPARE(model->headerData(c, Qt::Horizontal).toString(),
               qt(f.Panel->Command().GetColumnTitle(c)));
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // Each row of the table appears in the text table, label and icon.
    const QString table = QString::fromStdString(text.str());
    for (int r = 0; r < model->rowCount(); ++r) {
      // Only the name cell is looked for in the text, as "name [icon]"; the other cells are
      // covered by the comparison of rows above. The trim removes blanks around the label that
      // would break the match.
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
    // Strips the blanks, bars and brackets that RowOf() adds. A row of empty cells, " [] |  []",
    // would leave nothing and fail, so the placeholder must carry some label or icon. The row
    // count checked above makes first() valid.
    QVERIFY(!f.Rows().first().remove(QRegularExpression("[ |\\[\\]]")).isEmpty());
  }

  void shouldSortOnHeaderClicksAsTheScriptsSortDoes() {
    Fixture window, script;
    const int name = window.Window->ListModel()->ColumnOf(ZULString("Name"));
    // Checked before use, because the number is passed on as a header section.
    QVERIFY(name >= 0);
    window.ClickHeader(name);
    // The second argument is the direction: 0 matches the first click, 1 the second click on the
    // same header, which turns the order to descending. An empty string back means the sort was
    // accepted.
    QCOMPARE(script.Panel->Sort("Name", 0), std::string());
    QCOMPARE(window.Rows(), script.HeadlessRows());
    QCOMPARE(window.Window->List()->header()->sortIndicatorSection(), name);
    window.ClickHeader(name);
    QCOMPARE(script.Panel->Sort("Name", 1), std::string());
    QCOMPARE(window.Rows(), script.HeadlessRows());
    QCOMPARE(window.Window->List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void shouldStoreTheWidthOfADraggedColumnInTheFrame() {
    Fixture f;
    QHeaderView *header = f.Window->List()->header();
    // resizeSection() raises the same signal as a drag. The width goes in as pixels, ten times the
    // pixels of one unit, and must come back from the frame as 10 units.
    header->resizeSection(3, 10 * ZULGuiListWidget::PixelsPerWidthUnit);
    QCOMPARE(f.View()->GetColumnWidth(ZULString("Name")), 10);
  }

  // Qt Test pairs this with the test of the same name without "_data" and runs that test once per
  // row. Entry k of "modifiers" belongs to entry k of "clicks", so both lists need the same
  // length.
  void shouldMakeTheFramesRecordFromMouseSelection_data() {
    QTest::addColumn<QList<int>>("clicks");    // rows, as shown, 0-based
    QTest::addColumn<QList<int>>("modifiers"); // 0 click, 1 ctrl, 2 shift
    QTest::addColumn<QList<int>>("expected");  // rows, as a script selects them, 1-based
    QTest::newRow("click") << QList<int>{2} << QList<int>{0} << QList<int>{3};
    QTest::newRow("click then ctrl") << QList<int>{1, 4} << QList<int>{0, 1} << QList<int>{2, 5};
    // Row 1 is selected, row 4 added, then row 1 taken out by the second ctrl click. What stays is
    // row 4, which a script calls 5.
    QTest::newRow("ctrl takes out") << QList<int>{1, 4, 1} << QList<int>{0, 1, 1} << QList<int>{5};
    // The plain click on 6 sets the anchor and the shift click on 3 extends to it: rows 3 to 6 as
    // shown, 4 to 7 in the record.
    QTest::newRow("shift from the anchor")
        << QList<int>{6, 3} << QList<int>{0, 2} << QList<int>{7, 4, 5, 6};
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
    // Select() takes rows counted from 1 and returns an empty string on success, so a refused
    // selection fails here and not in the comparison below.
    QCOMPARE(script.Panel->Select(std::vector<int>(expected.begin(), expected.end())),
             std::string());
    std::vector<int> got = window.Record(), want = script.Record();
    // The order in which rows were recorded is left out of the comparison. Sorting keeps
    // duplicates, so a row recorded twice would still show as a difference.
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
    // Compared unsorted, unlike the mouse test: here the order of the record must match too.
    QCOMPARE(window.Record(), script.Record());
    // Two empty records would also compare equal, so this makes sure that something was selected.
    QVERIFY(window.Record().size() > 1);
    QVERIFY(window.Window->StatusLine()->text().contains(QString::number(window.Record().size()) +
                                                         " selected"));
  }

  void shouldShowTheFramesMenuOnRightClick() {
    Fixture f;
    f.Click(3);
    // QTest's mouse click sends only press and release to the widget, so the context menu event is
    // built by hand. It carries the point twice, in viewport and in global coordinates. Column 2
    // is the one the frame must then report as "Lock".
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.CellCenter(3, 2),
                            f.Window->List()->viewport()->mapToGlobal(f.CellCenter(3, 2)));
    QApplication::sendEvent(f.Window->List()->viewport(), &event);
    QMenu *menu = f.Window->ContextMenu();
    QVERIFY(menu);
    QCOMPARE(f.Panel->Command().GetRightClickedColumn().Str(), std::string("Lock"));
    const QList<QAction *> actions = menu->actions();
    const std::vector<ZULDialog *> items = f.View()->GetMenu()->GetItems();
    // The loop pairs actions and items by index, so the counts must agree first. A separator takes
    // up a place in both lists.
    QCOMPARE(actions.size(), qsizetype(items.size()));
    bool someGreyed = false, someSensitive = false;
    for (size_t k = 0; k < items.size(); ++k) {
      QAction *action = actions[qsizetype(k)];
      if (dynamic_cast<ZULDlgSeparatorItem *>(items[k])) {
        QVERIFY(action->isSeparator());
        continue;
      }
      QCOMPARE(action->objectName(), QString::fromStdString(items[k]->GetName().Str()));
      QCOMPARE(action->text(), qt(items[k]->GetShownTitle()));
      // Any sensitivity other than Off counts as enabled.
      QCOMPARE(action->isEnabled(), items[k]->GetSensitivity() != ZULDlgSensitivityOff);
      (action->isEnabled() ? someSensitive : someGreyed) = true;
    }
    // With only greyed or only enabled items the comparison above would prove little, so the menu
    // must hold both kinds.
    QVERIFY(someGreyed && someSensitive);
  }

  void shouldExcludeThroughTheToolbarAndTheDialog() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    const int modified = model->ColumnOf(ZULString("Modification"));
    QVERIFY(modified >= 0);
    QAction *exclude = f.Window->ButtonAction("IDD_ExcludeButton");
    QVERIFY(exclude);
    // With no row selected the button is greyed; the click below must enable it without any refill
    // asked for by the test.
    QVERIFY(!exclude->isEnabled());
    f.Click(3); // RearWheel.1, modified
    QVERIFY(exclude->isEnabled());
    QCOMPARE(model->index(3, modified).data(ZULGuiListModel::IconNameRole).toString(),
             QString("I_ModifyObj"));
    // The dialog must not block: trigger() has to return with it still open, or the lines below
    // could not answer it.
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
    // Closing may need a turn of the event loop, so this keeps processing events until
    // OpenDialog() is null or the wait runs out.
    QTRY_VERIFY(!f.Window->OpenDialog());
    QCOMPARE(model->index(3, modified).data(ZULGuiListModel::IconNameRole).toString(),
             QString("I_WEDExcludedObj"));
  }

  void shouldFilterThroughTheFilterDialog() {
    Fixture f;
    const int before = f.Window->ListModel()->rowCount();
    QAction *filter = f.Window->ButtonAction("IDD_FilterButton");
    QVERIFY(filter && filter->isEnabled());
    filter->trigger();
    QDialog *dialog = f.Window->OpenDialog();
    QVERIFY(dialog);
    auto *box = dialog->findChild<QCheckBox *>("RInstCKB");
    QVERIFY(box && box->isChecked());
    box->click();
    QVERIFY(!box->isChecked());
    auto *answers = dialog->findChild<QDialogButtonBox *>("Answers");
    // A copy, not a reference, and taken before Ok: these are the numbers the filtered ones are
    // held against.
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
    // Only the start is compared, as the text goes on with the number of selected rows.
    QVERIFY(f.Window->StatusLine()->text().startsWith(
        QString("%1 rows for %2 objects").arg(filtered.Rows).arg(filtered.Counted)));
    // Back as it was, so that the stored mask does not reach other tests.
    filter->trigger();
    QVERIFY(f.Window->OpenDialog());
    // Looked up afresh, because the box and the answers found earlier belonged to the first
    // dialog. Clicking the box once more turns it back on.
    f.Window->OpenDialog()->findChild<QCheckBox *>("RInstCKB")->click();
    f.Window->OpenDialog()
        ->findChild<QDialogButtonBox *>("Answers")
        ->button(QDialogButtonBox::Ok)
        ->click();
    // Waits for the refill and proves that the mask is back, not just that the dialog closed.
    QTRY_COMPARE(f.Window->ListModel()->rowCount(), before);
  }

  void shouldShowTheFramesCountsInTheStatusLine() {
    Fixture f;
    const ZULHostSaveCommand::Statistics &counts = f.Panel->Command().GetStatistics();
    QCOMPARE(counts.Rows, f.Window->ListModel()->rowCount());
    // The sample has no substitutes: every object counts.
    const int counted = f.Scope->Size();
    QCOMPARE(counts.Counted, counted);
    QCOMPARE(f.Window->StatusLine()->text(),
             QString("%1 rows for %2 objects, 0 selected").arg(counts.Rows).arg(counted));
  }

  void shouldShowTheLoadProgressAndCancelTheLoad() {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/large.json").toStdString();
    {
      // The stream lives in its own block so that the file is flushed and closed before the load
      // opens it.
      std::ofstream out(path, std::ios::binary);
      // Plain literals: moc reads this file too.
      out << "{\"objects\": [";
      // The comma goes before every object but the first, which keeps the array valid JSON. The
      // number of objects is large so that the load reports progress more than three times.
      for (int k = 0; k < 20000; ++k)
        out << (k ? ",\n" : "") << "{\"id\": \"P" << k << "\", \"type\": 0, \"name\": \"Part " << k
            << "\"}";
      out << "]}";
    }
    // Read through: the dialog tells the objects read so far.
    QStringList labels;
    std::string error;
    // The callback runs at each progress step and keeps the label. A QCOMPARE failing inside the
    // lambda marks the test as failed but leaves only the lambda, so the load itself goes on.
    auto scope = ZULGuiLoadScope(path, error, [&](QProgressDialog &dialog) {
      QCOMPARE(dialog.objectName(), QString("LoadProgress"));
      labels << dialog.labelText();
    });
    QVERIFY2(scope, error.c_str());
    QCOMPARE(scope->Size(), 20000);
    QVERIFY(labels.size() > 3);
    QCOMPARE(labels.front(), QString::fromStdString("Reading " + path + ": 0 objects read"));
    const QRegularExpression read(": (\\d+) objects read$");
    // Starting at -1 lets the first label, "0 objects read", pass the strict comparison. Labels
    // telling 0, 500, 1000 would pass; a repeated count would fail, and so would a later label
    // without a number, since toInt() then gives 0.
    int before = -1;
    for (const QString &label : labels) {
      const int now = read.match(label).captured(1).toInt();
      QVERIFY2(now > before, qPrintable(label));
      before = now;
    }
    // Its Cancel ends the load with one message.
    int steps = 0;
    // The button is clicked at the second step, while the load is under way. That steps stays at 2
    // afterwards shows that no further progress was reported after the cancel.
    scope = ZULGuiLoadScope(path, error, [&](QProgressDialog &dialog) {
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
    // Model rows count from 0 and Hover() from 1, so these are rows 1, 5 and 17 for the script.
    // The sample must therefore have at least 17 rows.
    for (int r : {0, 4, 16})
      for (const char *column : {"Severity", "Name", "Lock"}) {
        std::string error;
        const std::string expected = script.Panel->Hover(r + 1, column, error);
        // Checked first, so that a failed hover is not taken for an empty tooltip.
        QCOMPARE(error, std::string());
        QCOMPARE(
            model->index(r, model->ColumnOf(ZULString(column))).data(Qt::ToolTipRole).toString(),
            QString::fromStdString(expected));
      }
  }

  void shouldShowEveryTile() {
    Fixture f(true);
    ZULHUXTreeViewFrame *tiles = f.Panel->GetTiles();
    ZULGuiTileModel *model = f.Window->TileModel();
    QVERIFY(tiles->GetItemCount() > 0);
    int shown = 0;
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) {
        // Tiles count from 1, and 0 marks a grid cell without a tile, such as those left over in a
        // last row that is not full.
        const int tile = model->TileOf(model->index(r, c));
        if (!tile)
          continue;
        ++shown;
        // Tiles fill the grid row by row. With 4 to a grid row, the cell at row 1, column 2 would
        // hold tile 1 * 4 + 2 + 1 = 7.
        QCOMPARE(tile, r * ZULGuiTileModel::TilesPerGridRow + c + 1);
        QVERIFY(model->index(r, c).data().toString().contains(
            qt(tiles->GetTileLabel(tile, ZULString("Name")))));
      }
    // Together with the numbering checked above, this shows that no tile is left out.
    QCOMPARE(shown, tiles->GetItemCount());
    // A click on a tile is the tile view's click: the frame hears of it.
    QTableView *view = f.Window->TileView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(model->index(0, 1)).center());
    // The cell at row 0, column 1 is tile 2 by the same formula, and the frame's record must hold
    // that number too.
    QVERIFY(tiles->IsItemSelected(2));
    QCOMPARE(f.Record(), std::vector<int>{2});
  }

  void shouldPassTheModelTesterThroughFillSortRefillAndClear() {
    Fixture f;
    ZULGuiListModel *model = f.Window->ListModel();
    // The tester listens to the model's signals and checks its consistency at each one, reporting
    // trouble as a test failure. It lives to the end of the test, so it covers every step below.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A persistent index follows its row through a sort.
    const QPersistentModelIndex bike = model->index(0, 3);
    const QString bikeName = bike.data().toString();
    // Two clicks sort one way and then the other, so the index is carried through both orders.
    f.ClickHeader(3);
    f.ClickHeader(3);
    QVERIFY(bike.isValid());
    QCOMPARE(bike.data().toString(), bikeName);
    QCOMPARE(f.Rows(), f.HeadlessRows());
    f.Panel->Refresh();
    QCOMPARE(f.Rows(), f.HeadlessRows());
    // Emptied as a refill empties it, then told.
    f.Panel->Command().GetModel()->RemoveAllNodes();
    QCOMPARE(model->rowCount(), f.View()->GetRowCount());
    f.Panel->Command().GetModel()->UpdateModel();
    QCOMPARE(model->rowCount(), f.View()->GetRowCount());
    f.Panel->Refresh();
    QCOMPARE(f.Rows(), f.HeadlessRows());
  }

  void shouldDrawEveryIconTheSampleShows() {
    // An unknown name has no glyph yet still gives an icon, so a null check would not find a
    // missing drawing; HasGlyph() is needed below. An empty name gives a null icon.
    QVERIFY(!ZULGuiIcons::HasGlyph("I_NoSuchIcon"));
    QVERIFY(!ZULGuiIcons::Icon("I_NoSuchIcon").isNull());
    QVERIFY(ZULGuiIcons::Icon("").isNull());
    Fixture f;
    QStringList missing;
    ZULGuiListModel *model = f.Window->ListModel();
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->index(r, c).data(ZULGuiListModel::IconNameRole).toString();
        // An empty name means the cell shows no icon, so it is not counted as missing.
        if (!name.isEmpty() && !ZULGuiIcons::HasGlyph(name))
          missing << name;
      }
    for (QAction *action : f.Window->Toolbar()->actions())
      if (action->icon().isNull())
        missing << action->objectName();
    // The same icon may stand in many rows; each name is reported once, and all of them in one
    // message.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ZULGuiWindowTests)
#include "ZULGuiWindowTests.moc"
