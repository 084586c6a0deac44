// The selection at scale: an outside selection of every object, the record
// rebuilt from a full widget selection (also in ascending order), select all
// with the availability update, zooming out many child rows, and a refill
// that keeps the selection.

#include "ZULBasicViewController.h"
#include "ZULBenchScope.h"
#include "ZULPLMListFrameViewController.h"
#include "ZULPointerHashMap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

/// The bench save command with its selection and zoom members reachable,
/// built, initialized and filled over its own scope.
class SelectionBenchFrm : public ZULBenchFrame {
public:
  using ZULBenchFrame::ZULBenchFrame;
  using ZULPLMListFrm::FillMultiListCells;
  using ZULPLMListFrm::OnZoomOut;
  ZULRawCollint &Record() { return _SelectedRows; }
  ZULPLMListFrameViewController *Controller() const { return _ViewController; }
};

struct SelectionBenchPanel {
  explicit SelectionBenchPanel(int n)
      : Scope(n), Panel(new ZULDlgFrame(nullptr, ZULString("Panel"))),
        Frame(new SelectionBenchFrm(Panel, Scope)) {
    Frame->Build();
    Frame->Initialize();
    Frame->FillFrame();
  }
  ~SelectionBenchPanel() { Panel->Release(); }
  SelectionBenchPanel(const SelectionBenchPanel &) = delete;
  SelectionBenchPanel &operator=(const SelectionBenchPanel &) = delete;
  ZULListPtrZULBaseUnknown EveryComponent() const {
    ZULListPtrZULBaseUnknown components;
    for (ZULBenchObject *o : Scope.Objects)
      components.Append(o->GetComponent());
    return components;
  }
  ZULBenchScope Scope;
  ZULDlgFrame *Panel;
  SelectionBenchFrm *Frame;
};

int scale(const benchmark::State &state) { return static_cast<int>(state.range(0)); }

void BM_MakeRowSelected(benchmark::State &state) {
  SelectionBenchPanel panel(scale(state));
  const ZULListPtrZULBaseUnknown components = panel.EveryComponent();
  for (auto _ : state)
    panel.Frame->MakeRowSelected(components);
  state.SetComplexityN(state.range(0));
}

void updateSelectRowsList(benchmark::State &state, bool ascending) {
  SelectionBenchPanel panel(scale(state));
  panel.Frame->MakeRowSelected(panel.EveryComponent());
  if (ascending)
    setenv("PLM_LogInfo", "1", 1);
  for (auto _ : state)
    panel.Frame->UpdateSelectRowsList();
  unsetenv("PLM_LogInfo");
  state.SetComplexityN(state.range(0));
}
void BM_UpdateSelectRowsList(benchmark::State &state) { updateSelectRowsList(state, false); }
void BM_UpdateSelectRowsListAscending(benchmark::State &state) {
  updateSelectRowsList(state, true);
}

void BM_SelectAllAndAvailability(benchmark::State &state) {
  SelectionBenchPanel panel(scale(state));
  for (auto _ : state) {
    panel.Frame->SelectAllb();
    panel.Frame->UpdateCommandAndContextualMenuAvailability(0);
  }
  state.SetComplexityN(state.range(0));
}

// Select all as the user's command makes it: the widget's selection, the
// record rebuilt from it and the toolbar's availability.
void BM_SelectAll(benchmark::State &state) {
  SelectionBenchPanel panel(scale(state));
  for (auto _ : state)
    panel.Frame->SelectAllb();
  state.SetComplexityN(state.range(0));
}

// What select all cannot avoid, on the same rows: the widget's own clear
// and add of every row, and the calls on the save-scope objects that the
// availability's rules make. What the module adds is the difference.
void BM_SelectAllFloor(benchmark::State &state) {
  SelectionBenchPanel panel(scale(state));
  ZULPLMListFrameViewController *controller = panel.Frame->Controller();
  const ZULListValZULBaseUnknown_var &rows = *panel.Frame->Model()->RowsInPlace();
  panel.Frame->SelectAllb();
  for (auto _ : state) {
    controller->ClearSelection();
    controller->AddItemsToSelection(rows, 0);
    benchmark::DoNotOptimize(panel.Frame->HostCallsOfAvailability());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ZoomOutManyChildRows(benchmark::State &state) {
  // Every row selected, none zoomed, no aggregating row anywhere: each row
  // asks for the nearest aggregating row above it, and there is none, the
  // longest walk a row-by-row search would make.
  SelectionBenchPanel panel(scale(state));
  for (auto _ : state) {
    state.PauseTiming();
    panel.Frame->Record().RemoveAll();
    for (int r = 1; r <= scale(state); ++r)
      panel.Frame->Record().Append(r);
    state.ResumeTiming();
    panel.Frame->OnZoomOut(nullptr, nullptr, nullptr);
  }
  state.SetComplexityN(state.range(0));
}

void BM_RefillKeepingTheSelection(benchmark::State &state) {
  SelectionBenchPanel panel(scale(state));
  panel.Frame->MakeRowSelected(panel.EveryComponent());
  const int refill = 0;
  for (auto _ : state)
    panel.Frame->FillMultiListCells(refill);
  state.SetComplexityN(state.range(0));
}

void BM_AddToSelection(benchmark::State &state) {
  // The toolkit's own add, every row in turn.
  SelectionBenchPanel panel(scale(state));
  ZULListValZULBaseUnknown_var items;
  panel.Frame->Model()->GetItems(ZULBaseUnknown_var(), 0, scale(state), items);
  ZULBasicViewController controller(nullptr);
  for (auto _ : state) {
    controller.ClearSelection();
    for (const ZULBaseUnknown_var &item : items.Items())
      controller.AddToSelection(item.get(), 0);
  }
  state.SetComplexityN(state.range(0));
}

void BM_HashTablePackedPointers(benchmark::State &state) {
  // The table's worst layout: pointers as close as the allocator packs
  // them, inserted and then all looked up.
  const size_t n = static_cast<size_t>(scale(state));
  std::vector<unsigned char> block(n * 16);
  for (auto _ : state) {
    ZULPointerHashMap set;
    for (size_t k = 0; k < n; ++k)
      set.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(&block[k * 16]), 0);
    size_t found = 0;
    for (size_t k = 0; k < n; ++k)
      found += set.Contains(reinterpret_cast<ZULPointerHashMap::Key>(&block[k * 16]));
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(state.range(0));
}

} // namespace

#define ZUL_SCALES                                                                                 \
  ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK(BM_MakeRowSelected) ZUL_SCALES;
BENCHMARK(BM_UpdateSelectRowsList) ZUL_SCALES;
BENCHMARK(BM_UpdateSelectRowsListAscending) ZUL_SCALES;
BENCHMARK(BM_SelectAllAndAvailability) ZUL_SCALES;
BENCHMARK(BM_SelectAll) ZUL_SCALES;
BENCHMARK(BM_SelectAllFloor) ZUL_SCALES;
BENCHMARK(BM_ZoomOutManyChildRows) ZUL_SCALES;
BENCHMARK(BM_RefillKeepingTheSelection) ZUL_SCALES;
BENCHMARK(BM_AddToSelection) ZUL_SCALES;
BENCHMARK(BM_HashTablePackedPointers) ZUL_SCALES;
