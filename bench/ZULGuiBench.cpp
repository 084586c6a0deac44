// The window on large save scopes, off screen: each gesture through the
// window (event, headless work, repaint of what is on screen) beside the
// same headless operation alone.

#include "ZULGuiListModel.h"
#include "ZULGuiListWidget.h"
#include "ZULGuiSavePanel.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostWindow.h"
#include "ZULListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

/// A flat scope of `count` modified product references.
std::string scopeJson(int count) {
  std::string json = "{\"objects\": [";
  for (int i = 1; i <= count; ++i) {
    // In 64 bits: i * 7919 passes the range of an int from 271,200 on.
    const std::string id = "P" + std::to_string((i * 7919LL) % count + 1) + "_" + std::to_string(i);
    json += (i > 1 ? ",\n" : "\n");
    json += "{\"id\": \"" + id + "\", \"type\": 0, \"name\": \"" + id +
            "\", \"modified\": true, \"version\": \"A\"}";
  }
  return json + "]}";
}

struct Loaded {
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;
};

/// One scope and panel per size and slot, made once: the load is not what
/// is measured. A slot of its own keeps a walk clear of what the gestures
/// before it left in the panel (a selection of every row).
Loaded &loaded(int count, int slot = 0) {
  // Never destroyed: a panel closing at exit would store its widths in a
  // preference repository that the platform's statics may have taken down.
  static auto *cache = new std::map<std::pair<int, int>, Loaded>;
  Loaded &entry = (*cache)[{count, slot}];
  if (!entry.Panel) {
    std::string error;
    entry.Scope = ZULHostSaveScope::LoadText(scopeJson(count), "bench scope", error);
    if (!entry.Scope) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    entry.Panel = std::make_unique<ZULHostSavePanel>(*entry.Scope, false);
  }
  return entry;
}

QApplication &app() {
  static QTemporaryDir settings;
  qputenv("ZUL_SETTINGS_DIR", settings.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "ZULGuiBench";
  static char *argv[] = {name, nullptr};
  // Never destroyed, as the scopes: Qt's own statics go first at exit.
  static auto *application = new QApplication(argc, argv);
  return *application;
}

void paint(ZULGuiSavePanel &window) { benchmark::DoNotOptimize(window.grab()); }

void BM_WindowFirstPaint(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
    window.show();
    paint(window);
  }
}

void BM_HeadlessRefill(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  for (auto _ : state)
    l.Panel->Refresh();
}

/// The host's refresh after a change of its scope (an exclusion, a
/// restore) with the window open over the panel: the refill, then what the
/// window does with it.
void BM_WindowRefresh(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  paint(window);
  for (auto _ : state) {
    l.Panel->Refresh();
    QApplication::processEvents();
    paint(window);
  }
}

void BM_WindowHeaderSort(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  QHeaderView *header = window.List()->header();
  const int name = window.ListModel()->ColumnOf(ZULString("Name"));
  const QPoint at(header->sectionViewportPosition(name) + header->sectionSize(name) / 2,
                  header->height() / 2);
  for (auto _ : state) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    paint(window);
  }
}

void BM_HeadlessHeaderSort(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  for (auto _ : state)
    l.Panel->Command().GetView()->ClickColumnHeader(ZULString("Name"));
}

void BM_WindowSelectAll(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  for (auto _ : state) {
    QTest::keyClick(window.List(), Qt::Key_A, Qt::ControlModifier);
    paint(window);
  }
}

void BM_HeadlessSelectAll(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  for (auto _ : state)
    l.Panel->SelectAll();
}

/// Ctrl+A on a list sorted by Name: the rows shown lie in another order
/// than the rows recorded. A slot of its own keeps the other gestures on
/// the list in fill order.
constexpr int SortedSlot = 2;

void BM_WindowSelectAllSortedByName(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)), SortedSlot);
  l.Panel->Sort("Name", 1);
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  for (auto _ : state) {
    QTest::keyClick(window.List(), Qt::Key_A, Qt::ControlModifier);
    paint(window);
  }
}

void BM_HeadlessSelectAllSortedByName(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)), SortedSlot);
  l.Panel->Sort("Name", 1);
  for (auto _ : state)
    l.Panel->SelectAll();
}

void BM_WindowScrollToLastRow(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  for (auto _ : state) {
    window.List()->scrollToTop();
    window.List()->scrollToBottom();
    paint(window);
  }
}

void BM_HeadlessScrollToLastRow(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULListView *view = l.Panel->Command().GetView();
  for (auto _ : state) {
    view->ShowCell(0, 0);
    view->ShowCell(0, view->GetRowCount() - 1);
  }
}

/// A click on the first row, the list scrolled to `row`: what a shift-click
/// there starts from.
void prepareShiftClick(ZULGuiSavePanel &window, int row) {
  ZULGuiListWidget *list = window.List();
  list->scrollToTop();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(window.ListModel()->index(0, 3)).center());
  list->scrollTo(window.ListModel()->index(row, 3));
}

constexpr int ShiftClickRows = 20000;

void BM_WindowShiftClick(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  const int last = ShiftClickRows - 1;
  for (auto _ : state) {
    state.PauseTiming();
    prepareShiftClick(window, last);
    const QPoint at = window.List()->visualRect(window.ListModel()->index(last, 3)).center();
    state.ResumeTiming();
    QTest::mouseClick(window.List()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    paint(window);
  }
  if (l.Panel->Command().GetSelectedRows().Size() != ShiftClickRows)
    state.SkipWithError("the shift-click did not select the range");
}

void BM_HeadlessShiftClick(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)));
  ZULListView *view = l.Panel->Command().GetView();
  for (auto _ : state) {
    state.PauseTiming();
    view->SelectRow(0);
    state.ResumeTiming();
    view->SelectRowRange(0, ShiftClickRows - 1);
  }
}

/// Page Down from the first row to the last, one key press a page, and the
/// picture at the end.
constexpr int WalkSlot = 1;

void BM_WindowPageDownToTheEnd(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)), WalkSlot);
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  ZULGuiListWidget *list = window.List();
  const int last = window.ListModel()->rowCount() - 1;
  long presses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTest::keyClick(list, Qt::Key_Home);
    state.ResumeTiming();
    while (list->CurrentRow() < last) {
      QTest::keyClick(list, Qt::Key_PageDown);
      ++presses;
    }
    paint(window);
  }
  state.counters["presses"] =
      benchmark::Counter(static_cast<double>(presses) / static_cast<double>(state.iterations()));
}

/// The same walk in the headless view: a click a page further each time, the
/// view scrolled to it, with the window's page.
void BM_HeadlessPageDownToTheEnd(benchmark::State &state) {
  app();
  Loaded &l = loaded(static_cast<int>(state.range(0)), WalkSlot);
  ZULGuiSavePanel window(ZULHostWindowParts(*l.Panel));
  window.show();
  ZULGuiListWidget *list = window.List();
  QTest::keyClick(list, Qt::Key_Home);
  QTest::keyClick(list, Qt::Key_PageDown);
  const int page = std::max(1, list->CurrentRow());
  window.Detach();
  ZULListView *view = l.Panel->Command().GetView();
  const int last = view->GetRowCount() - 1;
  for (auto _ : state) {
    for (int row = 0;; row = std::min(last, row + page)) {
      view->SelectRow(row);
      view->ShowCell(0, row);
      if (row == last)
        break;
    }
  }
}

} // namespace

#define ZUL_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_WindowFirstPaint) ZUL_SIZES;
BENCHMARK(BM_HeadlessRefill) ZUL_SIZES;
BENCHMARK(BM_WindowRefresh) ZUL_SIZES;
BENCHMARK(BM_WindowHeaderSort) ZUL_SIZES;
BENCHMARK(BM_HeadlessHeaderSort) ZUL_SIZES;
BENCHMARK(BM_WindowSelectAll) ZUL_SIZES;
BENCHMARK(BM_HeadlessSelectAll) ZUL_SIZES;
BENCHMARK(BM_WindowSelectAllSortedByName) ZUL_SIZES;
BENCHMARK(BM_HeadlessSelectAllSortedByName) ZUL_SIZES;
BENCHMARK(BM_WindowScrollToLastRow) ZUL_SIZES;
BENCHMARK(BM_HeadlessScrollToLastRow) ZUL_SIZES;
BENCHMARK(BM_WindowShiftClick)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessShiftClick)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowPageDownToTheEnd)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeadlessPageDownToTheEnd)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
