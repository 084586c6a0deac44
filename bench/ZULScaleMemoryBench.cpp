// What the module allocates: its heap bytes per row after a fill of
// 1,000,000 objects (and after a sort), and the allocations of one interface
// query and of one cell read.
//
// The program replaces the global operator new and delete to count every
// allocation and the bytes live (as the allocator hands them out, rounding
// included). The host's objects and their texts are allocated before the
// fill and left out; what the fill allocates is the module's.
//
// Counters: bytes_per_row, allocs_per_row; allocs_per_op for the queries
// and reads.

#include "ZULBenchScope.h"
#include "ZULIListViewModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <map>
#include <new>

namespace {

// Plain counters: the benchmarks run on one thread.
size_t Allocations = 0;
size_t LiveBytes = 0;
size_t PeakBytes = 0;

void *Allocate(size_t size, size_t alignment) {
  if (size == 0)
    size = 1;
  void *p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p)
    return nullptr;
  ++Allocations;
  LiveBytes += malloc_usable_size(p);
  if (LiveBytes > PeakBytes)
    PeakBytes = LiveBytes;
  return p;
}

void Free(void *p) {
  if (!p)
    return;
  LiveBytes -= malloc_usable_size(p);
  std::free(p);
}

void *AllocateOrThrow(size_t size, size_t alignment) {
  if (void *p = Allocate(size, alignment))
    return p;
  throw std::bad_alloc();
}

} // namespace

void *operator new(size_t size) { return AllocateOrThrow(size, 0); }
void *operator new[](size_t size) { return AllocateOrThrow(size, 0); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return Allocate(size, 0); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return Allocate(size, 0); }
void *operator new(size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<size_t>(a));
}
void *operator new[](size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<size_t>(a));
}
void *operator new(size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
  return Allocate(size, static_cast<size_t>(a));
}
void *operator new[](size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
  return Allocate(size, static_cast<size_t>(a));
}
void operator delete(void *p) noexcept { Free(p); }
void operator delete[](void *p) noexcept { Free(p); }
void operator delete(void *p, size_t) noexcept { Free(p); }
void operator delete[](void *p, size_t) noexcept { Free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Free(p); }
void operator delete(void *p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { Free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { Free(p); }
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept { Free(p); }

namespace {

ZULBenchScope &ScopeOf(int n) { return ZULBenchScopeOf(n); }

// The heap of a fill, then of a sort by Name and by Lock on the filled
// list. host_bytes_per_row is the scope itself, for scale.
void BM_FillMemory(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const size_t beforeScope = LiveBytes;
  ZULBenchScope &scope = ScopeOf(n);
  const double hostBytes = static_cast<double>(LiveBytes - beforeScope);
  double fillBytes = 0, fillAllocs = 0, afterSortBytes = 0, sortPeakBytes = 0, rows = 0;
  for (auto _ : state) {
    auto panel = std::make_unique<ZULBenchPanel>(scope);
    const size_t before = LiveBytes, allocationsBefore = Allocations;
    panel->Frame->FillFrame();
    fillBytes = static_cast<double>(LiveBytes - before);
    fillAllocs = static_cast<double>(Allocations - allocationsBefore);
    rows = panel->Frame->Model()->GetItemCount(ZULBaseUnknown_var());
    for (const ZULString *column : {&ZULPLMColumnName, &ZULPLMColumnLock}) {
      const size_t beforeSort = LiveBytes;
      PeakBytes = LiveBytes;
      panel->Frame->Model()->Sort(*column, 0);
      sortPeakBytes = std::max(sortPeakBytes, static_cast<double>(PeakBytes - beforeSort));
    }
    afterSortBytes = static_cast<double>(LiveBytes - before);
    panel.reset();
  }
  state.counters["rows"] = rows;
  state.counters["bytes_per_row"] = fillBytes / rows;
  state.counters["allocs_per_row"] = fillAllocs / rows;
  state.counters["after_sort_bytes_per_row"] = afterSortBytes / rows;
  state.counters["sort_transient_bytes_per_row"] = sortPeakBytes / rows;
  state.counters["host_bytes_per_row"] = hostBytes / n;
}
BENCHMARK(BM_FillMemory)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

struct FilledModel {
  explicit FilledModel(int n)
      : Model(new ZULPLMListFrameViewModel("ZULPLMListFrm", &ScopeOf(n).Table)) {
    ScopeOf(n).Fill(*Model);
    Model->GetItems(ZULBaseUnknown_var(), 0, Model->GetItemCount(ZULBaseUnknown_var()), Items);
  }
  ~FilledModel() { Model->Release(); }
  ZULPLMListFrameViewModel *Model;
  ZULListValZULBaseUnknown_var Items;
};

FilledModel &Filled() {
  static FilledModel model(100000);
  return model;
}

void BM_QueryInterface(benchmark::State &state) {
  ZULPLMListFrameViewModel *model = Filled().Model;
  const size_t before = Allocations;
  for (auto _ : state) {
    void *out = nullptr;
    model->QueryInterface(ZULIListViewModel::IID(), &out);
    benchmark::DoNotOptimize(out);
    if (out)
      static_cast<ZULBaseUnknown *>(out)->Release();
  }
  state.counters["allocs_per_op"] =
      static_cast<double>(Allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueryInterface);

// A view reads cells through the model's list interface, or (a reader of
// many cells, as the list view's ReadItemLabel) writes each label into one
// text it keeps; rows are taken in a fixed pseudo-random order.
enum class Read { Label, Icon, WrittenLabel };
void ReadCells(benchmark::State &state, const ZULString &column, Read read) {
  FilledModel &filled = Filled();
  void *out = nullptr;
  filled.Model->QueryInterface(ZULIListViewModel::IID(), &out);
  auto *list = static_cast<ZULIListViewModel *>(out);
  const std::vector<ZULBaseUnknown_var> &items = filled.Items.Items();
  size_t k = 0, bytes = 0;
  ZULUnicodeString kept;
  const size_t before = Allocations;
  for (auto _ : state) {
    k = (k * 2654435761u + 1) % items.size();
    if (read == Read::WrittenLabel) {
      filled.Model->WriteLabel(items[k], column, kept);
      bytes += kept.Str().size();
      benchmark::DoNotOptimize(kept.Str().data());
      continue;
    }
    const ZULUnicodeString text = read == Read::Icon ? list->GetIcon(items[k], column)
                                                     : list->GetLabel(items[k], column);
    bytes += text.Str().size();
    benchmark::DoNotOptimize(text.Str().data());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_op"] = static_cast<double>(Allocations - before) / iterations;
  state.counters["chars"] = static_cast<double>(bytes) / iterations;
  list->Release();
}

const bool CellsRegistered = [] {
  for (int x = 0; x < ZULPLMColumnCount; ++x) {
    const ZULString &column = ZULPLMColumnId(x);
    benchmark::RegisterBenchmark(("BM_GetLabel/" + column.Str()).c_str(),
                                 [&column](benchmark::State &s) { ReadCells(s, column, Read::Label); });
    benchmark::RegisterBenchmark(("BM_GetIcon/" + column.Str()).c_str(),
                                 [&column](benchmark::State &s) { ReadCells(s, column, Read::Icon); });
    benchmark::RegisterBenchmark(
        ("BM_WriteLabel/" + column.Str()).c_str(),
        [&column](benchmark::State &s) { ReadCells(s, column, Read::WrittenLabel); });
  }
  return true;
}();

} // namespace
