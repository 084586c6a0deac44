// The floor of the end-to-end benchmark: reading a save-scope file through a
// stream buffer and parsing it with nlohmann::json's SAX parser into a
// handler that only counts the events, the least any loader of the file does
// (every byte read, every token told). bench/save-panel-bench.sh runs it on
// the file that save-panel loads, as a process of its own, for its wall time
// and its peak memory.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULJsonParseFloor

#include "ZULCountingSax.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void BM_ReadAndCountEvents(benchmark::State &state) {
  const char *path = std::getenv("ZUL_BENCH_SCOPE");
  if (!path || !*path) {
    state.SkipWithError("set ZUL_BENCH_SCOPE to a save-scope file");
    return;
  }
  std::size_t events = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    ZULCountingSax sax;
    if (!in || !nlohmann::json::sax_parse(in, &sax)) {
      state.SkipWithError("the save-scope file cannot be read as JSON");
      return;
    }
    events = sax.Events;
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReadAndCountEvents)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
