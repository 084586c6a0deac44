// The floor of the end-to-end benchmark: reading a save-scope file and
// parsing it into a JSON document, the least any loader of the file does.
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULJsonParseFloor

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void BM_ReadAndParse(benchmark::State &state) {
  const char *path = std::getenv("ZUL_BENCH_SCOPE");
  if (!path || !*path) {
    state.SkipWithError("set ZUL_BENCH_SCOPE to a save-scope file");
    return;
  }
  size_t objects = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      state.SkipWithError("the save-scope file cannot be read");
      return;
    }
    in.seekg(0, std::ios::end);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const nlohmann::json document = nlohmann::json::parse(text);
    objects = document.at("objects").size();
    benchmark::DoNotOptimize(objects);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ReadAndParse)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
