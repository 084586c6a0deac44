// Printing the reference host's table of a big scope after a sort by Name,
// beside its floor: the same table printed in fill order, where every row's
// node, object and texts lie in the order they are read. What the sort adds
// is the cost of reading them in another order. The scope is loaded and the
// panels filled once, outside what is measured.
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULHostPrintBench

#include "ZULBenchHostScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

/// The scope of ZUL_BENCH_SCOPE with two panels over it, one sorted by Name;
/// made once per process, null with the reason when there is none.
struct PrintSession {
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> InFillOrder, SortedByName;
  std::string Error;
};

PrintSession &session() {
  static PrintSession s = [] {
    PrintSession made;
    made.Scope = ZULBenchLoadHostScope(made.Error);
    if (!made.Scope)
      return made;
    made.InFillOrder = std::make_unique<ZULHostSavePanel>(*made.Scope, false);
    made.SortedByName = std::make_unique<ZULHostSavePanel>(*made.Scope, false);
    made.Error = made.SortedByName->Sort("Name", 0);
    if (!made.Error.empty())
      made.SortedByName.reset();
    return made;
  }();
  return s;
}

void print(benchmark::State &state, ZULHostSavePanel *panel) {
  PrintSession &s = session();
  if (!panel) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  std::ofstream out("/dev/null");
  for (auto _ : state)
    panel->Show(out);
  state.counters["rows"] = s.Scope->Size();
}

/// The floor.
void BM_HostPrintInFillOrder(benchmark::State &state) { print(state, session().InFillOrder.get()); }
void BM_HostPrintSortedByName(benchmark::State &state) {
  print(state, session().SortedByName.get());
}

} // namespace

// Alternated, so that a slow spell of a shared machine falls on both.
BENCHMARK(BM_HostPrintInFillOrder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostPrintSortedByName)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostPrintInFillOrder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostPrintSortedByName)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostPrintInFillOrder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostPrintSortedByName)->Unit(benchmark::kMillisecond)->Iterations(1);
