// The tiles of a big scope through the reference host, each gesture timed
// beside its bound in the same iteration, so that a loaded machine moves
// both alike:
// - a refill of the tiles (the host's RefreshVisu, nothing selected) beside
//   its floor, which only releases the last tiles and makes one tile per row
//   of the same fill, with the same texts, and hands them to a tile view;
//   the list's refill of the same scope is timed alongside;
// - a refresh with every tile selected beside that refill;
// - select all on the tiles beside select all on the list; a click and a
//   control-click with every tile selected (their goal is absolute).
// bench/save-panel-bench.sh runs it on the file that save-panel loads.
//
//   ZUL_BENCH_SCOPE=scope.json build-bench/bench/ZULHostTilesBench

#include "ZULBenchHostScope.h"
#include "ZULHUXTreeViewFrame.h"
#include "ZULHostSaveCommand.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScopeObject.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMUIListObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

struct TilesSession {
  std::unique_ptr<ZULHostSaveScope> Scope;
  std::unique_ptr<ZULHostSavePanel> Tiles;
  std::unique_ptr<ZULHostSavePanel> List;
  std::string Error;
};

TilesSession &session() {
  static TilesSession s = [] {
    TilesSession made;
    made.Scope = ZULBenchLoadHostScope(made.Error);
    if (made.Scope) {
      made.Tiles = std::make_unique<ZULHostSavePanel>(*made.Scope, true);
      made.List = std::make_unique<ZULHostSavePanel>(*made.Scope, false);
    }
    return made;
  }();
  return s;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

const ZULUnicodeString &textOf(const ZULUnicodeString *text) {
  static const ZULUnicodeString none;
  return text ? *text : none;
}

/// What a refill of the tiles cannot avoid: the last tiles let go, and a
/// tile for each row of the panel's fill, in fill order, holding the texts
/// the host's rows hold (its number, five icons of the vocabulary, the lock
/// text, the space and the comment, read from the object as the host reads
/// them), handed to a tile view. No filter, no row bookkeeping, no choice
/// of icons.
void makeFloorTiles(ZULHostSavePanel &panel, ZULHostSaveScope &scope, ZULHUXTreeViewFrame &view) {
  view.SetItems(ZULListValZULBaseUnknown_var());
  const ZULRawCollint &rows = panel.Command().GetRowObjects();
  ZULListValZULBaseUnknown_var tiles;
  tiles.Reserve(rows.Size());
  for (int r = 1; r <= rows.Size(); ++r) {
    ZULHostScopeObject *object = scope.Object(rows[r]);
    auto *tile = new ZULPLMUIListObject(object);
    tile->SetNumber(ZULUnicodeString::BuildFromNum(r));
    tile->SetSeverityIcon(ZULPLMIconUnchanged);
    tile->SetModifIcon(ZULPLMIconModifyObj);
    tile->SetLockInfo(textOf(object->GetLockText()), ZULPLMIconNoLock);
    tile->SetVersionIcon(ZULString());
    tile->SetMinorVersionIcon(ZULString());
    tile->SetCollaborativeSpace(textOf(object->GetCollabSpace()));
    if (!object->Comment().empty())
      tile->SetComment(object->Comment());
    tiles.Items().emplace_back(tile);
    tile->Release();
  }
  view.SetItems(tiles);
}

/// Per iteration: the floor, the tiles' refill and the list's refill, then
/// the tiles' refresh with every tile selected.
void BM_HostTilesRefill(benchmark::State &state) {
  TilesSession &s = session();
  if (!s.Tiles) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  auto *floorView = new ZULHUXTreeViewFrame;
  // The floor's first tiles fault in memory of their own, which its later
  // rounds reuse as the refills reuse theirs: one round is not counted.
  static const bool warm = [&] {
    makeFloorTiles(*s.Tiles, *s.Scope, *floorView);
    floorView->SetItems(ZULListValZULBaseUnknown_var());
    return true;
  }();
  benchmark::DoNotOptimize(warm);
  double floor = 0, tiles = 0, list = 0, refresh = 0;
  for (auto _ : state) {
    // One tile and one row selected: the refills carry no big record.
    s.Tiles->ClickRow(1, ZULHostSavePanel::Click::Plain);
    s.List->ClickRow(1, ZULHostSavePanel::Click::Plain);
    auto start = Clock::now();
    makeFloorTiles(*s.Tiles, *s.Scope, *floorView);
    floorView->SetItems(ZULListValZULBaseUnknown_var());
    floor += millisecondsSince(start);
    start = Clock::now();
    s.Tiles->Command().RefreshVisu(0, 0);
    tiles += millisecondsSince(start);
    start = Clock::now();
    s.List->Command().RefreshVisu(0, 0);
    list += millisecondsSince(start);
    s.Tiles->SelectAll();
    start = Clock::now();
    s.Tiles->Refresh();
    refresh += millisecondsSince(start);
  }
  floorView->Release();
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor / n;
  state.counters["tiles_ms"] = tiles / n;
  state.counters["list_ms"] = list / n;
  state.counters["refresh_ms"] = refresh / n;
  state.counters["tiles_x_floor"] = tiles / floor;
  state.counters["tiles_x_list"] = tiles / list;
  state.counters["refresh_x_refill"] = refresh / tiles;
}
BENCHMARK(BM_HostTilesRefill)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

/// Per iteration: select all on the tiles and on the list, a click on the
/// middle tile with every tile selected, and a control-click taking it out
/// of the whole selection.
void BM_HostTilesGestures(benchmark::State &state) {
  TilesSession &s = session();
  if (!s.Tiles) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  const int middle = s.Tiles->GetTiles()->GetItemCount() / 2;
  double tilesAll = 0, listAll = 0, click = 0, controlClick = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    s.Tiles->SelectAll();
    tilesAll += millisecondsSince(start);
    start = Clock::now();
    s.List->SelectAll();
    listAll += millisecondsSince(start);
    start = Clock::now();
    s.Tiles->ClickRow(middle, ZULHostSavePanel::Click::Control);
    controlClick += millisecondsSince(start);
    s.Tiles->SelectAll();
    start = Clock::now();
    s.Tiles->ClickRow(middle, ZULHostSavePanel::Click::Plain);
    click += millisecondsSince(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tiles_select_all_ms"] = tilesAll / n;
  state.counters["list_select_all_ms"] = listAll / n;
  state.counters["tiles_x_list_select_all"] = tilesAll / listAll;
  state.counters["click_ms"] = click / n;
  state.counters["control_click_ms"] = controlClick / n;
}
BENCHMARK(BM_HostTilesGestures)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace
