// The user's gestures on a big list, each beside what it cannot avoid: a
// click and a control-click with every row selected, a click after a
// select-all beside one on a fresh panel, a shift-click of
// 20,000 rows and of every row, select all, and the refills (refresh, filter
// OK, zoom out and in) beside the first fill of the same scope. Every
// selection gesture goes through the list view as the window sends it, so
// the frame hears one row selection and recomputes the availability.

#include "ZULBenchScope.h"
#include "ZULPLMListFrameView.h"
#include "ZULPLMListFrameViewController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class GestureBenchFrm : public ZULBenchFrame {
public:
  using ZULBenchFrame::ZULBenchFrame;
  using ZULPLMListFrm::FillMultiListCells;
  using ZULPLMListFrm::OnZoom;
  using ZULPLMListFrm::OnRefreshVisu;
  using ZULPLMListFrm::OnZoomOut;
  ZULRawCollint &Record() { return _SelectedRows; }
  ZULPLMListFrameViewController *Controller() const { return _ViewController; }
  ZULPLMListFrameView *View() const { return _View; }
  /// The user's selection event as the list sends it: what the frame does
  /// on a row selection, the availability of the toolbar included.
  void RowSelected() { OnRowSelected(nullptr, nullptr, nullptr, nullptr, 0); }
};

/// A filled frame over the scope of `n` objects (made once per size).
struct GesturePanel {
  explicit GesturePanel(int n)
      : Panel(new ZULDlgFrame(nullptr, ZULString("Panel"))),
        Frame(new GestureBenchFrm(Panel, ZULBenchScopeOf(n))) {
    Frame->Build();
    Frame->Initialize();
    Frame->FillFrame();
  }
  ~GesturePanel() { Panel->Release(); }
  GesturePanel(const GesturePanel &) = delete;
  GesturePanel &operator=(const GesturePanel &) = delete;
  int Rows() const { return Frame->View()->GetRowCount(); }
  ZULDlgFrame *Panel;
  GestureBenchFrm *Frame;
};

int scale(const benchmark::State &state) { return static_cast<int>(state.range(0)); }

// ---------------------------------------------------------------- fills

void BM_FirstFill(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
    auto *frame = new GestureBenchFrm(panel, ZULBenchScopeOf(scale(state)));
    frame->Build();
    frame->Initialize();
    state.ResumeTiming();
    frame->FillFrame();
    state.PauseTiming();
    panel->Release();
    state.ResumeTiming();
  }
}

/// The host's refresh after a change of the scope, every row selected: the
/// refill, then the record pushed back into the list.
void BM_RefreshEverythingSelected(benchmark::State &state) {
  GesturePanel p(scale(state));
  p.Frame->SelectAllb();
  for (auto _ : state) {
    p.Frame->RefreshVisu(0, 0);
    p.Frame->RestoreSelectedRows();
  }
}

/// The filter dialog's OK: a refill with the toolbar greyed.
void BM_FilterOK(benchmark::State &state) {
  GesturePanel p(scale(state));
  p.Frame->SelectAllb();
  for (auto _ : state)
    p.Frame->OnRefreshVisu(nullptr, nullptr, nullptr);
}

/// Zoom into every selected row, then out again: each a refill that
/// rewrites the record and pushes it back into the list.
void BM_ZoomInEverythingSelected(benchmark::State &state) {
  GesturePanel p(scale(state));
  for (auto _ : state) {
    state.PauseTiming();
    p.Frame->SelectAllb();
    state.ResumeTiming();
    p.Frame->OnZoom(nullptr, nullptr, nullptr);
    state.PauseTiming();
    p.Frame->SelectAllb();
    p.Frame->OnZoomOut(nullptr, nullptr, nullptr);
    state.ResumeTiming();
  }
}

void BM_ZoomOutEverythingSelected(benchmark::State &state) {
  GesturePanel p(scale(state));
  for (auto _ : state) {
    state.PauseTiming();
    p.Frame->SelectAllb();
    p.Frame->OnZoom(nullptr, nullptr, nullptr);
    p.Frame->SelectAllb();
    state.ResumeTiming();
    p.Frame->OnZoomOut(nullptr, nullptr, nullptr);
  }
}

/// The longest wait for one small allocation right after a refill, in
/// milliseconds: a refill that hands a million nodes back to the allocator
/// can leave it to sort them out on the next request.
void BM_FirstAllocationAfterRefill(benchmark::State &state) {
  GesturePanel p(scale(state));
  double worst = 0;
  for (auto _ : state) {
    p.Frame->RefreshVisu(0, 0);
    const auto start = std::chrono::steady_clock::now();
    auto *block = new std::vector<char>(4096);
    benchmark::DoNotOptimize(block->data());
    const auto end = std::chrono::steady_clock::now();
    delete block;
    worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
  }
  state.counters["worst_ms"] = worst;
}

// ---------------------------------------------------------------- clicks

/// A click on one row while every row is selected: the selection shrinks
/// to that row. Every iteration starts from the whole selection again.
void BM_ClickEverythingSelected(benchmark::State &state) {
  GesturePanel p(scale(state));
  const int row = p.Rows() / 2;
  for (auto _ : state) {
    state.PauseTiming();
    p.Frame->View()->SelectAllRows();
    state.ResumeTiming();
    p.Frame->View()->SelectRow(row);
  }
}

/// A click on a panel that has never had more than one row selected: the
/// bound of a click once a select-all has come and gone.
void BM_ClickFreshPanel(benchmark::State &state) {
  GesturePanel p(scale(state));
  const int rows = p.Rows();
  p.Frame->View()->SelectRow(0);
  int row = 0;
  for (auto _ : state) {
    row = (row + 1) % rows;
    p.Frame->View()->SelectRow(row);
  }
}

/// The same clicks after every row was selected once and a click shrank
/// the selection to one row: what the big selection left behind must not
/// cost anything on the clicks that follow.
void BM_ClickAfterSelectAll(benchmark::State &state) {
  GesturePanel p(scale(state));
  const int rows = p.Rows();
  p.Frame->View()->SelectAllRows();
  p.Frame->View()->SelectRow(0);
  int row = 0;
  for (auto _ : state) {
    row = (row + 1) % rows;
    p.Frame->View()->SelectRow(row);
  }
}

/// A control-click taking one row out of a whole selection, then one
/// putting it back: two gestures per iteration.
void BM_ControlClickEverythingSelected(benchmark::State &state) {
  GesturePanel p(scale(state));
  p.Frame->View()->SelectAllRows();
  const int row = p.Rows() / 2;
  for (auto _ : state) {
    p.Frame->View()->SelectRow(row, true);
    p.Frame->View()->SelectRow(row, true);
  }
  state.counters["gestures"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariant);
}

/// What a control-click cannot avoid, twice: the widget's own removal and
/// addition of the row, and the calls on the objects of the whole
/// selection that the availability makes after each.
void BM_ControlClickFloor(benchmark::State &state) {
  GesturePanel p(scale(state));
  p.Frame->View()->SelectAllRows();
  ZULPLMListFrameViewController *c = p.Frame->Controller();
  const ZULBaseUnknown_var item = p.Frame->View()->GetRowItem(p.Rows() / 2);
  p.Frame->SelectEveryRow();
  for (auto _ : state) {
    c->RemoveFromSelection(item);
    benchmark::DoNotOptimize(p.Frame->HostCallsOfAvailability());
    c->AddToSelection(item.get(), 0);
    benchmark::DoNotOptimize(p.Frame->HostCallsOfAvailability());
  }
}

/// A shift-click from the first row over `range` rows (0: every row),
/// after a click on the first.
void BM_ShiftClick(benchmark::State &state) {
  GesturePanel p(scale(state));
  const int last = state.range(1) > 0 ? static_cast<int>(state.range(1)) - 1 : p.Rows() - 1;
  for (auto _ : state) {
    state.PauseTiming();
    p.Frame->View()->SelectRow(0);
    state.ResumeTiming();
    p.Frame->View()->SelectRowRange(0, last);
  }
  state.counters["rows"] = last + 1;
}

/// What the shift-click cannot avoid on the same rows: the widget's clear
/// and its add of the range's rows, and the object calls of the
/// availability over them.
void BM_ShiftClickFloor(benchmark::State &state) {
  GesturePanel p(scale(state));
  const int count = state.range(1) > 0 ? static_cast<int>(state.range(1)) : p.Rows();
  ZULPLMListFrameViewController *c = p.Frame->Controller();
  const std::vector<ZULBaseUnknown_var> &all = p.Frame->Model()->RowsInPlace()->Items();
  ZULListValZULBaseUnknown_var range;
  range.Items().assign(all.begin(), all.begin() + count);
  // The availability's object calls over `count` rows.
  p.Frame->Record().RemoveAll();
  const int bookkeeping = 2;
  p.Frame->FillMultiListCells(bookkeeping);
  for (int r = 1; r <= count; ++r)
    p.Frame->Record().Append(r);
  for (auto _ : state) {
    c->ClearSelection();
    c->AddItemsToSelection(range, 0);
    benchmark::DoNotOptimize(p.Frame->HostCallsOfAvailability());
  }
  state.counters["rows"] = count;
}

/// Select all from the contextual menu, for the range of every row.
void BM_SelectAll(benchmark::State &state) {
  GesturePanel p(scale(state));
  for (auto _ : state)
    p.Frame->SelectAllb();
}

} // namespace

#define ZUL_GESTURE_SCALES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_FirstFill)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshEverythingSelected) ZUL_GESTURE_SCALES->Iterations(3);
BENCHMARK(BM_FilterOK) ZUL_GESTURE_SCALES->Iterations(3);
BENCHMARK(BM_ZoomInEverythingSelected) ZUL_GESTURE_SCALES->Iterations(3);
BENCHMARK(BM_ZoomOutEverythingSelected) ZUL_GESTURE_SCALES->Iterations(3);
BENCHMARK(BM_FirstAllocationAfterRefill)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickEverythingSelected) ZUL_GESTURE_SCALES;
BENCHMARK(BM_ClickFreshPanel) ZUL_GESTURE_SCALES;
BENCHMARK(BM_ClickAfterSelectAll) ZUL_GESTURE_SCALES;
BENCHMARK(BM_ControlClickEverythingSelected) ZUL_GESTURE_SCALES;
BENCHMARK(BM_ControlClickFloor) ZUL_GESTURE_SCALES;
BENCHMARK(BM_ShiftClick)
    ->ArgsProduct({{100000, 1000000}, {20000, 0}})
    ->ArgNames({"objects", "rows"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftClickFloor)
    ->ArgsProduct({{100000, 1000000}, {20000, 0}})
    ->ArgNames({"objects", "rows"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll) ZUL_GESTURE_SCALES;
