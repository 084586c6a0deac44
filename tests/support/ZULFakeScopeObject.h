#pragma once
// A save-scope object whose every answer a test can set, and which counts
// the references taken and given back, the fill calls and the display
// questions it receives.

#include "ZULIPLMListFrameObject.h"
#include "ZULPLMIDHashTable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The PLM component of a fake object.
class ZULFakeComponent : public ZULBaseUnknown {
public:
  explicit ZULFakeComponent(std::string className = "ZULFakeComponent")
      : ClassNameText(std::move(className)) {}
  const char *IsA() const override { return ClassNameText.c_str(); }
  std::string ClassNameText;
};

class ZULFakeScopeObject : public ZULIPLMListFrameObject {
public:
  explicit ZULFakeScopeObject(const char *name = nullptr, int type = 0);
  ~ZULFakeScopeObject() override;

  unsigned long AddRef() override;
  unsigned long Release() override;

  unsigned char HasAggregatedChildren() override { return AggregatedChildren; }
  int IsExclusionEligible() override { return ExclusionEligible; }
  int IsExcludable() override { return Excludable; }
  int GetModificationStatus(int aspect) override;
  unsigned char IsDeleted(int) override {
    ++IsDeletedCalls;
    return Deleted;
  }
  unsigned char IsNew(int) override { return New; }
  unsigned char IsFlagged(int, int) override { return Flagged; }
  int GetType() override { return Type; }
  ZULBaseUnknown *GetComponent() override { return Component; }
  const ZULUnicodeString *GetName() override { return Text(Name); }
  const ZULUnicodeString *GetLockText() override { return Text(LockText); }
  const ZULUnicodeString *GetVersion() override { return Text(Version); }
  unsigned char IsNewVersion() override { return NewVersion; }
  const ZULUnicodeString *GetMinorVersion() override { return Text(MinorVersion); }
  const ZULUnicodeString *GetRevision() override { return Text(Revision); }
  unsigned char IsExclusionBlocked() override { return ExclusionBlocked; }
  unsigned char IsSavedAsNew() override { return SavedAsNew; }
  unsigned char IsSavedAsNewBranch() override { return SavedAsNewBranch; }
  const ZULUnicodeString *GetMaturity() override { return Text(Maturity); }
  const ZULUnicodeString *GetCollabSpace() override { return Text(CollabSpace); }
  const ZULUnicodeString *GetIconName() override { return Text(IconName); }
  int GetExclusionStatus(int a, unsigned char b) override;
  const ZULListPtrZULIPLMListFrameObject *GetChildren() override;
  const ZULListPtrZULIPLMListFrameObject *GetInstances() override;
  const ZULListPtrZULIPLMListFrameObject *GetSubstitutes() override;
  ZULIPLMListFrameObject *GetParentObject() override { return Parent; }
  unsigned char IsRestrictedChild() override { return RestrictedChild; }
  const ZULUnicodeString *GetTypeLabel() override { return Text(TypeLabel); }
  const ZULUnicodeString *GetGel() override { return Text(Gel); }
  int IsDisplayed(int filterA, int filterB, short mode) override;
  void BeginFill() override { ++BeginFillCalls; }

  // Answers. Texts left unset are answered as null.
  std::optional<ZULUnicodeString> Name, LockText, Version, MinorVersion, Revision, Maturity,
      CollabSpace, IconName, TypeLabel, Gel;
  int Type = 0;
  int Displayed = 2; ///< IsDisplayed's answer, unless DisplayedFn is set
  std::function<int(int, int, short)> DisplayedFn;
  int ModificationStatus = 0;
  std::function<int(int)> ModificationFn; ///< by aspect, when set
  int ExclusionStatus = 0;
  std::function<int(int, unsigned char)> ExclusionFn;
  unsigned char New = 0, Deleted = 0, Flagged = 0, NewVersion = 0, ExclusionBlocked = 0,
                SavedAsNew = 0, SavedAsNewBranch = 0, RestrictedChild = 0,
                AggregatedChildren = 0;
  int ExclusionEligible = 0, Excludable = 0;
  ZULListPtrZULIPLMListFrameObject Children, Instances, Substitutes;
  bool NullChildren = false; ///< GetChildren answers null
  ZULIPLMListFrameObject *Parent = nullptr;
  ZULBaseUnknown *Component; ///< owned; null when the test clears it

  // What the object was asked.
  int AddRefCalls = 0, ReleaseCalls = 0, BeginFillCalls = 0, IsDeletedCalls = 0;
  struct DisplayedCall {
    int FilterA, FilterB;
    short Mode;
  };
  std::vector<DisplayedCall> DisplayedCalls;

private:
  static const ZULUnicodeString *Text(const std::optional<ZULUnicodeString> &t) {
    return t ? &*t : nullptr;
  }
  ZULBaseUnknown *_OwnedComponent;
};

/// A save scope of fake objects: owns them (one creation reference each) and
/// an identifier table numbering them in order.
class ZULFakeScope {
public:
  ZULFakeScope() = default;
  ~ZULFakeScope();
  ZULFakeScope(const ZULFakeScope &) = delete;
  ZULFakeScope &operator=(const ZULFakeScope &) = delete;

  /// Appends a new object, entered in the table at the next index.
  ZULFakeScopeObject *Add(const char *name, int type = 0, int displayed = 2);
  /// Appends a null entry to the list (no table entry).
  void AddNull();
  /// Makes `child` a child of `parent` (and sets its parent object).
  static void Adopt(ZULFakeScopeObject *parent, ZULFakeScopeObject *child);

  ZULListPtrZULIPLMListFrameObject List;
  ZULPLMIDHashTable Table;
  std::vector<ZULFakeScopeObject *> Objects;
  /// True when every object is back to its one creation reference.
  bool ReferencesBalanced() const;
};
