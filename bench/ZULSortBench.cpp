// Sorting the save-scope list through its model, against the floor of
// sorting the same labels alone with the same collating comparison.
//
// Rows: top-level objects, every fifth with three child rows under it.
// Names are random; lock labels repeat a lot (few owners, many unlocked
// rows), as they do in a real save scope. Every column has a text, so that
// a sort can be measured by any of them.
//
// The floors (BM_FloorSort*) do only what no sort of those rows can avoid
// (ZULSortFloor.h): one pass reading each top-level row's label in place,
// then a radix sort of 8-byte keys, or a counting sort where the column has
// few distinct labels (floor_counts 1), then each child row placed after
// its parent, from the parent's list of children. "Again" sorts rows that an earlier sort by another
// column left in scattered memory order: the second click.

#include "ZULFakeScopeObject.h"
#include "ZULIPLMListFrameObjectServices.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULSortFloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
  ZULFakeScopeObject *Object = nullptr;
  ZULUnicodeString LockLabel;
  ZULString LockIcon;
  unsigned char Child = 0;
  ZULUnicodeString Severity, CollabSpace, Comment;
  ZULString VersionIcon, MinorVersionIcon;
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
      Row row;
      row.Object = o;
      row.LockIcon = ZULPLMIconNoLock;
      row.Child = child;
      const unsigned version = random() % 50;
      o->Version = ZULUnicodeString(std::string(1, static_cast<char>('A' + version % 26)) + "." +
                                    std::to_string(version));
      o->MinorVersion = ZULUnicodeString(std::to_string(random() % 12));
      o->Maturity = ZULUnicodeString(random() % 3 ? "IN_WORK" : "RELEASED");
      o->Gel = ZULUnicodeString(random() % 2 ? "Gel" : "");
      o->TypeLabel = ZULUnicodeString(child ? "Physical Product Instance" : "Physical Product");
      o->CollabSpace = ZULUnicodeString(random() % 2 ? "Standard" : "Engineering");
      row.Severity = ZULUnicodeString(std::to_string(Rows.size() + 1));
      row.CollabSpace = *o->CollabSpace;
      row.Comment = ZULUnicodeString("Changed by " + std::string(owners[random() % 8]) + " on " +
                                     std::to_string(random() % 28 + 1) + "\nsecond line");
      row.VersionIcon = random() % 2 ? ZULPLMIconPLMEvolution : ZULString();
      row.MinorVersionIcon = random() % 4 ? ZULString() : ZULPLMIconEvolution;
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
    for (const Row &row : Rows)
      model.AddObjectToSave(row.Object, row.Severity, ZULPLMIconWarning, ZULPLMIconModifyObj,
                            row.LockLabel, row.LockIcon, row.VersionIcon, row.MinorVersionIcon,
                            row.CollabSpace, row.Comment, row.Child);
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

// `before`, when not empty, is sorted by first, untimed: the timed sort then
// reads rows in the order that sort left them.
void SortThroughModel(benchmark::State &state, const ZULString &column,
                      const ZULString &before = ZULString(), int order = 0) {
  const BenchScope &scope = ScopeOf(static_cast<int>(state.range(0)));
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &scope.Scope.Table);
  for (auto _ : state) {
    state.PauseTiming();
    model->RemoveAllNodes();
    scope.Fill(*model);
    if (!before.empty())
      model->Sort(before, 1);
    state.ResumeTiming();
    model->Sort(column, order);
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
  auto *model = new ZULPLMListFrameViewModel("ZULPLMListFrm", &scope.Scope.Table);
  scope.Fill(*model);
  const bool counts = ZULSortFloor::Counts(*model, &scope.Scope.Table, column);
  ZULSortFloor::Room room;
  for (auto _ : state) {
    ZULSortFloor floor(*model, &scope.Scope.Table, column, room);
    std::vector<uint32_t> sorted = floor.Sort(counts, 0);
    benchmark::DoNotOptimize(sorted.data());
  }
  state.counters["floor_counts"] = counts ? 1 : 0;
  model->Release();
  state.SetComplexityN(state.range(0));
}

void BM_ModelSortByName(benchmark::State &state) { SortThroughModel(state, ZULPLMColumnName); }
void BM_ModelSortByLock(benchmark::State &state) { SortThroughModel(state, ZULPLMColumnLock); }
void BM_SortListByName(benchmark::State &state) { SortRowsAlone(state, ZULPLMColumnName); }
void BM_SortListByLock(benchmark::State &state) { SortRowsAlone(state, ZULPLMColumnLock); }
void BM_FloorSortByName(benchmark::State &state) { SortLabelsAlone(state, ZULPLMColumnName); }
void BM_FloorSortByLock(benchmark::State &state) { SortLabelsAlone(state, ZULPLMColumnLock); }

// Any column by its index (second argument), first click and second click.
const ZULString &ColumnOf(benchmark::State &state) {
  const ZULString &column = ZULPLMColumnId(static_cast<int>(state.range(1)));
  state.SetLabel(column.Str());
  return column;
}
void BM_ModelSort(benchmark::State &state) { SortThroughModel(state, ColumnOf(state)); }
void BM_ModelSortAgain(benchmark::State &state) {
  const ZULString &column = ColumnOf(state);
  SortThroughModel(state, column, column == ZULPLMColumnName ? ZULPLMColumnLock : ZULPLMColumnName,
                   1);
}
void BM_FloorSort(benchmark::State &state) { SortLabelsAlone(state, ColumnOf(state)); }

} // namespace

BENCHMARK(BM_ModelSort)
    ->ArgsProduct({{1000000}, benchmark::CreateDenseRange(0, ZULPLMColumnCount - 1, 1)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelSortAgain)
    ->ArgsProduct({{1000000}, benchmark::CreateDenseRange(0, ZULPLMColumnCount - 1, 1)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSort)
    ->ArgsProduct({{1000000}, benchmark::CreateDenseRange(0, ZULPLMColumnCount - 1, 1)})
    ->Unit(benchmark::kMillisecond);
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
