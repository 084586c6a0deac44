#pragma once
// A save scope as a host holds it, light enough to measure the module and
// not the fakes: every object owns its texts and its icon choices, answers
// every question without allocating, and records nothing. (The test fakes
// record each IsDisplayed call, which would be counted as fill time and
// fill memory.)
//
// Every fifth object is an assembly with three children, the next three
// objects; each object gets a row of its own.

#include "ZULDlgFrame.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMIDHashTable.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMListFrm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

class ZULBenchComponent : public ZULBaseUnknown {};

class ZULBenchObject : public ZULIPLMListFrameObject {
public:
  ZULBenchObject() : Component(new ZULBenchComponent) {}
  ~ZULBenchObject() override { Component->Release(); }
  ZULBenchObject(const ZULBenchObject &) = delete;
  ZULBenchObject &operator=(const ZULBenchObject &) = delete;

  unsigned char HasAggregatedChildren() override { return 0; }
  int IsExclusionEligible() override { return 1; }
  int IsExcludable() override { return 1; }
  int GetModificationStatus(int) override { return Modified; }
  unsigned char IsDeleted(int) override { return Deleted; }
  unsigned char IsNew(int) override { return New; }
  unsigned char IsFlagged(int, int) override { return 0; }
  int GetType() override { return Type; }
  ZULBaseUnknown *GetComponent() override { return Component; }
  const ZULUnicodeString *GetName() override { return &Name; }
  const ZULUnicodeString *GetLockText() override { return LockText.empty() ? nullptr : &LockText; }
  const ZULUnicodeString *GetVersion() override { return &Version; }
  unsigned char IsNewVersion() override { return NewVersion; }
  const ZULUnicodeString *GetMinorVersion() override { return &MinorVersion; }
  const ZULUnicodeString *GetRevision() override { return &Revision; }
  unsigned char IsExclusionBlocked() override { return 0; }
  unsigned char IsSavedAsNew() override { return 0; }
  unsigned char IsSavedAsNewBranch() override { return 0; }
  const ZULUnicodeString *GetMaturity() override { return &Maturity; }
  const ZULUnicodeString *GetCollabSpace() override { return &CollabSpace; }
  const ZULUnicodeString *GetIconName() override { return &IconName; }
  int GetExclusionStatus(int, unsigned char) override { return 0; }
  const ZULListPtrZULIPLMListFrameObject *GetChildren() override { return &Children; }
  const ZULListPtrZULIPLMListFrameObject *GetInstances() override { return &None; }
  const ZULListPtrZULIPLMListFrameObject *GetSubstitutes() override { return &None; }
  ZULIPLMListFrameObject *GetParentObject() override { return Parent; }
  unsigned char IsRestrictedChild() override { return 0; }
  const ZULUnicodeString *GetTypeLabel() override { return &TypeLabel; }
  const ZULUnicodeString *GetGel() override { return &Gel; }
  int IsDisplayed(int, int, short) override { return 2; }
  void BeginFill() override {}

  ZULBaseUnknown *Component;
  ZULUnicodeString Name, LockText, Version, MinorVersion, Revision, Maturity, CollabSpace, IconName,
      TypeLabel, Gel, Comment;
  // The icons the host chose for the row: names of the shared vocabulary.
  const ZULString *SeverityIcon = &ZULPLMIconUnchanged;
  const ZULString *ModificationIcon = &ZULPLMEmptyString;
  const ZULString *LockIcon = &ZULPLMIconNoLock;
  const ZULString *VersionIcon = &ZULPLMEmptyString;
  const ZULString *MinorVersionIcon = &ZULPLMEmptyString;
  int Type = ZULPLMProductReference;
  int Modified = 0;
  unsigned char New = 0, Deleted = 0, NewVersion = 0;
  ZULListPtrZULIPLMListFrameObject Children;
  ZULIPLMListFrameObject *Parent = nullptr;

private:
  ZULListPtrZULIPLMListFrameObject None;
};

/// `n` objects with realistic texts in every column, their list and their
/// identifier table. The same `n` always gives the same scope.
class ZULBenchScope {
public:
  explicit ZULBenchScope(int n) {
    std::mt19937 random(20240611u + static_cast<unsigned>(n));
    auto pick = [&random](auto &choices) -> const auto & {
      return choices[random() % std::size(choices)];
    };
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char *const maturities[] = {"IN_WORK", "IN_WORK",  "IN_WORK",
                                             "FROZEN",  "RELEASED", "OBSOLETE"};
    static const char *const spaces[] = {"Bicycle Design", "Standard Parts", "Powertrain",
                                         "Chassis",        "Electrical",     "Interior"};
    static const char *const gels[] = {"", "G1", "G2", "G3", "Mechanical", "Sheet Metal"};
    static const char *const owners[] = {"anna", "bob",   "carl", "dora",
                                         "emil", "fritz", "gina", "hugo"};
    static const char *const comments[] = {
        "Checked against the supplier's drawing", "Mass reduced by 40 g",
        "Replaces the cast version\nApproved in the design review", "Tolerances to be confirmed",
        "Left out: the supplier's model is not final"};
    Objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto *o = new ZULBenchObject;
      const bool instance = i % 5 >= 1 && i % 5 <= 3 && i - i % 5 + 3 < n;
      std::string name = instance ? "Inst-" : "Prd-";
      for (int k = 0; k < 6; ++k)
        name += letters[random() % (sizeof(letters) - 1)];
      name += '-' + std::to_string(i / 5);
      if (instance)
        name += '.' + std::to_string(i % 5);
      o->Name = ZULUnicodeString(name.c_str());
      o->Type = instance ? ZULPLMProductInstance : ZULPLMProductReference;
      o->IconName = ZULUnicodeString(instance ? "I_Instance" : "I_Product");
      o->TypeLabel = ZULUnicodeString(instance ? "Product Instance" : "Physical Product");
      const char version[2] = {static_cast<char>('A' + random() % 8), 0};
      const std::string minor = std::to_string(1 + random() % 9);
      o->Version = ZULUnicodeString(version);
      o->MinorVersion = ZULUnicodeString(minor.c_str());
      o->Revision = ZULUnicodeString((std::string(version) + '.' + minor).c_str());
      o->Maturity = ZULUnicodeString(pick(maturities));
      o->CollabSpace = ZULUnicodeString(pick(spaces));
      o->Gel = ZULUnicodeString(pick(gels));
      const unsigned lock = random() % 10;
      if (lock == 0) {
        o->LockText = ZULUnicodeString("Locked by you");
        o->LockIcon = &ZULPLMIconLockedByMe;
      } else if (lock <= 2) {
        o->LockText = ZULUnicodeString((std::string("Locked by ") + pick(owners)).c_str());
        o->LockIcon = &ZULPLMIconLockedByOther;
      }
      const unsigned state = random() % 100;
      if (state < 15) {
        o->New = 1;
        o->SeverityIcon = &ZULPLMIconNew;
        o->ModificationIcon = &ZULPLMIconModifyObj;
      } else if (state < 55) {
        o->Modified = 1;
        o->SeverityIcon = &ZULPLMIconModified;
        o->ModificationIcon = &ZULPLMIconModifyObj;
      } else if (state < 58) {
        o->Deleted = 1;
        o->SeverityIcon = &ZULPLMIconDeleted;
      }
      if (random() % 20 == 0) {
        o->NewVersion = 1;
        o->VersionIcon = &ZULPLMIconPLMEvolution;
        o->MinorVersionIcon = &ZULPLMIconEvolution;
      }
      if (random() % 3 == 0)
        o->Comment = ZULUnicodeString(pick(comments));
      Objects.push_back(o);
      List.Append(o);
      Table.Insert(o->GetComponent(), List.Size());
      RowNumbers.push_back(ZULUnicodeString::BuildFromNum(i + 1));
    }
    for (int i = 0; i + 3 < n; i += 5)
      for (int c = 1; c <= 3; ++c) {
        Objects[i]->Children.Append(Objects[i + c]);
        Objects[i + c]->Parent = Objects[i];
      }
  }
  ~ZULBenchScope() {
    for (ZULBenchObject *o : Objects)
      o->Release();
  }
  ZULBenchScope(const ZULBenchScope &) = delete;
  ZULBenchScope &operator=(const ZULBenchScope &) = delete;

  /// Adds the rows to a bare model, with the arguments the frame's AddRow
  /// passes (row k labelled with its number).
  void Fill(ZULPLMListFrameViewModel &model) const {
    for (size_t k = 0; k < Objects.size(); ++k)
      AddRowOf(model, Objects[k], RowNumbers[k], 0);
  }
  /// The same rows with every assembly zoomed into: its three children are
  /// child rows right under it, as a fill adds aggregated children.
  void FillWithChildRows(ZULPLMListFrameViewModel &model) const {
    for (size_t k = 0; k < Objects.size(); ++k)
      AddRowOf(model, Objects[k], RowNumbers[k], Objects[k]->Parent ? 1 : 0);
  }

  /// The save command's row: every text and icon of the object.
  static void AddRowOf(ZULPLMListFrameViewModel &model, ZULBenchObject *o,
                       const ZULUnicodeString &label, unsigned char child) {
    model.AddObjectToSave(o, label, *o->SeverityIcon, *o->ModificationIcon, o->LockText,
                          *o->LockIcon, *o->VersionIcon, *o->MinorVersionIcon, o->CollabSpace,
                          o->Comment, child);
  }

  std::vector<ZULBenchObject *> Objects;
  ZULListPtrZULIPLMListFrameObject List;
  ZULPLMIDHashTable Table;
  /// The severity labels of a first fill, kept by the host.
  std::vector<ZULUnicodeString> RowNumbers;
};

/// A save command over a ZULBenchScope: shows every column, admits every
/// object and passes every text of a row to the model, as the reference
/// host does.
class ZULBenchFrame : public ZULPLMListFrm {
public:
  ZULBenchFrame(ZULDialog *parent, ZULBenchScope &scope)
      : ZULPLMListFrm(parent, ZULString("Bench"), &scope.List, &scope.Table, 14330) {}
  void Build() {
    ZULDialog *frame = nullptr;
    CreateListFrame(this, frame, 800, 600, "ZULPLMListFrm");
  }
  ZULPLMListFrameViewModel *Model() const { return _ViewModel; }
  /// Makes the row bookkeeping of a fill and selects every row.
  void SelectEveryRow() {
    const int bookkeeping = 2;
    FillMultiListCells(bookkeeping);
    _SelectedRows.RemoveAll();
    _SelectedRows.Reserve(_RowObjects.Size());
    for (int row = 1; row <= _RowObjects.Size(); ++row)
      _SelectedRows.Append(row);
  }

  /// What no availability pass can avoid on this scope: reaching each
  /// selected row's object through the record, the row map and the list,
  /// and every call on the save-scope objects that the rules make (the
  /// exclusion rule with its walk of the children, the exclusion status,
  /// the zoom state's look at the children), in the same order and under
  /// the same conditions. Left out is the frame's own work: its hooks, its
  /// identifier-table look-ups, its zoom and mark tables, the toolbar. The
  /// bench scope has no save intents, exclusions or restricted children,
  /// which keeps the conditions short; the calls are the same ones. Each
  /// object is asked for from memory 16 entries ahead, as the pass does.
  int HostCallsOfAvailability() {
    int answers = 0;
    const int rows = _RowObjects.Size();
    const int objects = _Liste->Size();
    const std::vector<int> &selected = _SelectedRows.Items();
    auto objectOf = [&](size_t entry) -> ZULIPLMListFrameObject * {
      const int s = selected[entry];
      if (s < 1 || s > rows)
        return nullptr;
      const int k = _RowObjects[s];
      return k < 1 || k > objects ? nullptr : (*_Liste)[k];
    };
    constexpr size_t Ahead = 16;
    for (size_t entry = 0; entry < selected.size(); ++entry) {
      if (entry + Ahead < selected.size())
        if (ZULIPLMListFrameObject *later = objectOf(entry + Ahead))
          __builtin_prefetch(later);
      ZULIPLMListFrameObject *o = objectOf(entry);
      if (!o)
        continue;
      if (o->IsExcludable()) {
        const bool intent = o->IsSavedAsNew() || o->IsSavedAsNewBranch() || o->IsNewVersion();
        if (!intent && !o->IsExclusionBlocked()) {
          const bool ownChange =
              o->IsNew(0) || o->GetModificationStatus(0) == 1 || o->IsDeleted(0);
          answers += o->GetExclusionStatus(0, 0);
          if (ownChange) {
            ++answers;
          } else if (const ZULListPtrZULIPLMListFrameObject *children = o->GetChildren()) {
            for (ZULIPLMListFrameObject *child : children->Items())
              if (child->IsNew(0) || child->GetModificationStatus(0) != 0 || child->IsDeleted(0))
                answers += child->IsRestrictedChild() + child->GetExclusionStatus(0, 0);
              else
                answers += child->IsSavedAsNew() + child->IsSavedAsNewBranch() +
                           child->IsNewVersion() + child->GetType();
          }
        }
      }
      answers += o->GetExclusionStatus(0, 0);
      // The zoom state: whether a child is shown, then the object's own
      // aggregation (and, without one, whether it is deleted).
      answers += o->GetComponent() != nullptr;
      if (const ZULListPtrZULIPLMListFrameObject *children = o->GetChildren())
        for (ZULIPLMListFrameObject *child : children->Items())
          if (child->IsDisplayed(0, 0, 1) >= 1)
            break;
      if (!o->HasAggregatedChildren())
        answers += o->IsDeleted(0);
    }
    return answers;
  }

protected:
  void GetPreferenceKey(int, ZULString &, ZULString &) override {}
  void DefineColumns(const char *, const char *, ZULRawCollint &visible, ZULRawCollint &,
                     ZULUnicodeString *titles) override {
    for (int x = 0; x < ZULPLMColumnCount; ++x) {
      visible.Append(x);
      titles[x] = ZULUnicodeString(ZULPLMColumnId(x).Str());
    }
  }
  void GetFilterMasks(int &filterA, int &filterB) override { filterA = filterB = 0; }
  void PrepareObjectList() override {}
  void SortObjectList() override {}
  long CustomizeInitialize() override { return 0; }
  void AddRow(const ZULUnicodeString &label, ZULIPLMListFrameObject *object, const int &,
              ZULListValZULBaseUnknown_var &, const unsigned char &child) override {
    // Only bench objects are in the list.
    ZULBenchScope::AddRowOf(*_ViewModel, static_cast<ZULBenchObject *>(object), label, child);
  }
};

/// The scope of `n` objects, made once per process and size: making a
/// million objects costs more than most of what is measured on them.
inline ZULBenchScope &ZULBenchScopeOf(int n) {
  static std::map<int, std::unique_ptr<ZULBenchScope>> scopes;
  auto &scope = scopes[n];
  if (!scope)
    scope = std::make_unique<ZULBenchScope>(n);
  return *scope;
}

/// A panel with a built, initialized, unfilled frame over `scope`.
struct ZULBenchPanel {
  explicit ZULBenchPanel(ZULBenchScope &scope)
      : Panel(new ZULDlgFrame(nullptr, ZULString("Panel"))),
        Frame(new ZULBenchFrame(Panel, scope)) {
    Frame->Build();
    Frame->Initialize();
  }
  ~ZULBenchPanel() { Panel->Release(); }
  ZULBenchPanel(const ZULBenchPanel &) = delete;
  ZULBenchPanel &operator=(const ZULBenchPanel &) = delete;
  ZULDlgFrame *Panel;
  ZULBenchFrame *Frame;
};
