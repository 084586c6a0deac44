// Fill, sort and row lookups at 100,000 and 1,000,000 objects, every text
// of every column filled.
//
// Fill: a save command's first FillFrame, its AddRow passing all texts and
// icons to the model.
// Sort: every column, first click (ascending, from the fill's order) and
// second click (descending, from the first click's order), through the
// model's list interface as a header click reaches it. In the same
// iteration, on the same rows in the same order, the floor (ZULSortFloor.h:
// one pass reading each top-level row's label in place, then a radix sort
// of 8-byte keys, or a counting sort for a column of few distinct labels).
// Counters: floor_ms; floor_rows, the rows the floor placed; x_floor, the
// model's time over the floor's;
// floor_counts, 1 where the floor counts. The same again with child rows
// (Sort/<column>/<click>/children): every assembly zoomed into, its three
// children kept under it by the sort; the floor then also places each child
// row after its parent, from the parent's list of children.
// Lookups: a row by object (beside its floor: one probe of a standard hash
// map from components to items, and the reference taken on the item), by
// display row, an object's table index, and one probe of a hash map of the
// same size as the yardstick.

#include "PLMMngtListFrameObjectServices.h"
#include "ZULBenchScope.h"
#include "ZULIListViewModel.h"
#include "ZULSortFloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>

namespace {

ZULBenchScope &ScopeOf(int n) { return ZULBenchScopeOf(n); }

int IterationsFor(int n) { return n >= 1000000 ? 2 : 5; }

void BM_Fill(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope &scope = ScopeOf(n);
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto panel = std::make_unique<ZULBenchPanel>(scope);
    state.ResumeTiming();
    benchmark::DoNotOptimize(panel->Frame->FillFrame());
    state.PauseTiming();
    rows = panel->Frame->Model()->GetItemCount(ZULBaseUnknown_var());
    panel.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["ns_per_row"] =
      benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fill)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void SortByColumn(benchmark::State &state, int columnIndex, int order, bool childRows) {
  const int n = static_cast<int>(state.range(0));
  const ZULString &column = ZULPLMColumnId(columnIndex);
  ZULBenchScope &scope = ScopeOf(n);
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &scope.Table);
  void *out = nullptr;
  model->QueryInterface(ZULIListViewModel::IID(), &out);
  auto *list = static_cast<ZULIListViewModel *>(out);
  if (!list) {
    state.SkipWithError("no ZULIListViewModel on the model");
    model->Release();
    return;
  }

  using Clock = std::chrono::steady_clock;
  double modelSeconds = 0, floorSeconds = 0;
  int counts = -1;
  size_t rows = 0;
  // Made with the model, as the model's room for its sorts is.
  ZULSortFloor::Room floorRoom;
  for (auto _ : state) {
    state.PauseTiming();
    model->RemoveAllNodes();
    if (childRows)
      scope.FillWithChildRows(*model);
    else
      scope.Fill(*model);
    if (counts < 0)
      counts = ZULSortFloor::Counts(*model, &scope.Table, column) ? 1 : 0;
    if (order == 1) {
      // The first click, untimed, for the floor as for the model.
      ZULSortFloor(*model, &scope.Table, column, floorRoom).Sort(counts == 1, 0);
      list->Sort(column, 0);
    }
    // The floor on the rows as the sort finds them: its input order.
    const auto floorStart = Clock::now();
    ZULSortFloor floor(*model, &scope.Table, column, floorRoom);
    const std::vector<uint32_t> sorted = floor.Sort(counts == 1, order);
    benchmark::DoNotOptimize(sorted.data());
    rows = sorted.size();
    floorSeconds += std::chrono::duration<double>(Clock::now() - floorStart).count();
    state.ResumeTiming();

    const auto start = Clock::now();
    list->Sort(column, order);
    modelSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["floor_rows"] = static_cast<double>(rows);
  state.counters["floor_counts"] = counts;
  state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
  state.counters["x_floor"] = floorSeconds > 0 ? modelSeconds / floorSeconds : 0;
  list->Release();
  model->Release();
}

// One benchmark per column, click and size: Sort/<column>/<click>/<rows>;
// then the same with every assembly zoomed into, three of every five rows
// child rows kept under their parent: Sort/<column>/<click>/children/<rows>.
const bool SortsRegistered = [] {
  for (bool childRows : {false, true})
    for (int x = 0; x < ZULPLMColumnCount; ++x)
      for (int order = 0; order <= 1; ++order)
        for (int n : {100000, 1000000}) {
          const std::string name = "BM_Sort/" + ZULPLMColumnId(x).Str() +
                                   (order == 0 ? "/first" : "/second") +
                                   (childRows ? "/children" : "");
          benchmark::RegisterBenchmark(name.c_str(),
                                       [x, order, childRows](benchmark::State &s) {
                                         SortByColumn(s, x, order, childRows);
                                       })
              ->Arg(n)
              ->Iterations(IterationsFor(n))
              ->Unit(benchmark::kMillisecond);
        }
  return true;
}();

// Random positions, drawn once, so that the loops time the lookups alone.
const std::vector<int> &PicksOf(int n) {
  static std::map<int, std::vector<int>> picks;
  std::vector<int> &p = picks[n];
  if (p.empty()) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, n - 1);
    p.resize(1 << 16);
    for (int &k : p)
      k = pick(random);
  }
  return p;
}

/// A panel filled over the scope of `n`, kept for all lookups.
ZULBenchPanel &FilledPanelOf(int n) {
  static std::map<int, std::unique_ptr<ZULBenchPanel>> panels;
  auto &panel = panels[n];
  if (!panel) {
    panel = std::make_unique<ZULBenchPanel>(ScopeOf(n));
    panel->Frame->FillFrame();
  }
  return *panel;
}

void BM_RowByObject(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope &scope = ScopeOf(n);
  ZULPLMListFrameViewModel *model = FilledPanelOf(n).Frame->Model();
  const std::vector<int> &picks = PicksOf(n);
  size_t k = 0;
  for (auto _ : state) {
    ZULBaseUnknown_var node = model->RetrieveSaveNodeHandler(scope.Objects[picks[k++ & 0xffff]]);
    benchmark::DoNotOptimize(node.get());
  }
}

void BM_RowByDisplayRow(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULPLMListFrameViewModel *model = FilledPanelOf(n).Frame->Model();
  const std::vector<int> &picks = PicksOf(n);
  size_t k = 0;
  ZULListValZULBaseUnknown_var items;
  for (auto _ : state) {
    model->GetItems(ZULBaseUnknown_var(), picks[k++ & 0xffff], 1, items);
    benchmark::DoNotOptimize(items.Items().data());
    items.RemoveAll();
  }
}

void BM_TableIndexOfComponent(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope &scope = ScopeOf(n);
  const std::vector<int> &picks = PicksOf(n);
  size_t k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(PLMMngtListFrameObjectServices::RetrieveIndexObjectInHashTable(
        scope.Objects[picks[k++ & 0xffff]]->GetComponent(), &scope.Table));
}

// The yardstick: one probe of a standard hash map keyed by the components.
void BM_HashProbeFloor(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope &scope = ScopeOf(n);
  std::unordered_map<const ZULBaseUnknown *, int> map;
  map.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    map.emplace(scope.Objects[static_cast<size_t>(i)]->GetComponent(), i + 1);
  const std::vector<int> &picks = PicksOf(n);
  size_t k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(map.find(scope.Objects[picks[k++ & 0xffff]]->GetComponent()));
}

// What a row lookup by object cannot avoid: the object's component, one
// probe of a standard hash map from the components to the rows' items, and
// the reference on the item it hands back.
void BM_RowByObjectFloor(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope &scope = ScopeOf(n);
  ZULPLMListFrameViewModel *model = FilledPanelOf(n).Frame->Model();
  std::unordered_map<const ZULBaseUnknown *, ZULBaseUnknown *> items;
  items.reserve(static_cast<size_t>(n));
  for (ZULBenchObject *o : scope.Objects)
    items.emplace(o->GetComponent(), model->RetrieveSaveNodeHandler(o).get());
  const std::vector<int> &picks = PicksOf(n);
  size_t k = 0;
  for (auto _ : state) {
    const auto found = items.find(scope.Objects[picks[k++ & 0xffff]]->GetComponent());
    ZULBaseUnknown_var node(found == items.end() ? nullptr : found->second);
    benchmark::DoNotOptimize(node.get());
  }
}

BENCHMARK(BM_RowByObject)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RowByObjectFloor)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RowByDisplayRow)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_TableIndexOfComponent)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_HashProbeFloor)->Arg(100000)->Arg(1000000);

} // namespace
