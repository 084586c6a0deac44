#pragma once
/// \file
/// One object of the save scope, as the list frame sees it. The save command
/// implements it; the frame only asks. Texts and lists come back owned by the
/// object (null means none); the module reads a null text as empty, a null
/// list as empty and skips null entries of a list.

#include "ZULBaseUnknown.h"
#include "ZULLists.h"
#include "ZULUnicodeString.h"

class ZULIPLMListFrameObject;

/// The platform's 1-based list of save-scope object pointers (not owning).
class ZULListPtrZULIPLMListFrameObject : public ZULListPtr<ZULIPLMListFrameObject> {};

/// Type codes answered by GetType.
enum ZULPLMObjectType {
  ZULPLMProductReference = 0,
  ZULPLMProductInstance = 1,
  ZULPLMRepresentationReference = 2,
  ZULPLMRepresentationInstance = 3,
  ZULPLMConnection = 4,
  ZULPLMPort = 5
};

class ZULIPLMListFrameObject : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIPLMListFrameObject)
public:
  /// Non-zero: aggregated children, shown only when zoomed into.
  virtual unsigned char HasAggregatedChildren() = 0;
  virtual int IsExclusionEligible() = 0;
  virtual int IsExcludable() = 0;
  /// 0 no modification; 1 the object itself is modified.
  virtual int GetModificationStatus(int aspect) = 0;
  virtual unsigned char IsDeleted(int aspect) = 0;
  virtual unsigned char IsNew(int aspect) = 0;
  virtual unsigned char IsFlagged(int a, int b) = 0;
  /// One of ZULPLMObjectType.
  virtual int GetType() = 0;
  /// The PLM component: key of the identifier table, compared by pointer.
  virtual ZULBaseUnknown *GetComponent() = 0;
  virtual const ZULUnicodeString *GetName() = 0;
  virtual const ZULUnicodeString *GetLockText() = 0;
  virtual const ZULUnicodeString *GetVersion() = 0;
  virtual unsigned char IsNewVersion() = 0;
  virtual const ZULUnicodeString *GetMinorVersion() = 0;
  virtual const ZULUnicodeString *GetRevision() = 0;
  virtual unsigned char IsExclusionBlocked() = 0;
  virtual unsigned char IsSavedAsNew() = 0;
  virtual unsigned char IsSavedAsNewBranch() = 0;
  virtual const ZULUnicodeString *GetMaturity() = 0;
  virtual const ZULUnicodeString *GetCollabSpace() = 0;
  virtual const ZULUnicodeString *GetIconName() = 0;
  /// 0 in scope, 1 excluded root, 2 excluded as an impact.
  virtual int GetExclusionStatus(int a, unsigned char b) = 0;
  virtual const ZULListPtrZULIPLMListFrameObject *GetChildren() = 0;
  virtual const ZULListPtrZULIPLMListFrameObject *GetInstances() = 0;
  virtual const ZULListPtrZULIPLMListFrameObject *GetSubstitutes() = 0;
  /// The object one level up whose row stands for this one, or null.
  virtual ZULIPLMListFrameObject *GetParentObject() = 0;
  virtual unsigned char IsRestrictedChild() = 0;
  virtual const ZULUnicodeString *GetTypeLabel() = 0;
  virtual const ZULUnicodeString *GetGel() = 0;
  /// 2 row; 1 or -2 row under the frame's conditions; 1 child row under a
  /// zoomed parent; other values no row.
  virtual int IsDisplayed(int filterA, int filterB, short mode) = 0;
  /// Called on every object at the start of each fill.
  virtual void BeginFill() = 0;
};
