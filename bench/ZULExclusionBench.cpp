// Gathering an exclusion request from a selection of every row, on save
// scopes of 100,000 and 1,000,000 objects: each entry is judged once, from
// its row, so the time per row stays flat as the scope grows.

#include "ZULBenchScope.h"

#include <benchmark/benchmark.h>

namespace {

/// The bench frame, gathering an exclusion request of its selection.
class ExclusionBenchFrame : public ZULBenchFrame {
public:
  using ZULBenchFrame::ZULBenchFrame;
  int Gather(int mode) {
    ZULListPtrZULIPLMListFrameObject request;
    RetrieveSelectedExcluded(request, mode);
    return request.Size();
  }
};

void BM_RetrieveSelectedExcluded(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  ZULBenchScope scope(n);
  ZULDlgFrame *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame = new ExclusionBenchFrame(panel, scope);
  frame->Initialize();
  frame->SelectEveryRow();
  int gathered = 0;
  for (auto _ : state) {
    gathered = frame->Gather(mode);
    benchmark::DoNotOptimize(gathered);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["gathered"] = gathered;
  delete frame;
  panel->Release();
}

} // namespace

BENCHMARK(BM_RetrieveSelectedExcluded)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "mode"})
    ->Unit(benchmark::kMillisecond);
