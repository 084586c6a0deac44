// What select all adds to the reference host's session on a big scope: the
// command itself (the widget's selection, the record, the toolbar's
// availability through the save command's hooks), and the table printed
// with every row selected beside the same table with one. Then the clicks
// of the list through the host: a click and a control-click with every row
// selected, a shift-click of 20,000 rows. The scope is
// loaded and the panel filled once, outside what is measured.
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULHostSelectAllBench

#include "ZULBenchHostScope.h"
#include "ZULHostSaveCommand.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULListView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The scope of ZUL_BENCH_SCOPE and a panel over it, made once per process;
/// null, with the reason, when there is none.
struct HostSession {
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Panel;
  std::string Error;
};

HostSession &session() {
  static HostSession s = [] {
    HostSession made;
    made.Scope = ZULBenchLoadHostScope(made.Error);
    if (made.Scope)
      made.Panel = std::make_unique<ZULHostSavePanel>(*made.Scope, false);
    return made;
  }();
  return s;
}

void BM_HostSelectAll(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  for (auto _ : state)
    s.Panel->SelectAll();
  state.counters["rows"] = s.Scope->Size();
}

/// A click on the middle row with every row selected, through the list
/// view as the window sends it; every iteration starts from the whole
/// selection again.
void BM_HostClickEverythingSelected(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  ZULListView *view = s.Panel->Command().GetView();
  for (auto _ : state) {
    state.PauseTiming();
    s.Panel->SelectAll();
    state.ResumeTiming();
    view->SelectRow(view->GetRowCount() / 2);
  }
}

/// A control-click taking the middle row out of a whole selection, then
/// one putting it back: two gestures per iteration.
void BM_HostControlClickEverythingSelected(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  ZULListView *view = s.Panel->Command().GetView();
  s.Panel->SelectAll();
  for (auto _ : state) {
    view->SelectRow(view->GetRowCount() / 2, true);
    view->SelectRow(view->GetRowCount() / 2, true);
  }
  state.counters["gestures"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariant);
}

/// A shift-click over 20,000 rows from the first, after a click on it.
void BM_HostShiftClick20000(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  ZULListView *view = s.Panel->Command().GetView();
  for (auto _ : state) {
    state.PauseTiming();
    view->SelectRow(0);
    state.ResumeTiming();
    view->SelectRowRange(0, 19999);
  }
}

/// The panel made over the scope already loaded: the list built and its
/// first fill, the bound of a refill (ZULHostExclusionBench measures
/// exclude and restore beside it in one iteration).
void BM_HostFirstFill(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  for (auto _ : state) {
    auto panel = std::make_unique<ZULHostSavePanel>(*s.Scope, false);
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
}

/// The longest wait for one allocation of a few kilobytes right after the
/// host's refresh (every row selected), in milliseconds: the allocator
/// may sort out the blocks a refill handed back on the next request.
void BM_HostFirstAllocationAfterRefresh(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  s.Panel->SelectAll();
  double worst = 0;
  for (auto _ : state) {
    s.Panel->Command().Refresh();
    const auto start = std::chrono::steady_clock::now();
    auto *block = new std::vector<char>(4096);
    benchmark::DoNotOptimize(block->data());
    const auto end = std::chrono::steady_clock::now();
    delete block;
    worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
  }
  state.counters["worst_ms"] = worst;
}

/// The table printed to /dev/null, with every row selected (1) or only the
/// first (0).
void BM_HostShow(benchmark::State &state) {
  HostSession &s = session();
  if (!s.Panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  if (state.range(0))
    s.Panel->SelectAll();
  else
    s.Panel->Select({1});
  std::ofstream out("/dev/null");
  for (auto _ : state)
    s.Panel->Show(out);
}

} // namespace

BENCHMARK(BM_HostSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostFirstFill)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostFirstAllocationAfterRefresh)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostClickEverythingSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostControlClickEverythingSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostShiftClick20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostShow)->ArgName("selected")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
