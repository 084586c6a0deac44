// Sorting the save-scope list through its model, against the floor of
// sorting the same labels alone with the same collating comparison.
//
// Rows: top-level objects, every fifth with three child rows under it.
// Names are random; lock labels repeat a lot (few owners, many unlocked
// rows), as they do in a real save scope.

#include "ZULFakeScopeObject.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
  ZULFakeScopeObject *Object;
  ZULUnicodeString LockLabel;
  ZULString LockIcon;
  unsigned char Child;
};

// A scope of `n` rows and the arguments of each row's AddObjectToSave.
struct BenchScope {
  explicit BenchScope(int n) {
    std::mt19937 random(20240611u + static_cast<unsigned>(n));
    const char *owners[] = {"anna", "bob", "carl", "dora", "emil", "fritz", "gina", "hugo"};
    auto randomName = [&random]() {
      static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      std::string name = "Prd-";
      for (int k = 0; k < 6; ++k)
        name += letters[random() % (sizeof(letters) - 1)];
      name += '-';
      name += std::to_string(random() % 100000);
      return name;
    };
    auto addRow = [&](ZULFakeScopeObject *o, unsigned char child) {
      Row row{o, ZULUnicodeString(), ZULPLMIconNoLock, child};
      const unsigned pick = random() % 10;
      if (pick == 0) {
        row.LockIcon = ZULPLMIconLockedByMe;
        row.LockLabel = ZULUnicodeString("me");
      } else if (pick <= 2) {
        row.LockIcon = ZULPLMIconLockedByOther;
        row.LockLabel = ZULUnicodeString(owners[random() % std::size(owners)]);
      }
      Rows.push_back(row);
    };
    Rows.reserve(static_cast<size_t>(n));
    for (int top = 0; static_cast<int>(Rows.size()) < n; ++top) {
      ZULFakeScopeObject *parent = Scope.Add(randomName().c_str());
      addRow(parent, 0);
      if (top % 5 != 0)
        continue;
      for (int c = 0; c < 3 && static_cast<int>(Rows.size()) < n; ++c) {
        ZULFakeScopeObject *child = Scope.Add(randomName().c_str(), ZULPLMProductInstance);
        ZULFakeScope::Adopt(parent, child);
        addRow(child, 1);
      }
    }
  }

  void Fill(ZULPLMListFrameViewModel &model) const {
    static const ZULUnicodeString empty;
    static const ZULString none;
    for (const Row &row : Rows)
      model.AddObjectToSave(row.Object, empty, ZULPLMIconWarning, none, row.LockLabel, row.LockIcon,
                            none, none, empty, empty, row.Child);
  }

  // The labels that the model shows for `column`, one per row.
  std::vector<ZULUnicodeString> Labels(const ZULString &column) const {
    std::vector<ZULUnicodeString> labels;
    labels.reserve(Rows.size());
    for (const Row &row : Rows)
      labels.push_back(column == ZULPLMColumnLock
                           ? row.LockLabel
                           : ZULUnicodeString(row.Child ? "   " : "") + *row.Object->GetName());
    return labels;
  }

  // The model keeps the table as a mutable pointer.
  mutable ZULFakeScope Scope;
  std::vector<Row> Rows;
};

// Building a million objects takes longer than sorting them: each size is
// built once for all benchmarks.
const BenchScope &ScopeOf(int n) {
  static std::map<int, std::unique_ptr<BenchScope>> scopes;
  auto &scope = scopes[n];
  if (!scope)
    scope = std::make_unique<BenchScope>(n);
  return *scope;
}

void SortThroughModel(benchmark::State &state, const ZULString &column) {
  const BenchScope &scope = ScopeOf(static_cast<int>(state.range(0)));
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &scope.Scope.Table);
  for (auto _ : state) {
    state.PauseTiming();
    model->RemoveAllNodes();
    scope.Fill(*model);
    state.ResumeTiming();
    model->Sort(column, 0);
  }
  benchmark::DoNotOptimize(model->GetItemCount(ZULBaseUnknown_var()));
  model->Release();
  state.SetComplexityN(state.range(0));
}

// The sorting service alone, on the rows of a filled model: what the model
// adds around it (reading its rows, rebuilding its lookups) is left out.
void SortRowsAlone(benchmark::State &state, const ZULString &column) {
  const BenchScope &scope = ScopeOf(static_cast<int>(state.range(0)));
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &scope.Scope.Table);
  scope.Fill(*model);
  ZULListValZULBaseUnknown_var rows;
  model->GetItems(ZULBaseUnknown_var(), 0, model->GetItemCount(ZULBaseUnknown_var()), rows);
  for (auto _ : state) {
    ZULListValZULBaseUnknown_var sorted;
    ZULIPLMListFrameObjectServices::SortList(2, rows, column, 0, ZULListPtrZULIPLMListFrameObject(),
                                             &scope.Scope.Table, sorted, model);
    benchmark::DoNotOptimize(sorted.Size());
    state.PauseTiming();
    sorted.RemoveAll();
    state.ResumeTiming();
  }
  model->Release();
  state.SetComplexityN(state.range(0));
}

void SortLabelsAlone(benchmark::State &state, const ZULString &column) {
  const BenchScope &scope = ScopeOf(static_cast<int>(state.range(0)));
  const std::vector<ZULUnicodeString> labels = scope.Labels(column);
  std::vector<ZULUnicodeString> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = labels;
    state.ResumeTiming();
    std::stable_sort(
        work.begin(), work.end(),
        [](const ZULUnicodeString &a, const ZULUnicodeString &b) { return a.SortCompare(b) < 0; });
    benchmark::DoNotOptimize(work.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ModelSortByName(benchmark::State &state) { SortThroughModel(state, ZULPLMColumnName); }
void BM_ModelSortByLock(benchmark::State &state) { SortThroughModel(state, ZULPLMColumnLock); }
void BM_SortListByName(benchmark::State &state) { SortRowsAlone(state, ZULPLMColumnName); }
void BM_SortListByLock(benchmark::State &state) { SortRowsAlone(state, ZULPLMColumnLock); }
void BM_FloorSortByName(benchmark::State &state) { SortLabelsAlone(state, ZULPLMColumnName); }
void BM_FloorSortByLock(benchmark::State &state) { SortLabelsAlone(state, ZULPLMColumnLock); }

} // namespace

BENCHMARK(BM_ModelSortByName)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortListByName)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FloorSortByName)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ModelSortByLock)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortListByLock)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FloorSortByLock)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
