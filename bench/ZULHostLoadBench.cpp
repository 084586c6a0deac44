// Loading a big save scope into the reference host, beside its floor: the
// same file read in the same blocks and parsed by nlohmann::json's SAX
// parser into a handler that only counts the events, the least that any
// loader of the file does (it must read every byte and tell every token).
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
// The load also tells the heap the loaded scope holds per object
// (heap_bytes_per_object), the largest part of save-panel's memory.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULHostLoadBench

#include "ZULHostSaveScope.h"

#include "ZULCountingSax.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

const char *scopePath(benchmark::State &state) {
  const char *path = std::getenv("ZUL_BENCH_SCOPE");
  if (!path || !*path)
    state.SkipWithError("set ZUL_BENCH_SCOPE to a save-scope file");
  return path && *path ? path : nullptr;
}

/// The floor: the file read through a stream buffer, as the loader reads it
/// in blocks, and every token told to a handler that counts it.
void BM_SaxCountFloor(benchmark::State &state) {
  const char *path = scopePath(state);
  if (!path)
    return;
  std::size_t events = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    ZULCountingSax sax;
    if (!nlohmann::json::sax_parse(in, &sax)) {
      state.SkipWithError("the save-scope file is not JSON");
      return;
    }
    events = sax.Events;
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_SaxCountFloor)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

/// The bytes the allocator has handed out and not had back, its rounding
/// included.
double heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_HostLoadFile(benchmark::State &state) {
  const char *path = scopePath(state);
  if (!path)
    return;
  // Taken before the first load: the pools of objects keep their blocks for
  // the next scope, so a later load's own growth would tell less.
  static const double before = heapInUse();
  int objects = 0;
  double bytes = 0;
  for (auto _ : state) {
    std::string error;
    auto scope = ZULHostSaveScope::LoadFile(path, error);
    if (!scope) {
      state.SkipWithError(error.c_str());
      return;
    }
    objects = scope->Size();
    bytes = heapInUse() - before;
    // The scope's destruction is the session's end, not the load's.
    state.PauseTiming();
    scope.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  // What the loaded scope holds per object: its objects, components, texts,
  // links and indexes.
  state.counters["heap_bytes_per_object"] = objects > 0 ? bytes / objects : 0;
}
BENCHMARK(BM_HostLoadFile)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace
