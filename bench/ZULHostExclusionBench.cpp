// Excluding every selected object of a big scope through the reference host
// and restoring it, beside their floor: the first fill of the same scope,
// which every exclusion and restoration repeats (the list is refilled from
// the objects' new states). What each adds beyond it is the rules, the
// request and the host's bookkeeping of what each root carried.
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
//
// Read the medians: a shared machine moves single runs by tens of percent,
// and the ratio of one repetition compares the fills of its iterations
// with the gestures that ran right after each of them, so that a slow
// spell falls on both. One whole round
// runs before the first repetition and is not counted: the first fill of a
// process faults in the rows' memory, which every later fill and refill
// reuses, and would flatter the ratio of the first repetition.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULHostExclusionBench

#include "ZULBenchHostScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct ExclusionSession {
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::string Error;
};

/// Fill, select everything, exclude it and restore it.
void round(ZULHostSaveScope &scope) {
  auto panel = std::make_unique<ZULHostSavePanel>(scope, false);
  panel->SelectAll();
  panel->Command().ExcludeSelection();
  panel->Command().RestoreSelection();
}

ExclusionSession &session() {
  static ExclusionSession s = [] {
    ExclusionSession made;
    made.Scope = ZULBenchLoadHostScope(made.Error);
    if (made.Scope)
      round(*made.Scope);
    return made;
  }();
  return s;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/// Per iteration: a panel made and filled (the floor, timed alone), every
/// row selected, everything excluded, then restored, each timed apart.
void BM_HostExcludeAllAndRestore(benchmark::State &state) {
  ExclusionSession &s = session();
  if (!s.Scope) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  double fill = 0, exclude = 0, restore = 0;
  std::size_t excluded = 0, restored = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto panel = std::make_unique<ZULHostSavePanel>(*s.Scope, false);
    fill += seconds(start);
    panel->SelectAll();
    start = std::chrono::steady_clock::now();
    excluded = panel->Command().ExcludeSelection().Roots.size();
    exclude += seconds(start);
    start = std::chrono::steady_clock::now();
    restored = panel->Command().RestoreSelection().Roots.size();
    restore += seconds(start);
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fill_ms"] = 1e3 * fill / n;
  state.counters["exclude_ms"] = 1e3 * exclude / n;
  state.counters["restore_ms"] = 1e3 * restore / n;
  state.counters["exclude_x_fill"] = exclude / fill;
  state.counters["restore_x_fill"] = restore / fill;
  state.counters["roots"] = static_cast<double>(excluded);
  state.counters["restored"] = static_cast<double>(restored);
}
BENCHMARK(BM_HostExcludeAllAndRestore)
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);

} // namespace
