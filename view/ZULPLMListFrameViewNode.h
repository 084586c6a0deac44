#pragma once
/// \file
/// One row of the save-scope list: the object it shows, that object's PLM
/// component, and the texts and icon names that the save command chose for
/// the row. Internal to the module; the view model holds one reference per
/// row and hands nodes out as list items.

#include "ZULBaseUnknown.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

class ZULPLMListFrameViewNode : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  /// Keeps `object` (may be null) without taking a reference, and its
  /// component as it is now (null without object). Every text starts empty.
  explicit ZULPLMListFrameViewNode(ZULIPLMListFrameObject *object);
  ~ZULPLMListFrameViewNode() override;
  // A row is shared by reference, never duplicated.
  ZULPLMListFrameViewNode(const ZULPLMListFrameViewNode &) = delete;
  ZULPLMListFrameViewNode &operator=(const ZULPLMListFrameViewNode &) = delete;

  /// The node behind a list item (the node itself, or an interface object in
  /// front of it), without a reference of its own: the item keeps it alive.
  /// Null when the item is null or not a node.
  static ZULPLMListFrameViewNode *FromItem(ZULBaseUnknown *item);

  ZULIPLMListFrameObject *GetListFrameObject() const { return _Object; }
  ZULBaseUnknown *GetComponent() const { return _Component; }

  ZULUnicodeString GetSeverityLabel() const { return _SeverityLabel; }
  ZULUnicodeString GetLockLabel() const { return _LockLabel; }
  ZULUnicodeString GetComment() const { return _Comment; }
  ZULUnicodeString GetNamePrefix() const { return _NamePrefix; }
  ZULUnicodeString GetCollabSpace() const { return _CollabSpace; }
  ZULString GetSeverityIcon() const { return _SeverityIcon; }
  ZULString GetModificationIcon() const { return _ModificationIcon; }
  ZULString GetLockIcon() const { return _LockIcon; }
  ZULString GetVersionIcon() const { return _VersionIcon; }
  ZULString GetMinorVersionIcon() const { return _MinorVersionIcon; }

  /// The comment up to, not including, its first line feed; the whole
  /// comment when it has none.
  ZULUnicodeString GetCommentFirstLine() const;
  /// 1 for a top-level row (no name prefix), 0 for a child row.
  int IsNamePrefixEmpty() const { return _NamePrefix.empty() ? 1 : 0; }

  void SetSeverityLabel(const ZULUnicodeString &label) { _SeverityLabel = label; }
  void SetSeverityIcon(const ZULString &icon) { _SeverityIcon = icon; }
  void SetModificationIcon(const ZULString &icon) { _ModificationIcon = icon; }
  /// The lock column shows a label and an icon; they change together.
  void SetLock(const ZULUnicodeString &label, const ZULString &icon) {
    _LockLabel = label;
    _LockIcon = icon;
  }
  void SetVersionIcon(const ZULString &icon) { _VersionIcon = icon; }
  void SetMinorVersionIcon(const ZULString &icon) { _MinorVersionIcon = icon; }
  void SetCollabSpace(const ZULUnicodeString &space) { _CollabSpace = space; }
  void SetComment(const ZULUnicodeString &comment) { _Comment = comment; }
  void SetNamePrefix(const ZULUnicodeString &prefix) { _NamePrefix = prefix; }

  /// The general tooltip: one "Title: value" line per non-empty text of the
  /// object (name, lock, version, minor version or revision, maturity, type),
  /// then the row's collaborative space when the host saves with
  /// collaborative spaces, then the whole comment. Empty without object.
  ZULUnicodeString GetTooltip() const;
  /// The sentence explaining the severity icon, from `catalog` ("ZULPLMListFrm"
  /// when empty). An icon variant ending in "2" reads like its base icon; an
  /// icon without a sentence gives an empty text. Needs no object.
  ZULUnicodeString GetModificationTooltip(const ZULString &catalog) const;

private:
  ZULIPLMListFrameObject *_Object;
  ZULBaseUnknown *_Component;
  ZULUnicodeString _SeverityLabel;
  ZULUnicodeString _LockLabel;
  ZULUnicodeString _Comment;
  ZULUnicodeString _NamePrefix;
  ZULUnicodeString _CollabSpace;
  ZULString _SeverityIcon;
  ZULString _ModificationIcon;
  ZULString _LockIcon;
  ZULString _VersionIcon;
  ZULString _MinorVersionIcon;
};
