// The first fill of the list and the row lookup, on save scopes of 10,000
// to 1,000,000 objects. Every fifth object is an assembly with three child
// instances, so the fill also walks children.
//
// BM_FirstFill passes the few texts a minimal host gives; BM_FillAllColumns
// passes a text or an icon in every column, the way a save command does,
// and reports what the module keeps per row (bytes_per_row: every byte
// allocated by the frame and its model from before the frame is made until
// the fill is over, still live then).

#include "ZULDlgFrame.h"
#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {
std::atomic<long long> LiveBytes{0};
// Counting costs time: only the memory benchmark turns it on.
std::atomic<bool> Counting{false};
} // namespace

// Counts the live heap of the whole program, so that a fill's share can be
// read as a difference.
void *operator new(size_t size) {
  void *p = std::malloc(size ? size : 1);
  if (!p)
    throw std::bad_alloc();
  if (Counting.load(std::memory_order_relaxed))
    LiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void operator delete(void *p) noexcept {
  if (!p)
    return;
  if (Counting.load(std::memory_order_relaxed))
    LiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void *p, size_t) noexcept { operator delete(p); }

namespace {

// What a save command passes for each row, computed before the fill.
struct HostTexts {
  ZULUnicodeString LockLabel, CollabSpace, Comment;
  ZULString SeverityIcon, LockIcon, VersionIcon, MinorVersionIcon;
};

class BenchFrame : public ZULPLMListFrm {
public:
  using ZULPLMListFrm::ZULPLMListFrm;
  void Build() {
    ZULDialog *frame = nullptr;
    CreateListFrame(this, frame, 800, 600, "ZULPLMListFrm");
  }
  ZULPLMListFrameViewModel *Model() const { return _ViewModel; }
  const std::vector<HostTexts> *Texts = nullptr;

protected:
  void GetPreferenceKey(int, ZULString &, ZULString &) override {}
  void DefineColumns(const char *, const char *, ZULRawCollint &visible, ZULRawCollint &,
                     ZULUnicodeString *titles) override {
    for (int x = 0; x < ZULPLMColumnCount; ++x) {
      visible.Append(x);
      titles[x] = ZULUnicodeString(ZULPLMColumnId(x).Str());
    }
  }
  void GetFilterMasks(int &, int &) override {}
  void PrepareObjectList() override {}
  void SortObjectList() override {}
  long CustomizeInitialize() override { return 0; }
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &,
              ZULListValZULBaseUnknown_var &, const unsigned char &child) override {
    if (!Texts) {
      _ViewModel->AddObjectToSave(object, label, ZULPLMIconModified, ZULPLMIconModifyObj,
                                  ZULUnicodeString(), ZULPLMIconNoLock, ZULString(), ZULString(),
                                  ZULUnicodeString(), ZULUnicodeString(), child);
      return;
    }
    const HostTexts &t =
        (*Texts)[static_cast<size_t>(static_cast<ZULFakeScopeObject *>(object)->ExclusionEligible)];
    _ViewModel->AddObjectToSave(object, label, t.SeverityIcon, ZULPLMIconModifyObj, t.LockLabel,
                                t.LockIcon, t.VersionIcon, t.MinorVersionIcon, t.CollabSpace,
                                t.Comment, child);
  }
};

/// A scope of `n` objects, built once per size, with what a host passes for
/// each (an object's ExclusionEligible is its position in the texts).
struct Scope {
  ZULFakeScope Objects;
  std::vector<HostTexts> Texts;
};

Scope &scopeOf(int n) {
  static std::map<int, std::unique_ptr<Scope>> scopes;
  auto &scope = scopes[n];
  if (!scope) {
    scope = std::make_unique<Scope>();
    const char *owners[] = {"anna", "bob", "carl", "dora"};
    const ZULString *severities[] = {&ZULPLMIconModified, &ZULPLMIconUnchanged, &ZULPLMIconNew,
                                     &ZULPLMIconModifiedWithNewChild};
    std::mt19937 random(7);
    for (int i = 0; i < n; ++i) {
      ZULFakeScopeObject *o = scope->Objects.Add(("Object " + std::to_string(i)).c_str(), 0, 2);
      o->ExclusionEligible = i;
      HostTexts t;
      const unsigned pick = random() % 10;
      t.LockIcon = pick == 0  ? ZULPLMIconLockedByMe
                   : pick < 3 ? ZULPLMIconLockedByOther
                              : ZULPLMIconNoLock;
      if (pick < 3)
        t.LockLabel = ZULUnicodeString(owners[random() % 4]);
      t.SeverityIcon = *severities[random() % 4];
      t.VersionIcon = random() % 2 ? ZULPLMIconPLMEvolution : ZULString();
      t.MinorVersionIcon = random() % 4 ? ZULString() : ZULPLMIconEvolution;
      t.CollabSpace = ZULUnicodeString(random() % 2 ? "Standard" : "Engineering");
      t.Comment = ZULUnicodeString("Changed by " + std::string(owners[random() % 4]) + " " +
                                   std::to_string(i % 1000));
      scope->Texts.push_back(std::move(t));
    }
    for (int i = 0; i + 3 < n; i += 5)
      for (int c = 1; c <= 3; ++c)
        ZULFakeScope::Adopt(scope->Objects.Objects[i], scope->Objects.Objects[i + c]);
  }
  return *scope;
}

void Fill(benchmark::State &state, bool allColumns, bool count = false) {
  Scope &scope = scopeOf(static_cast<int>(state.range(0)));
  double bytesPerRow = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Counting = count;
    const long long before = LiveBytes.load();
    auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
    auto *frame =
        new BenchFrame(panel, ZULString("Bench"), &scope.Objects.List, &scope.Objects.Table, 14330);
    frame->Texts = allColumns ? &scope.Texts : nullptr;
    frame->Build();
    frame->Initialize();
    state.ResumeTiming();
    benchmark::DoNotOptimize(frame->FillFrame());
    state.PauseTiming();
    const int rows = frame->Model()->GetItemCount(ZULBaseUnknown_var());
    bytesPerRow = static_cast<double>(LiveBytes.load() - before) / rows;
    // Blocks freed uncounted would make the count drift: the frame goes
    // while counting still runs.
    panel->Release();
    Counting = false;
    state.ResumeTiming();
  }
  if (count)
    state.counters["bytes_per_row"] = bytesPerRow;
  state.SetComplexityN(state.range(0));
}

void BM_FirstFill(benchmark::State &state) { Fill(state, false); }
BENCHMARK(BM_FirstFill)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FillAllColumns(benchmark::State &state) { Fill(state, true); }
BENCHMARK(BM_FillAllColumns)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What the module keeps per row after a fill of every column; the time
// includes counting every allocation.
void BM_FillBytesPerRow(benchmark::State &state) { Fill(state, true, true); }
BENCHMARK(BM_FillBytesPerRow)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RowLookup(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  Scope &scope = scopeOf(n);
  auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame =
      new BenchFrame(panel, ZULString("Bench"), &scope.Objects.List, &scope.Objects.Table, 14330);
  frame->Build();
  frame->Initialize();
  frame->FillFrame();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (auto _ : state) {
    ZULBaseUnknown_var node =
        frame->Model()->RetrieveSaveNodeHandler(scope.Objects.Objects[pick(random)]);
    benchmark::DoNotOptimize(node.get());
  }
  panel->Release();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RowLookup)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::o1);

// The same lookups through the row index alone: by component, by display
// row, and one probe of the identifier table for scale.
void BM_RowIndex(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  Scope &scope = scopeOf(n);
  auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame =
      new BenchFrame(panel, ZULString("Bench"), &scope.Objects.List, &scope.Objects.Table, 14330);
  frame->Build();
  frame->Initialize();
  frame->FillFrame();
  ZULPLMListFrameViewModel *model = frame->Model();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (auto _ : state) {
    ZULFakeScopeObject *o = scope.Objects.Objects[pick(random)];
    int answer = 0;
    if (which == 0)
      answer = model->GetRowOfComponent(o->GetComponent()).Value();
    else if (which == 1)
      answer = model->GetObjectIndexOfRow(ZULPLMDisplayRow(pick(random) + 1));
    else if (which == 2)
      answer = model->GetRowOfObjectIndex(pick(random) + 1).Value();
    else
      answer = scope.Objects.Table.Find(o->GetComponent());
    benchmark::DoNotOptimize(answer);
  }
  panel->Release();
  state.SetLabel(which == 0   ? "row of component"
                 : which == 1 ? "object index of row"
                 : which == 2 ? "row of object index"
                              : "one table probe");
}
BENCHMARK(BM_RowIndex)->ArgsProduct({{1000000}, {0, 1, 2, 3}});

} // namespace
