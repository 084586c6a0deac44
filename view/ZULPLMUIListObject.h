#pragma once
/// \file
/// One tile of the immersive tile view: it stands for one save-scope object
/// and answers the view's questions about it (a label and an icon per column,
/// a style per column, a tooltip). The row texts chosen by the save command
/// are held in the tile; the rest is read from the object. A tile without an
/// object is the placeholder of an empty list.
///
/// The tile keeps its object without a reference: the object must outlive
/// it. Owned texts are separate copies; a null getter result means the text
/// was never set, and the label and icon operations read it as empty. The
/// tile answers ZULIHUXBaseUI through TIEZULIHUXBaseUIZULPLMUIListObject.

#include "ZULAdapterHUXBaseUI.h"
#include "ZULIHUXBaseUI.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMListFrameExport.h"
#include "ZULString.h"
#include "ZULTIE.h"
#include "ZULUnicodeString.h"

#include <memory>

class ZULPLMLISTFRAME_API ZULPLMUIListObject : public ZULAdapterHUXBaseUI {
  ZUL_DECLARE_CLASS
public:
  /// Keeps `object` (may be null: the placeholder) and its component as it
  /// is now.
  explicit ZULPLMUIListObject(ZULIPLMListFrameObject *object = nullptr);
  ~ZULPLMUIListObject() override;
  ZULPLMUIListObject(const ZULPLMUIListObject &) = delete;
  ZULPLMUIListObject &operator=(const ZULPLMUIListObject &) = delete;

  /// Tiles are only made by their constructor: always null.
  static ZULBaseUnknown *CreateItself();

  /// The tile behind a list item (the tile itself, or an interface object in
  /// front of it), without a reference of its own: the item keeps it alive.
  /// Null when the item is null or not a tile.
  static ZULPLMUIListObject *FromItem(ZULBaseUnknown *item);
  /// The tile `item` itself is, of this class or a derived one; null for
  /// anything else, an interface object in front of a tile included. No
  /// interface query: a class derived without a meta class of its own is
  /// recognised as fast as a tile.
  static ZULPLMUIListObject *AsTile(ZULBaseUnknown *item);

  /// The object's PLM component, null for the placeholder.
  ZULBaseUnknown *GetObject() const { return _Component; }

  ZULUnicodeString *GetNumber() const { return _Number.get(); }
  ZULUnicodeString *GetLockOwner() const { return _LockOwner.get(); }
  ZULUnicodeString *GetComment() const { return _Comment.get(); }
  ZULUnicodeString *GetShortComment() const { return _ShortComment.get(); }
  ZULUnicodeString *GetCollaborativeSpace() const { return _CollaborativeSpace.get(); }
  ZULString *GetSeverityIcon() const { return _SeverityIcon.get(); }
  ZULString *GetModifIcon() const { return _ModifIcon.get(); }
  ZULString *GetLockIcon() const { return _LockIcon.get(); }
  ZULString *GetVersionIcon() const { return _VersionIcon.get(); }
  ZULString *GetMinorVersionIcon() const { return _MinorVersionIcon.get(); }

  // Each setter replaces the previous copy.
  void SetNumber(const ZULUnicodeString &number);
  void SetCollaborativeSpace(const ZULUnicodeString &space);
  void SetSeverityIcon(const ZULString &icon);
  void SetModifIcon(const ZULString &icon);
  void SetVersionIcon(const ZULString &icon);
  void SetMinorVersionIcon(const ZULString &icon);
  /// The lock column's label and icon change together.
  void SetLockInfo(const ZULUnicodeString &owner, const ZULString &icon);
  /// Keeps the whole comment, and its text before the first line feed as
  /// the short comment shown in the "Comment" column.
  void SetComment(const ZULUnicodeString &comment);
  /// Shows the name indented under its parent's; there is no way back.
  void SetTab();

  /// The text of `column`, empty when its source is null or the column shows
  /// none. The placeholder shows only the "NothingToOperateOn" message under
  /// "Name". Always S_OK.
  long GetLabel(const ZULString &column, ZULUnicodeString &text) override;
  /// The icon name of `column`; the placeholder shows only the warning icon
  /// under "Severity". Always S_OK.
  long GetIcon(const ZULString &column, ZULUnicodeString &icon) override;
  /// ZULHUXStyleBadge for exactly "Severity", ZULHUXStyleText for any other
  /// column. Always S_OK.
  long GetStyle(const ZULString &column, unsigned long &style) override;
  /// "Title: value" lines joined by line feeds: name, then (unless an
  /// immersive save for KQ is on) lock, version, minor version and maturity,
  /// then type, collaborative space and the whole comment; lines whose value
  /// is null or empty are left out. Empty for the placeholder. Always S_OK.
  long GetTooltip(ZULUnicodeString &text) override;

private:
  std::unique_ptr<ZULUnicodeString> _Number;
  std::unique_ptr<ZULUnicodeString> _LockOwner;
  std::unique_ptr<ZULUnicodeString> _Comment;
  std::unique_ptr<ZULUnicodeString> _ShortComment;
  std::unique_ptr<ZULUnicodeString> _CollaborativeSpace;
  std::unique_ptr<ZULString> _SeverityIcon;
  std::unique_ptr<ZULString> _ModifIcon;
  std::unique_ptr<ZULString> _LockIcon;
  std::unique_ptr<ZULString> _VersionIcon;
  std::unique_ptr<ZULString> _MinorVersionIcon;
  ZULIPLMListFrameObject *_Object;
  ZULBaseUnknown *_Component;
  int _Tab;
};

/// ZULIHUXBaseUI for a tile: holds one reference on the tile and forwards
/// every operation to it.
class ZULPLMLISTFRAME_API TIEZULIHUXBaseUIZULPLMUIListObject : public ZULTIE<ZULIHUXBaseUI> {
public:
  explicit TIEZULIHUXBaseUIZULPLMUIListObject(ZULPLMUIListObject *tile);

  long GetLabel(const ZULString &column, ZULUnicodeString &text) override;
  long GetIcon(const ZULString &column, ZULUnicodeString &icon) override;
  long GetStyle(const ZULString &column, unsigned long &style) override;
  long GetTooltip(ZULUnicodeString &text) override;
  long IsLabelEditable(const ZULString &column, int &editable) override;
  long SetLabel(const ZULString &column, const ZULUnicodeString &text) override;
  long GetThumbnail(ZULUnicodeString &image) override;
  long GetContextualMenu(ZULListValZULString &commands) override;
  long OnDoubleClick() override;
  long GetBackgroundColor(unsigned long &rgb) override;

private:
  ZULPLMUIListObject *Tile() const { return static_cast<ZULPLMUIListObject *>(_Impl); }
};

/// The dictionary's factory for (ZULPLMUIListObject, ZULIHUXBaseUI): a new
/// TIE with one reference for the caller, or null when `impl` is no tile.
ZULPLMLISTFRAME_API ZULBaseUnknown *CreateTIEZULIHUXBaseUIZULPLMUIListObject(ZULBaseUnknown *impl);
