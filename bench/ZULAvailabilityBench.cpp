// The command availability of a selection of every row, on save scopes of
// 100,000 and 1,000,000 objects: one pass over the selection, each entry
// answered from its row, then the toolbar and the menu told.

#include "ZULBenchScope.h"
#include "ZULPLMListFrameCommandFlags.h"

#include <benchmark/benchmark.h>

namespace {

/// The bench frame with its row bookkeeping made, every row selected and
/// the toolbar built.
class AvailabilityBenchFrame : public ZULBenchFrame {
public:
  using ZULBenchFrame::ZULBenchFrame;
  void SelectEveryRowWithToolbar() {
    SelectEveryRow();
    ZULDlgFrame *toolbar = nullptr;
    // Every command of the toolbar, as the reference host offers them.
    const int flags = ZULPLMCommandListMode | ZULPLMCommandZoom | ZULPLMCommandExclusion |
                      ZULPLMCommandSaveAsNewEvolution | ZULPLMCommandPromote |
                      ZULPLMCommandVersion | ZULPLMCommandSaveAsNew | ZULPLMCommandLogInfo |
                      ZULPLMCommandFilter;
    CreateCommandButtonFrame(this, toolbar, flags, nullptr, 1);
  }
};

/// The same frame with the exclusion rules answered at once: what is left
/// is the availability's own pass, without the rules' walk of each object's
/// children (which the exclusion benchmark measures).
class OwnPassBenchFrame : public AvailabilityBenchFrame {
public:
  using AvailabilityBenchFrame::AvailabilityBenchFrame;
  int IsObjectExcludableOrRestorable(ZULIPLMListFrameObject *) override { return 1; }
};

template <class Frame> void updateCommandAvailability(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope scope(n);
  ZULDlgFrame *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame = new Frame(panel, scope);
  frame->Initialize();
  frame->SelectEveryRowWithToolbar();
  for (auto _ : state) {
    // The toolbar and the menu, as a selection change in the list and
    // a selection set from outside both ask.
    frame->UpdateCommandAndContextualMenuAvailability(0);
  }
  unsigned char availability[ZULPLMListFrm::AvailabilityCount];
  frame->ComputeCommandAvailability(availability);
  int set = 0;
  for (unsigned char entry : availability)
    set += entry;
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["entries set"] = set;
  delete frame;
  panel->Release();
}

void BM_UpdateCommandAvailability(benchmark::State &state) {
  updateCommandAvailability<AvailabilityBenchFrame>(state);
}
void BM_UpdateCommandAvailabilityOwnPass(benchmark::State &state) {
  updateCommandAvailability<OwnPassBenchFrame>(state);
}

void BM_UpdateCommandAvailabilityHostCallsFloor(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULBenchScope scope(n);
  ZULDlgFrame *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame = new AvailabilityBenchFrame(panel, scope);
  frame->Initialize();
  frame->SelectEveryRowWithToolbar();
  for (auto _ : state)
    benchmark::DoNotOptimize(frame->HostCallsOfAvailability());
  state.SetItemsProcessed(state.iterations() * n);
  delete frame;
  panel->Release();
}

} // namespace

BENCHMARK(BM_UpdateCommandAvailability)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("rows")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCommandAvailabilityOwnPass)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("rows")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCommandAvailabilityHostCallsFloor)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("rows")
    ->Unit(benchmark::kMillisecond);
