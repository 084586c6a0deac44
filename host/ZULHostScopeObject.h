#pragma once
/// \file
/// One object of the reference host's save scope: every answer the list
/// frame asks for comes from a plain data member that the loader (or a
/// save command changing the scope) sets.

#include "ZULHostBlockPool.h"
#include "ZULHostObjectId.h"
#include "ZULHostTextStore.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPrefetch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class ZULHostComponent;

/// The texts of an object, each answered by the getter of the same name.
enum class ZULHostText {
  Name,
  LockText,
  Version,
  MinorVersion,
  Revision,
  Maturity,
  CollabSpace,
  TypeLabel,
  Gel,
  IconName,
  Comment,
  Count
};

/// Who holds the lock of an object; the save command picks the lock icon
/// from it ("I_PEDLockedByMe", "I_PEDLockedByOther", "I_RMVEmpty").
enum class ZULHostLockOwner : unsigned char { None, Me, Other };

/// Bits of the two filter values that IsDisplayed reads. They are the bits
/// of the filter dialog's mask, so a save command passes the stored mask on
/// unchanged.
enum ZULHostFilterBits {
  ZULHostFilterProductReference = 0x1,
  ZULHostFilterProductInstance = 0x2,
  ZULHostFilterRepReference = 0x4,
  ZULHostFilterRepInstance = 0x8,
  ZULHostFilterPort = 0x10,
  ZULHostFilterConnection = 0x20,
  ZULHostFilterModified = 0x40,
  ZULHostFilterDeleted = 0x80,
  ZULHostFilterExcluded = 0x100,
  ZULHostFilterAll = 0x1FF
};

/// A save-scope object of the reference host.
///
/// Created with one reference; the save scope that owns it gives that
/// reference back. It holds no reference on its children, instances,
/// substitutes or parent: they all belong to the same scope. Texts left
/// empty are answered as null (no text); lists are always answered, empty
/// when nothing was added. The aspect and the other arguments of the change
/// predicates are ignored: the object has one state for every aspect.
///
/// IsDisplayed (filterA, filterB, mode) answers, in this order:
///  1. -1 when the object has substitutes: they stand in for it, so it never
///     gets a row of its own.
///  2. 0 when the filters hide it. filterA is the filter dialog's mask (a
///     set bit shows): kinds 0x1 product reference, 0x2 product instance,
///     0x4 representation reference, 0x8 representation instance, 0x10 port,
///     0x20 connection; statuses 0x40 modified, 0x80 deleted, 0x100 excluded.
///     filterB tells which of these bits are in force: a bit clear in filterB
///     hides nothing, so (0, 0) shows every object. The object is hidden when
///     the bit of its kind is in force and clear in filterA, or when the bit
///     of one of its statuses is (modified: GetModificationStatus answers 1;
///     deleted; excluded: exclusion status 1 or 2). New and unchanged objects
///     are filtered by kind only.
///  3. 1 when it is an aggregated child, that is its parent object
///     (GetParentObject) has aggregated children: a child row, shown only
///     under its zoomed parent. When bit 0x1 of mode is clear (the frame
///     cannot zoom) it answers 2 instead and keeps a row of its own.
///  4. 2 otherwise: a row.
class ZULHostScopeObject : public ZULIPLMListFrameObject {
  ZUL_DECLARE_CLASS
public:
  explicit ZULHostScopeObject(std::string_view id = {}, int type = ZULPLMProductReference);
  ~ZULHostScopeObject() override;
  ZULHostScopeObject(const ZULHostScopeObject &) = delete;
  ZULHostScopeObject &operator=(const ZULHostScopeObject &) = delete;
  ZUL_HOST_POOLED(ZULHostScopeObject)

  /// Also answers ZULIPLMListFrameObject (itself, with one reference).
  using ZULBaseUnknown::QueryInterface;
  long QueryInterface(const char *interfaceName, void **out) override;

  // ZULIPLMListFrameObject, in slot order.
  unsigned char HasAggregatedChildren() override { return _AggregatedChildren; }
  int IsExclusionEligible() override { return _ExclusionEligible; }
  int IsExcludable() override { return _Excludable; }
  /// 1 when modified, else 0.
  int GetModificationStatus(int) override { return _Modified ? 1 : 0; }
  unsigned char IsDeleted(int) override { return _Deleted; }
  unsigned char IsNew(int) override { return _New; }
  unsigned char IsFlagged(int, int) override { return _Flagged; }
  int GetType() override { return _Type; }
  /// Never null; the same component for the object's whole life.
  ZULBaseUnknown *GetComponent() override;
  const ZULUnicodeString *GetName() override { return _Name.empty() ? nullptr : &_Name; }
  const ZULUnicodeString *GetLockText() override { return Text(ZULHostText::LockText); }
  const ZULUnicodeString *GetVersion() override { return Text(ZULHostText::Version); }
  unsigned char IsNewVersion() override { return _NewVersion; }
  const ZULUnicodeString *GetMinorVersion() override { return Text(ZULHostText::MinorVersion); }
  const ZULUnicodeString *GetRevision() override { return Text(ZULHostText::Revision); }
  unsigned char IsExclusionBlocked() override { return _ExclusionBlocked; }
  unsigned char IsSavedAsNew() override { return _SavedAsNew; }
  unsigned char IsSavedAsNewBranch() override { return _SavedAsNewBranch; }
  const ZULUnicodeString *GetMaturity() override { return Text(ZULHostText::Maturity); }
  const ZULUnicodeString *GetCollabSpace() override { return Text(ZULHostText::CollabSpace); }
  const ZULUnicodeString *GetIconName() override { return Text(ZULHostText::IconName); }
  /// 0 in scope, 1 excluded root, 2 excluded as an impact.
  int GetExclusionStatus(int, unsigned char) override { return _ExclusionStatus; }
  const ZULListPtrZULIPLMListFrameObject *GetChildren() override;
  const ZULListPtrZULIPLMListFrameObject *GetInstances() override;
  const ZULListPtrZULIPLMListFrameObject *GetSubstitutes() override;
  ZULIPLMListFrameObject *GetParentObject() override { return _Parent; }
  unsigned char IsRestrictedChild() override { return _RestrictedChild; }
  const ZULUnicodeString *GetTypeLabel() override { return Text(ZULHostText::TypeLabel); }
  const ZULUnicodeString *GetGel() override { return Text(ZULHostText::Gel); }
  /// The rule is in the class comment.
  int IsDisplayed(int filterA, int filterB, short mode) override;
  /// Only counted: the object keeps no per-fill state.
  void BeginFill() override { ++_BeginFillCount; }

  // What the interface does not ask for.
  std::string_view Id() const { return _Id.View(); }
  ZULHostComponent *Component() const { return _Component; }
  ZULHostLockOwner LockOwner() const { return _LockOwner; }
  /// The whole comment; the list shows its first line.
  const ZULUnicodeString &Comment() const;
  int BeginFillCount() const { return _BeginFillCount; }
  /// The object's 1-based place in the scope that holds it (its index in
  /// the identifier table), 0 before it joins one: a save command keeps
  /// what it knows of each object in arrays by this index.
  int ScopeIndex() const { return _ScopeIndex; }
  /// Set by the scope when the object joins it.
  void SetScopeIndex(int index) { _ScopeIndex = index; }

  /// Asks the memory for what a reader of the object's row will read, in
  /// three steps some rows apart, each reading only what the step before
  /// brought in: the object itself, then its texts, then the characters of
  /// its name. A reader of many rows in another order than the scope's (a
  /// sorted list) calls them ahead of the rows it reads; nothing changes.
  void PrefetchObject() const {
    // Every line the object touches: it need not start one.
    constexpr std::uintptr_t Line = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(this);
    for (std::uintptr_t line = start & ~(Line - 1); line < start + sizeof(*this); line += Line)
      ZULPrefetch(reinterpret_cast<const void *>(line));
  }
  void PrefetchTexts() const {
    for (int k = 0; k < static_cast<int>(ZULHostText::Count); ++k)
      if (const ZULUnicodeString *text = _TextAt(k))
        ZULPrefetch(text);
  }
  void PrefetchName() const { ZULPrefetch(_Name.Str().data()); }

  // Setters. The id is the key of the scope's lookup: set it before the
  // object joins a scope, never after.
  void SetId(std::string_view id) { _Id.Assign(id); }
  /// Also the class that the component answers with IsA.
  void SetType(int type);
  void SetName(ZULUnicodeString text) { _Name = std::move(text); }
  void SetLockOwner(ZULHostLockOwner owner) { _LockOwner = owner; }
  void SetLockText(const ZULUnicodeString &text) { SetText(ZULHostText::LockText, text); }
  void SetVersion(const ZULUnicodeString &text) { SetText(ZULHostText::Version, text); }
  void SetMinorVersion(const ZULUnicodeString &text) { SetText(ZULHostText::MinorVersion, text); }
  void SetRevision(const ZULUnicodeString &text) { SetText(ZULHostText::Revision, text); }
  void SetMaturity(const ZULUnicodeString &text) { SetText(ZULHostText::Maturity, text); }
  void SetCollabSpace(const ZULUnicodeString &text) { SetText(ZULHostText::CollabSpace, text); }
  void SetTypeLabel(const ZULUnicodeString &text) { SetText(ZULHostText::TypeLabel, text); }
  void SetGel(const ZULUnicodeString &text) { SetText(ZULHostText::Gel, text); }
  void SetIconName(const ZULUnicodeString &text) { SetText(ZULHostText::IconName, text); }
  void SetComment(const ZULUnicodeString &text) { SetText(ZULHostText::Comment, text); }
  void SetNew(bool on) { _New = on; }
  void SetModified(bool on) { _Modified = on; }
  void SetDeleted(bool on) { _Deleted = on; }
  /// 0 in scope, 1 excluded root, 2 excluded as an impact.
  void SetExclusionStatus(int status) { _ExclusionStatus = status; }
  void SetExcludable(bool on) { _Excludable = on; }
  void SetExclusionEligible(bool on) { _ExclusionEligible = on; }
  void SetExclusionBlocked(bool on) { _ExclusionBlocked = on; }
  void SetRestrictedChild(bool on) { _RestrictedChild = on; }
  void SetFlagged(bool on) { _Flagged = on; }
  void SetNewVersion(bool on) { _NewVersion = on; }
  void SetSavedAsNew(bool on) { _SavedAsNew = on; }
  void SetSavedAsNewBranch(bool on) { _SavedAsNewBranch = on; }
  void SetAggregatedChildren(bool on) { _AggregatedChildren = on; }
  /// Sets one text; the object keeps a copy. The name is always the
  /// object's own (see ShareText).
  void SetText(ZULHostText which, const ZULUnicodeString &text);
  /// Sets one text without a copy: text `handle` of `store` (None: no
  /// text), which must outlive the object. A save scope shares the texts
  /// that many of its objects have this way. An object shares the texts of
  /// one store: a text of another store is kept as a copy. The name is
  /// copied too: names mostly differ from one object to the next.
  void ShareText(ZULHostText which, const ZULHostTextStore &store, ZULHostTextStore::Handle handle);
  /// The text `which` when it is a shared one (ShareText), else null (none,
  /// or the object's own copy, which SetText may change in place). A shared
  /// text lasts, unchanged, at least as long as the object: the rows that
  /// show the object may view it rather than copy it.
  const ZULUnicodeString *SharedText(ZULHostText which) const {
    const ZULHostTextStore::Handle handle = _TextHandles[static_cast<int>(which)];
    return handle == ZULHostTextStore::None || handle == OwnText ? nullptr : &_Store->At(handle);
  }
  /// Makes room for `count` children in all; nothing for 0 or less.
  void ReserveChildren(int count);
  /// Null entries are not added.
  void AddChild(ZULIPLMListFrameObject *child);
  void AddInstance(ZULIPLMListFrameObject *instance);
  void AddSubstitute(ZULIPLMListFrameObject *substitute);
  void SetParentObject(ZULIPLMListFrameObject *parent) { _Parent = parent; }

private:
  /// What most objects do without, made when first needed: the children
  /// (an assembly in five has them), and behind one more pointer what
  /// fewer still have (instances, substitutes, texts of their own). A
  /// million objects then carry one pointer each, and an assembly one list.
  struct Rare {
    ZULListPtrZULIPLMListFrameObject Instances, Substitutes;
    /// The copies SetText keeps, made at its first call.
    std::unique_ptr<ZULUnicodeString[]> OwnTexts;
  };
  struct Links {
    ZULListPtrZULIPLMListFrameObject Children;
    std::unique_ptr<Rare> More;
  };
  /// The handle of a text that is the object's own copy, in Rare::OwnTexts.
  static constexpr ZULHostTextStore::Handle OwnText = 0xFFFFFFFFu;
  static_assert(ZULHostTextStore::MaxTexts < OwnText, "no store hands out the mark");
  /// Text `k` whether empty or not; null when none.
  const ZULUnicodeString *_TextAt(int k) const {
    const ZULHostTextStore::Handle handle = _TextHandles[k];
    if (handle == ZULHostTextStore::None)
      return nullptr;
    return handle == OwnText ? &_Links->More->OwnTexts[static_cast<size_t>(k)]
                             : &_Store->At(handle);
  }
  const ZULUnicodeString *Text(ZULHostText which) const {
    const ZULUnicodeString *text = _TextAt(static_cast<int>(which));
    return text && !text->empty() ? text : nullptr;
  }
  Links &MakeLinks();
  Rare &MakeRare();

  // What the rules of the frame ask at every selection (states, intents,
  // children, parent, index) first: with the object's header they fill one
  // cache line, so that a pass over a million selected objects reads one
  // line each. The flags take a bit each: a scope of a million objects then
  // spends two bytes on them per object, not thirteen.
  int _Type;
  int _ExclusionStatus = 0;
  bool _New : 1 = false, _Modified : 1 = false, _Deleted : 1 = false;
  bool _Excludable : 1 = true, _ExclusionEligible : 1 = true, _ExclusionBlocked : 1 = false;
  bool _RestrictedChild : 1 = false, _Flagged : 1 = false, _NewVersion : 1 = false;
  bool _SavedAsNew : 1 = false, _SavedAsNewBranch : 1 = false, _AggregatedChildren : 1 = false;
  ZULHostLockOwner _LockOwner : 2 = ZULHostLockOwner::None;
  int _ScopeIndex = 0;
  std::unique_ptr<Links> _Links;
  ZULIPLMListFrameObject *_Parent = nullptr;
  ZULHostComponent *_Component;
  /// Where the shared texts are; null until the first is shared.
  const ZULHostTextStore *_Store = nullptr;
  /// Each text: None, a text of _Store, or OwnText.
  ZULHostTextStore::Handle _TextHandles[static_cast<int>(ZULHostText::Count)] = {};
  int _BeginFillCount = 0;
  ZULHostObjectId _Id;
  /// The name is kept in the object, not in a store beside it: names differ
  /// from one object to the next, so a store would share nothing, and a
  /// reader of the rows in another order than the scope's (a sorted list)
  /// finds it where the object is instead of in one more place.
  ZULUnicodeString _Name;
};
