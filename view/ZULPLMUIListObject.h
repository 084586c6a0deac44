#pragma once
/// \file
/// One tile of the immersive tile view: it stands for one save-scope object
/// and answers the view's questions about it (a label and an icon per column,
/// a style per column, a tooltip). The row texts chosen by the save command
/// are held in the tile; the rest is read from the object. A tile without an
/// object is the placeholder of an empty list.
///
/// The tile keeps its object without a reference: the object must outlive
/// it. Owned texts are the tile's own copies; a null getter result means the text
/// was never set, and the label and icon operations read it as empty. The
/// tile answers ZULIHUXBaseUI through TIEZULIHUXBaseUIZULPLMUIListObject.

#include "ZULAdapterHUXBaseUI.h"
#include "ZULIHUXBaseUI.h"
#include "ZULIPLMListFrameObject.h"
#include "ZULPLMListFrameExport.h"
#include "ZULPrefetch.h"
#include "ZULString.h"
#include "ZULTIE.h"
#include "ZULUnicodeString.h"

#include <cstddef>
#include <optional>
#include <utility>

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

  // A fill makes a tile per row and the next one lets them all go: their
  // memory comes from a store that the next fill's tiles reuse, as the
  // list's rows do, instead of a million blocks of the heap each way.
  static void *operator new(std::size_t bytes);
  static void operator delete(void *p, std::size_t bytes) noexcept;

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

  ZULUnicodeString *GetNumber() const { return Held(_Number, NumberHeld); }
  ZULUnicodeString *GetLockOwner() const { return Held(_LockOwner, LockOwnerHeld); }
  ZULUnicodeString *GetComment() const { return Held(_Comment, CommentHeld); }
  ZULUnicodeString *GetShortComment() const { return Held(_ShortComment, ShortCommentHeld); }
  ZULUnicodeString *GetCollaborativeSpace() const {
    return Held(_CollaborativeSpace, CollaborativeSpaceHeld);
  }
  ZULString *GetSeverityIcon() const { return Held(_SeverityIcon, SeverityIconHeld); }
  ZULString *GetModifIcon() const { return Held(_ModifIcon, ModifIconHeld); }
  ZULString *GetLockIcon() const { return Held(_LockIcon, LockIconHeld); }
  ZULString *GetVersionIcon() const { return Held(_VersionIcon, VersionIconHeld); }
  ZULString *GetMinorVersionIcon() const { return Held(_MinorVersionIcon, MinorVersionIconHeld); }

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

  /// The fill that made the tile notes the identifier table's index of the
  /// tile's object, so that reading a selection of a million tiles needs no
  /// probe of the table. `fill` tells that fill apart from every other (not
  /// 0); the note holds only while the table is as the fill left it, which
  /// the fill's owner checks.
  void NoteTableIndex(unsigned long fill, int tableIndex) {
    _NotedFill = fill;
    _NotedTableIndex = tableIndex;
  }
  /// The index noted by `fill`; false when that fill noted none here.
  bool NotedTableIndex(unsigned long fill, int &tableIndex) const {
    if (fill == 0 || fill != _NotedFill)
      return false;
    tableIndex = _NotedTableIndex;
    return true;
  }

  /// Asks the memory for what a pass over many tiles reads of the one at
  /// `item`: the object modeler's words, the object, the component and the
  /// note, all within the tile's first HeadBytes, which may lie across two
  /// lines. Any address may be given; nothing is read.
  static void PrefetchHead(const void *item) {
    ZULPrefetch(item);
    ZULPrefetch(static_cast<const char *>(item) + (HeadBytes - 1));
  }
  static constexpr size_t HeadBytes = 64;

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
  // Which texts were set, one bit each beside the texts themselves: an
  // optional apiece would take a word more per text.
  enum : unsigned short {
    NumberHeld = 1 << 0,
    LockOwnerHeld = 1 << 1,
    CommentHeld = 1 << 2,
    ShortCommentHeld = 1 << 3,
    CollaborativeSpaceHeld = 1 << 4,
    SeverityIconHeld = 1 << 5,
    ModifIconHeld = 1 << 6,
    LockIconHeld = 1 << 7,
    VersionIconHeld = 1 << 8,
    MinorVersionIconHeld = 1 << 9,
  };
  /// The text a getter hands out: the tile's copy, which the caller may
  /// change as before, or null when it was never set.
  template <class Text> Text *Held(const Text &text, unsigned bit) const {
    return (_Held & bit) ? const_cast<Text *>(&text) : nullptr;
  }
  /// Replaces a text by `copy`, made beforehand; no copy (memory ran out)
  /// leaves it unset.
  template <class Text> void Put(Text &text, unsigned bit, std::optional<Text> &&copy) noexcept {
    if (copy) {
      text = std::move(*copy);
      _Held = static_cast<unsigned short>(_Held | bit);
    } else {
      text = Text();
      _Held = static_cast<unsigned short>(_Held & ~bit);
    }
  }

  // What a pass over a million selected tiles reads comes first, on the
  // line the object modeler reads to tell a tile, within HeadBytes.
  ZULIPLMListFrameObject *_Object;
  ZULBaseUnknown *_Component;
  unsigned long _NotedFill = 0;
  int _NotedTableIndex = 0;
  int _Tab;
  unsigned short _Held = 0;
  // The texts live in the tile itself: a fill makes a million tiles, and a
  // short text (a row number, most icon names) then costs no allocation.
  ZULUnicodeString _Number;
  ZULUnicodeString _LockOwner;
  ZULUnicodeString _Comment;
  ZULUnicodeString _ShortComment;
  ZULUnicodeString _CollaborativeSpace;
  ZULString _SeverityIcon;
  ZULString _ModifIcon;
  ZULString _LockIcon;
  ZULString _VersionIcon;
  ZULString _MinorVersionIcon;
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
