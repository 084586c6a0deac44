#pragma once
/// \file
/// One row of the save-scope list: the object it shows, that object's PLM
/// component, and the texts and icon names that the save command chose for
/// the row. Internal to the module; the view model holds one reference per
/// row and hands nodes out as list items.

#include "ZULBaseUnknown.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMListFrameCompactText.h"
#include "ZULString.h"
#include "ZULUnicodeString.h"

#include <cstdint>
#include <limits>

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

  /// Nodes live in the row store (ZULPLMListFrameRowStore): a refill
  /// reuses the memory of the rows it replaced.
  static void *operator new(size_t size);
  static void operator delete(void *p, size_t size) noexcept;

  /// The node behind a list item (the node itself, or an interface object in
  /// front of it), without a reference of its own: the item keeps it alive.
  /// Null when the item is null or not a node.
  static ZULPLMListFrameViewNode *FromItem(ZULBaseUnknown *item);
  /// The node `item` itself is, of this class or a derived one; null for
  /// anything else, an interface object in front of a node included. No
  /// interface query: a sort asks this of every row, and a class derived
  /// without a meta class of its own is recognised as fast as a node.
  static ZULPLMListFrameViewNode *AsNode(ZULBaseUnknown *item);

  ZULIPLMListFrameObject *GetListFrameObject() const { return _Object; }
  ZULBaseUnknown *GetComponent() const { return _Component; }

  ZULUnicodeString GetSeverityLabel() const { return ZULUnicodeString(_SeverityLabel.View()); }
  ZULUnicodeString GetLockLabel() const { return ZULUnicodeString(_LockLabel.View()); }
  ZULUnicodeString GetComment() const { return ZULUnicodeString(_Comment.View()); }
  /// Exactly the text last given to SetNamePrefix (three blanks for a child
  /// row filled by the model).
  ZULUnicodeString GetNamePrefix() const { return ZULUnicodeString(_NamePrefix.View()); }
  ZULUnicodeString GetCollabSpace() const { return ZULUnicodeString(_CollabSpace.View()); }
  ZULString GetSeverityIcon() const { return IconName(_SeverityIcon); }
  ZULString GetModificationIcon() const { return IconName(_ModificationIcon); }
  ZULString GetLockIcon() const { return IconName(_LockIcon); }
  ZULString GetVersionIcon() const { return IconName(_VersionIcon); }
  ZULString GetMinorVersionIcon() const { return IconName(_MinorVersionIcon); }

  /// The comment up to, not including, its first line feed; the whole
  /// comment when it has none.
  ZULUnicodeString GetCommentFirstLine() const;
  /// 1 when the name prefix is empty (a top-level row), else 0.
  int IsNamePrefixEmpty() const { return _NamePrefix.empty() ? 1 : 0; }

  void SetSeverityLabel(const ZULUnicodeString &label) { _Keep(_SeverityLabel, label); }
  void SetSeverityIcon(const ZULString &icon) { _SeverityIcon = IconIdOf(icon); }
  void SetModificationIcon(const ZULString &icon) { _ModificationIcon = IconIdOf(icon); }
  /// The lock column shows a label and an icon; they change together.
  void SetLock(const ZULUnicodeString &label, const ZULString &icon) {
    _Keep(_LockLabel, label);
    _LockIcon = IconIdOf(icon);
  }
  void SetVersionIcon(const ZULString &icon) { _VersionIcon = IconIdOf(icon); }
  void SetMinorVersionIcon(const ZULString &icon) { _MinorVersionIcon = IconIdOf(icon); }
  void SetCollabSpace(const ZULUnicodeString &space) { _Keep(_CollabSpace, space); }
  void SetComment(const ZULUnicodeString &comment) { _Keep(_Comment, comment); }
  void SetNamePrefix(const ZULUnicodeString &prefix) { _Keep(_NamePrefix, prefix); }
  /// Every text of a new row at once, as the model adds it; a child row gets
  /// the child-row prefix of three blanks, any other an empty prefix.
  void SetRow(const ZULUnicodeString &severityLabel, const ZULString &severityIcon,
              const ZULString &modificationIcon, const ZULUnicodeString &lockLabel,
              const ZULString &lockIcon, const ZULString &versionIcon,
              const ZULString &minorVersionIcon, const ZULUnicodeString &collabSpace,
              const ZULUnicodeString &comment, bool childRow);

  /// Icon names are kept once per process, each row holding a small id:
  /// a save scope uses a few dozen names for millions of cells. Id 0 is the
  /// empty name. An id stays valid, and names the same text, for the life of
  /// the process. Names are read without a lock, from any thread; a new name
  /// takes a lock once. Past MaxIconNames distinct names a new name gets id 0
  /// (the cell shows no icon; an assertion in checked builds).
  using IconId = uint16_t;
  /// Ids take IconIdBits bits of a row: its five icon ids share one word.
  static constexpr unsigned IconIdBits = 12;
  static constexpr size_t MaxIconNames = (size_t(1) << IconIdBits) - 1;
  static_assert(MaxIconNames <= std::numeric_limits<IconId>::max(), "an id fits IconId");
  static IconId IconIdOf(const ZULString &name);
  /// The name of `id`; the empty name for an id that IconIdOf never gave.
  static const ZULString &IconName(IconId id);
  IconId GetLockIconId() const { return static_cast<IconId>(_LockIcon); }
  IconId GetVersionIconId() const { return static_cast<IconId>(_VersionIcon); }
  IconId GetMinorVersionIconId() const { return static_cast<IconId>(_MinorVersionIcon); }

  /// The icon name a row keeps for `cell` (ZULPLMCell): empty for the
  /// cells without one, "Name" included (its icon is the object's).
  const ZULString &CellIcon(int cell) const;
  /// The label of `cell` (ZULPLMCell) as the list model shows it: `scratch`
  /// receives it, unless the text is an object's own, which is then returned
  /// without a copy. Null for a cell without label or an absent text.
  /// `singleRevision`: the "Version" cell shows the revision.
  const ZULUnicodeString *CellLabel(int cell, bool singleRevision, ZULUnicodeString &scratch) const;
  /// The same label without a copy, where the row or its object keeps it
  /// whole: true and `label` viewing it (empty for a cell without label or
  /// an absent text), valid while neither changes. False, `label` left
  /// alone, for a label made up on each call (a prefixed name, a tooltip).
  bool CellLabelInPlace(int cell, bool singleRevision, std::string_view &label) const;

  /// The general tooltip: one "Title: value" line per non-empty text of the
  /// object (name, lock, version, minor version or revision, maturity, type),
  /// then the row's collaborative space when the host saves with
  /// collaborative spaces, then the whole comment. Empty without object.
  ZULUnicodeString GetTooltip() const;
  /// The sentence explaining the severity icon, from `catalog` ("ZULPLMListFrm"
  /// when empty). An icon variant ending in "2" reads like its base icon; an
  /// icon without a sentence gives an empty text. Needs no object.
  ZULUnicodeString GetModificationTooltip(const ZULString &catalog) const;

  /// Asks the memory for the row's own long texts, which its cells are about
  /// to read; changes nothing. The node itself should be in the cache by
  /// then, else this waits for it.
  void PrefetchTexts() const {
    _SeverityLabel.Prefetch();
    _LockLabel.Prefetch();
    _Comment.Prefetch();
    _NamePrefix.Prefetch();
    _CollabSpace.Prefetch();
  }

private:
  using Text = ZULPLMListFrameCompactText;

  /// Views `text` when a ZULPLMListFrameViewModel::LastingTexts of this
  /// thread holds it, else copies it.
  static void _Keep(Text &to, const ZULUnicodeString &text);

  ZULIPLMListFrameObject *_Object;
  ZULBaseUnknown *_Component;
  Text _SeverityLabel;
  Text _LockLabel;
  Text _Comment;
  Text _NamePrefix;
  Text _CollabSpace;
  // One word for the five ids: a row node is then 80 bytes, not 88.
  uint64_t _SeverityIcon : IconIdBits = 0;
  uint64_t _ModificationIcon : IconIdBits = 0;
  uint64_t _LockIcon : IconIdBits = 0;
  uint64_t _VersionIcon : IconIdBits = 0;
  uint64_t _MinorVersionIcon : IconIdBits = 0;
};
