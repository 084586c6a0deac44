// The first fill of the list and the row lookup, on save scopes of 10,000
// to 1,000,000 objects. Every fifth object is an assembly with three child
// instances, so the fill also walks children.

#include "ZULDlgFrame.h"
#include "ZULFakeScopeObject.h"
#include "ZULPLMListFrm.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

class BenchFrame : public ZULPLMListFrm {
public:
  using ZULPLMListFrm::ZULPLMListFrm;
  void Build() {
    ZULDialog *frame = nullptr;
    CreateListFrame(this, frame, 800, 600, "ZULPLMListFrm");
  }
  ZULPLMListFrameViewModel *Model() const { return _ViewModel; }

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
    _ViewModel->AddObjectToSave(object, label, ZULPLMIconModified, ZULPLMIconModifyObj,
                                ZULUnicodeString(), ZULPLMIconNoLock, ZULString(), ZULString(),
                                ZULUnicodeString(), ZULUnicodeString(), child);
  }
};

/// A scope of `n` objects, built once per size.
ZULFakeScope &scopeOf(int n) {
  static std::map<int, std::unique_ptr<ZULFakeScope>> scopes;
  auto &scope = scopes[n];
  if (!scope) {
    scope = std::make_unique<ZULFakeScope>();
    for (int i = 0; i < n; ++i)
      scope->Add(("Object " + std::to_string(i)).c_str(), 0, 2);
    for (int i = 0; i + 3 < n; i += 5)
      for (int c = 1; c <= 3; ++c)
        ZULFakeScope::Adopt(scope->Objects[i], scope->Objects[i + c]);
  }
  return *scope;
}

void BM_FirstFill(benchmark::State &state) {
  ZULFakeScope &scope = scopeOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
    auto *frame = new BenchFrame(panel, ZULString("Bench"), &scope.List, &scope.Table, 14330);
    frame->Build();
    frame->Initialize();
    state.ResumeTiming();
    benchmark::DoNotOptimize(frame->FillFrame());
    state.PauseTiming();
    panel->Release();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstFill)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RowLookup(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  ZULFakeScope &scope = scopeOf(n);
  auto *panel = new ZULDlgFrame(nullptr, ZULString("Panel"));
  auto *frame = new BenchFrame(panel, ZULString("Bench"), &scope.List, &scope.Table, 14330);
  frame->Build();
  frame->Initialize();
  frame->FillFrame();
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (auto _ : state) {
    ZULBaseUnknown_var node = frame->Model()->RetrieveSaveNodeHandler(scope.Objects[pick(random)]);
    benchmark::DoNotOptimize(node.get());
  }
  panel->Release();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RowLookup)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::o1);

} // namespace
