/*
 * Answers what a list view asks of one tile, column by column: label, icon, style and tooltip. The
 * setters keep copies of the texts chosen for the tile, each under its own held flag; the getters
 * combine these with texts read from the object at the time of the call. A tile without an object
 * still answers, with a message in the name column and a warning icon in the severity column. The
 * view's interface calls arrive through a TIE that forwards them to the tile, and a registration
 * object ties that interface to its factory.
 */
#include "ZULPLMUIListObject.h"

#include "ZULMsgCatalog.h"
#include "ZULPLMListFrameRowStore.h"
#include "ZULPLMListFrameVocabulary.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULTIEDictionary.h"

#include <new>
#include <utility>

ZUL_IMPLEMENT_CLASS(ZULPLMUIListObject, ZULBaseUnknown, "ZULNull", ZULPLMListFrameFramework)

namespace {

const char *const TabIndent = "   ";
const char *const TitleSeparator = ": ";

/// A copy of `text`, made before anything is replaced (`text` may be the
/// tile's own). Running out of memory leaves it unset, which reads as a text
/// never set: a tile must not throw into the view that asks it.
template <class Text> std::optional<Text> CopyOf(const Text &text) {
  // Only an out-of-memory failure is turned into an unset text; any other exception passes through
  // to the caller.
  try {
    return std::optional<Text>(text);
  } catch (const std::bad_alloc &) {
    return std::nullopt;
  }
}

// Null stands for an absent text and becomes an empty one, so callers can pass on the result of
// Held or of an object's getter unchecked.
ZULUnicodeString TextOf(const ZULUnicodeString *text) { return text ? *text : ZULUnicodeString(); }

// Tiles keep icon names as ZULString while the view takes ZULUnicodeString, hence the conversion
// here.
ZULUnicodeString IconOf(const ZULString *icon) {
  return icon ? ZULUnicodeString(*icon) : ZULUnicodeString();
}

/// The localized title of a column; the identifier itself when the catalog
/// lacks it.
ZULUnicodeString TitleOf(const ZULString &column) {
  return ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, column.CastToCharPtr(), nullptr, 0,
                                     ZULUnicodeString(column));
}

// The line feed goes in front of the new line, not after it, so the tooltip never ends in an empty
// line. A column titled "Type" with the value "Part" adds "\nType: Part".
void AppendLine(ZULUnicodeString &text, const ZULString &column, const ZULUnicodeString *value) {
  if (!value || value->empty())
    return;
  text += ZULUnicodeString("\n") + TitleOf(column) + ZULUnicodeString(TitleSeparator) + *value;
}

// Being at namespace scope, this is constructed during static initialization, so no other code has
// to call anything to introduce the factory.
const ZULTIERegistration registration(ZULPLMUIListObject::ClassName(), ZULIHUXBaseUI::IID().Name,
                                      &CreateTIEZULIHUXBaseUIZULPLMUIListObject);

} // namespace

// The component is read once, here, and is null without an object. A tile starts without indent.
ZULPLMUIListObject::ZULPLMUIListObject(ZULIPLMListFrameObject *object)
    : _Object(object), _Component(object ? object->GetComponent() : nullptr), _Tab(0) {}

ZULPLMUIListObject::~ZULPLMUIListObject() = default;

ZULBaseUnknown *ZULPLMUIListObject::CreateItself() { return nullptr; }

namespace {

/// A tile takes whole cache lines, so that its head, which a pass over a
/// million tiles reads, lies on one line rather than across two.
std::size_t slotOf(std::size_t bytes) {
  constexpr std::size_t Line = ZULPLMUIListObject::HeadBytes;
  return (bytes + Line - 1) / Line * Line;
}

} // namespace

void *ZULPLMUIListObject::operator new(std::size_t bytes) {
  return ZULPLMListFrameRowStore::TakeExact(slotOf(bytes));
}

// The size must be rounded exactly as in operator new, so that the block goes back under the size
// it was taken with. The destructor is virtual, so `bytes` is the size of the real class even when
// a derived tile is deleted through a base pointer.
void ZULPLMUIListObject::operator delete(void *p, std::size_t bytes) noexcept {
  ZULPLMListFrameRowStore::GiveExact(p, slotOf(bytes));
}

ZULPLMUIListObject *ZULPLMUIListObject::AsTile(ZULBaseUnknown *item) {
  return ZULAsOwnKind<ZULPLMUIListObject>(item);
}

// The result carries no reference of its own: it is good only while the caller keeps `item` alive.
ZULPLMUIListObject *ZULPLMUIListObject::FromItem(ZULBaseUnknown *item) {
  if (!item)
    return nullptr;
  // Nearly every item is the tile itself; the rest go through the object
  // modeler. A sort asks this for every tile.
  if (ZULPLMUIListObject *tile = AsTile(item))
    return tile;
  void *out = nullptr;
  if (item->QueryInterface(ZULBaseUnknown::IID(), &out) != S_OK || !out)
    return nullptr;
  // Adopt takes over the reference that the query handed out, so it is released on every return
  // below.
  ZULBaseUnknown_var unknown = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
  // The item holds the same component, so the tile outlives this reference.
  return unknown->IsAKindOf(ClassName()) ? dynamic_cast<ZULPLMUIListObject *>(unknown.get())
                                         : nullptr;
}

// As in the other setters of a single text, the copy is complete before Put touches the member; a
// failed copy arrives as an unset value, not as an exception.
void ZULPLMUIListObject::SetNumber(const ZULUnicodeString &number) {
  Put(_Number, NumberHeld, CopyOf(number));
}

void ZULPLMUIListObject::SetCollaborativeSpace(const ZULUnicodeString &space) {
  Put(_CollaborativeSpace, CollaborativeSpaceHeld, CopyOf(space));
}

void ZULPLMUIListObject::SetSeverityIcon(const ZULString &icon) {
  Put(_SeverityIcon, SeverityIconHeld, CopyOf(icon));
}

void ZULPLMUIListObject::SetModifIcon(const ZULString &icon) {
  Put(_ModifIcon, ModifIconHeld, CopyOf(icon));
}

void ZULPLMUIListObject::SetVersionIcon(const ZULString &icon) {
  Put(_VersionIcon, VersionIconHeld, CopyOf(icon));
}

void ZULPLMUIListObject::SetMinorVersionIcon(const ZULString &icon) {
  Put(_MinorVersionIcon, MinorVersionIconHeld, CopyOf(icon));
}

// The owner is copied first and the icon's copy is made before its Put runs, so both arguments are
// read before either member changes. If one copy fails, only that half of the lock information is
// unset.
void ZULPLMUIListObject::SetLockInfo(const ZULUnicodeString &owner, const ZULString &icon) {
  std::optional<ZULUnicodeString> lockOwner = CopyOf(owner);
  Put(_LockIcon, LockIconHeld, CopyOf(icon));
  Put(_LockOwner, LockOwnerHeld, std::move(lockOwner));
}

void ZULPLMUIListObject::SetComment(const ZULUnicodeString &comment) {
  // Both copies are made before either member changes: `comment` may be the
  // tile's own text.
  int lineFeed = comment.SearchSubString(ZULUnicodeString("\n"), 0);
  // For "Bolt\nsecond line" the line feed is at 4 and the short text is "Bolt". A comment that
  // starts with a line feed gives an empty short text, while the tooltip still shows the whole.
  std::optional<ZULUnicodeString> shortComment =
      CopyOf(lineFeed < 0 ? comment : comment.SubString(0, lineFeed));
  // `comment` must not be read after this line, since it may have referred to the text being
  // replaced.
  Put(_Comment, CommentHeld, CopyOf(comment));
  Put(_ShortComment, ShortCommentHeld, std::move(shortComment));
}

// The mark only affects how GetLabel writes the name; the object's own name is left alone.
void ZULPLMUIListObject::SetTab() { _Tab = 1; }

// Clearing `text` first means that an unknown column or an absent text reads as empty, never as
// what the caller had in it. The result is S_OK in every case.
long ZULPLMUIListObject::GetLabel(const ZULString &column, ZULUnicodeString &text) {
  text = ZULUnicodeString();
  const ZULPLMCell cell = ZULPLMCellOf(column);
  // Without an object, texts given through the setters are not shown either: every column but the
  // name stays empty.
  if (!_Object) {
    if (cell == ZULPLMCellName)
      text = ZULMsgCatalog::BuildMessage(ZULPLMListFrmCatalog, ZULPLMNothingToOperateOnKey, nullptr,
                                         0, ZULUnicodeString());
    return S_OK;
  }
  switch (cell) {
  // The severity column's label is the tile's number; the severity itself shows as the icon from
  // GetIcon.
  case ZULPLMCellSeverity:
    text = TextOf(Held(_Number, NumberHeld));
    break;
  case ZULPLMCellLock:
    text = TextOf(Held(_LockOwner, LockOwnerHeld));
    break;
  case ZULPLMCellName:
    // An absent name stays empty, without indent. With the tab set, "Wheel" reads "   Wheel".
    if (const ZULUnicodeString *name = _Object->GetName())
      text = _Tab == 1 ? ZULUnicodeString(TabIndent) + *name : *name;
    break;
  case ZULPLMCellVersion:
    // The option is asked on each call, so a change shows the next time the label is read.
    text = TextOf(ZULPLMMngtSaveOptions::IsActive(ZULPLMSingleRevisionOption, 0)
                      ? _Object->GetRevision()
                      : _Object->GetVersion());
    break;
  case ZULPLMCellMinorVersion:
    text = TextOf(_Object->GetMinorVersion());
    break;
  case ZULPLMCellMaturity:
    text = TextOf(_Object->GetMaturity());
    break;
  case ZULPLMCellType:
    text = TextOf(_Object->GetTypeLabel());
    break;
  case ZULPLMCellComment:
    text = TextOf(Held(_ShortComment, ShortCommentHeld));
    break;
  // This is the space given to the tile by SetCollaborativeSpace, whereas the tooltip shows the
  // object's current one; the two can differ.
  case ZULPLMCellCollabSpace:
    text = TextOf(Held(_CollaborativeSpace, CollaborativeSpaceHeld));
    break;
  case ZULPLMCellGel:
    text = TextOf(_Object->GetGel());
    break;
  default:
    // "Modification" and the pseudo-columns show no label on a tile.
    break;
  }
  return S_OK;
}

long ZULPLMUIListObject::GetIcon(const ZULString &column, ZULUnicodeString &icon) {
  icon = ZULUnicodeString();
  const ZULPLMCell cell = ZULPLMCellOf(column);
  if (!_Object) {
    if (cell == ZULPLMCellSeverity)
      icon = ZULUnicodeString(ZULPLMIconWarning);
    return S_OK;
  }
  switch (cell) {
  case ZULPLMCellSeverity:
    icon = IconOf(Held(_SeverityIcon, SeverityIconHeld));
    break;
  case ZULPLMCellLock:
    icon = IconOf(Held(_LockIcon, LockIconHeld));
    break;
  case ZULPLMCellModification:
    icon = IconOf(Held(_ModifIcon, ModifIconHeld));
    break;
  case ZULPLMCellVersion:
    icon = IconOf(Held(_VersionIcon, VersionIconHeld));
    break;
  case ZULPLMCellMinorVersion:
    icon = IconOf(Held(_MinorVersionIcon, MinorVersionIconHeld));
    break;
  // The one icon that comes from the object and not from a setter; it is already a
  // ZULUnicodeString, hence TextOf.
  case ZULPLMCellName:
    icon = TextOf(_Object->GetIconName());
    break;
  default:
    break;
  }
  return S_OK;
}

// Depends on the column alone, so a tile without an object gets the same styles.
long ZULPLMUIListObject::GetStyle(const ZULString &column, unsigned long &style) {
  style = ZULPLMCellOf(column) == ZULPLMCellSeverity ? ZULHUXStyleBadge : ZULHUXStyleText;
  return S_OK;
}

long ZULPLMUIListObject::GetTooltip(ZULUnicodeString &text) {
  text = ZULUnicodeString();
  if (!_Object)
    return S_OK;
  // The name line heads the tooltip and is written even when the name is empty; only a null name
  // leaves it out.
  if (const ZULUnicodeString *name = _Object->GetName())
    text = TitleOf(ZULPLMColumnName) + ZULUnicodeString(TitleSeparator) + *name;
  // An immersive save for KQ leaves the lock, version and maturity lines out.
  if (!ZULPLMMngtSaveOptions::IsActive(ZULPLMImmersiveSaveForKQOption, 0) &&
      !ZULPLMMngtSaveOptions::IsActive(ZULPLMNewImmersiveSaveForKQOption, 0)) {
    // The lock line uses the object's lock text, not the owner given to SetLockInfo, which serves
    // the lock column's label.
    AppendLine(text, ZULPLMColumnLock, _Object->GetLockText());
    AppendLine(text, ZULPLMColumnVersion, _Object->GetVersion());
    AppendLine(text, ZULPLMColumnMinorVersion, _Object->GetMinorVersion());
    AppendLine(text, ZULPLMColumnMaturity, _Object->GetMaturity());
  }
  AppendLine(text, ZULPLMColumnType, _Object->GetTypeLabel());
  AppendLine(text, ZULPLMColumnCollabSpace, _Object->GetCollabSpace());
  // The whole comment is used here, so its own line feeds carry over into the tooltip.
  AppendLine(text, ZULPLMColumnComment, Held(_Comment, CommentHeld));
  return S_OK;
}

TIEZULIHUXBaseUIZULPLMUIListObject::TIEZULIHUXBaseUIZULPLMUIListObject(ZULPLMUIListObject *tile)
    : ZULTIE(tile) {}

// This and the forwarders below use Tile() unchecked; they rely on the factory never building a
// TIE without a tile.
long TIEZULIHUXBaseUIZULPLMUIListObject::GetLabel(const ZULString &column, ZULUnicodeString &text) {
  return Tile()->GetLabel(column, text);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::GetIcon(const ZULString &column, ZULUnicodeString &icon) {
  return Tile()->GetIcon(column, icon);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::GetStyle(const ZULString &column, unsigned long &style) {
  return Tile()->GetStyle(column, style);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::GetTooltip(ZULUnicodeString &text) {
  return Tile()->GetTooltip(text);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::IsLabelEditable(const ZULString &column, int &editable) {
  return Tile()->IsLabelEditable(column, editable);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::SetLabel(const ZULString &column,
                                                  const ZULUnicodeString &text) {
  return Tile()->SetLabel(column, text);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::GetThumbnail(ZULUnicodeString &image) {
  return Tile()->GetThumbnail(image);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::GetContextualMenu(ZULListValZULString &commands) {
  return Tile()->GetContextualMenu(commands);
}

long TIEZULIHUXBaseUIZULPLMUIListObject::OnDoubleClick() { return Tile()->OnDoubleClick(); }

long TIEZULIHUXBaseUIZULPLMUIListObject::GetBackgroundColor(unsigned long &rgb) {
  return Tile()->GetBackgroundColor(rgb);
}

ZULBaseUnknown *CreateTIEZULIHUXBaseUIZULPLMUIListObject(ZULBaseUnknown *impl) {
  // The dictionary hands over the implementation itself, never a TIE.
  auto *tile = dynamic_cast<ZULPLMUIListObject *>(impl);
  // A null `impl` or an object of another class fails the cast and gives null. Each successful
  // call makes a new TIE; none is reused.
  return tile ? new TIEZULIHUXBaseUIZULPLMUIListObject(tile) : nullptr;
}
