#include "ZULPLMListFrameViewNode.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZULBaseUnknown_var.h"
#include "ZULPLMListFrameRowStore.h"
#include "ZULPLMListFrameViewModel.h"
#include "ZULPLMListFrameVocabulary.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewNode, ZULBaseUnknown, "ZULnull", ZULPLMListFrameFramework)

namespace {

constexpr std::string_view ChildRowPrefix = "   ";

// Every icon name any row was given, by id. Names are never dropped: they
// come from the vocabulary, so the table stays small, and an id stays valid
// for as long as the process lives, whichever model or thread made it.
//
// Every icon cell reads a name, so reading takes no lock: names live in
// fixed chunks that never move, a chunk is published before any of its ids,
// and Count is published after the name it makes readable. Writers (a name
// seen for the first time) take the lock.
struct IconTable {
  using IconId = ZULPLMListFrameViewNode::IconId;
  static constexpr size_t ChunkSize = 256;
  static constexpr size_t Chunks = (ZULPLMListFrameViewNode::MaxIconNames + 1) / ChunkSize;
  static_assert(Chunks * ChunkSize == ZULPLMListFrameViewNode::MaxIconNames + 1,
                "the chunks hold every id");

  std::atomic<ZULString *> Chunk[Chunks] = {};
  // Ids given so far, the empty name's 0 included.
  std::atomic<size_t> Count{1};

  std::mutex Lock;
  std::unordered_map<std::string, IconId> Ids;

  IconId Add(const ZULString &name) {
    std::lock_guard<std::mutex> guard(Lock);
    auto found = Ids.find(name.Str());
    if (found != Ids.end())
      return found->second;
    const size_t id = Count.load(std::memory_order_relaxed);
    assert(id <= ZULPLMListFrameViewNode::MaxIconNames && "icon ids run out");
    if (id > ZULPLMListFrameViewNode::MaxIconNames)
      return 0;
    ZULString *chunk = Chunk[id / ChunkSize].load(std::memory_order_relaxed);
    if (!chunk) {
      chunk = new ZULString[ChunkSize];
      Chunk[id / ChunkSize].store(chunk, std::memory_order_release);
    }
    chunk[id % ChunkSize] = name;
    Ids.emplace(name.Str(), static_cast<IconId>(id));
    Count.store(id + 1, std::memory_order_release);
    return static_cast<IconId>(id);
  }

  const ZULString &Name(IconId id) const {
    // An id at or past Count was never given; its slot may be being written.
    if (id == 0 || id >= Count.load(std::memory_order_acquire))
      return ZULPLMEmptyString;
    return Chunk[id / ChunkSize].load(std::memory_order_acquire)[id % ChunkSize];
  }
};

IconTable &Icons() {
  // Never destroyed: nodes may outlive every static of the program.
  static IconTable *const table = new IconTable;
  return *table;
}

} // namespace

void ZULPLMListFrameViewNode::_Keep(Text &to, const ZULUnicodeString &text) {
  if (ZULPLMListFrameViewModel::LastingTexts::Holds(&text))
    to.Borrow(text.Str());
  else
    to.Assign(text.Str());
}

ZULPLMListFrameViewNode::IconId ZULPLMListFrameViewNode::IconIdOf(const ZULString &name) {
  if (name.empty())
    return 0;
  // A fill passes the same few names row after row: the last ones seen on
  // this thread answer without the lock. A save command's five icon columns
  // use about a dozen names between them.
  constexpr unsigned RecentNames = 16;
  struct Recent {
    std::string Name;
    IconId Id = 0;
  };
  thread_local Recent recent[RecentNames];
  thread_local unsigned next = 0;
  for (const Recent &r : recent)
    if (r.Id != 0 && r.Name == name.Str())
      return r.Id;

  const IconId id = Icons().Add(name);
  if (id != 0) {
    recent[next] = Recent{name.Str(), id};
    next = (next + 1) % RecentNames;
  }
  return id;
}

const ZULString &ZULPLMListFrameViewNode::IconName(IconId id) { return Icons().Name(id); }

// A node's slot is one of the row store's sizes.
static_assert(sizeof(ZULPLMListFrameViewNode) <= 128, "a row node fits the row store's slots");

void *ZULPLMListFrameViewNode::operator new(size_t size) {
  return ZULPLMListFrameRowStore::Take(size);
}

void ZULPLMListFrameViewNode::operator delete(void *p, size_t size) noexcept {
  ZULPLMListFrameRowStore::Give(p, size);
}

ZULPLMListFrameViewNode::ZULPLMListFrameViewNode(ZULIPLMListFrameObject *object)
    : _Object(object), _Component(object ? object->GetComponent() : nullptr) {}

ZULPLMListFrameViewNode::~ZULPLMListFrameViewNode() = default;

void ZULPLMListFrameViewNode::SetRow(
    const ZULUnicodeString &severityLabel, const ZULString &severityIcon,
    const ZULString &modificationIcon, const ZULUnicodeString &lockLabel, const ZULString &lockIcon,
    const ZULString &versionIcon, const ZULString &minorVersionIcon,
    const ZULUnicodeString &collabSpace, const ZULUnicodeString &comment, bool childRow) {
  _Keep(_SeverityLabel, severityLabel);
  _Keep(_LockLabel, lockLabel);
  _Keep(_Comment, comment);
  _NamePrefix.Assign(childRow ? ChildRowPrefix : std::string_view());
  _Keep(_CollabSpace, collabSpace);
  _SeverityIcon = IconIdOf(severityIcon);
  _ModificationIcon = IconIdOf(modificationIcon);
  _LockIcon = IconIdOf(lockIcon);
  _VersionIcon = IconIdOf(versionIcon);
  _MinorVersionIcon = IconIdOf(minorVersionIcon);
}

ZULUnicodeString ZULPLMListFrameViewNode::GetCommentFirstLine() const {
  const std::string_view comment = _Comment.View();
  return ZULUnicodeString(comment.substr(0, comment.find('\n')));
}

const ZULString &ZULPLMListFrameViewNode::CellIcon(int cell) const {
  switch (cell) {
  case ZULPLMCellSeverity:
    return IconName(_SeverityIcon);
  case ZULPLMCellModification:
    return IconName(_ModificationIcon);
  case ZULPLMCellLock:
    return IconName(_LockIcon);
  case ZULPLMCellVersion:
    return IconName(_VersionIcon);
  case ZULPLMCellMinorVersion:
    return IconName(_MinorVersionIcon);
  default:
    return ZULPLMEmptyString;
  }
}

const ZULUnicodeString *ZULPLMListFrameViewNode::CellLabel(int cell, bool singleRevision,
                                                           ZULUnicodeString &scratch) const {
  if (!_Object)
    return nullptr;
  const auto own = [&scratch](std::string_view text) {
    scratch.Str().assign(text);
    return &scratch;
  };
  switch (cell) {
  case ZULPLMCellTooltip:
    scratch = GetTooltip();
    return &scratch;
  case ZULPLMCellModificationTooltip:
    scratch = GetModificationTooltip(ZULString());
    return &scratch;
  case ZULPLMCellSeverity:
    return own(_SeverityLabel.View());
  case ZULPLMCellLock:
    return own(_LockLabel.View());
  case ZULPLMCellName: {
    // Most rows have no prefix: their name is the object's own text.
    const ZULUnicodeString *name = _Object->GetName();
    if (!name || _NamePrefix.empty())
      return name;
    const std::string_view prefix = _NamePrefix.View();
    std::string &label = scratch.Str();
    label.reserve(prefix.size() + name->Str().size());
    label.assign(prefix).append(name->Str());
    return &scratch;
  }
  case ZULPLMCellVersion:
    return singleRevision ? _Object->GetRevision() : _Object->GetVersion();
  case ZULPLMCellMinorVersion:
    return _Object->GetMinorVersion();
  case ZULPLMCellMaturity:
    return _Object->GetMaturity();
  case ZULPLMCellType:
    return _Object->GetTypeLabel();
  case ZULPLMCellComment: {
    const std::string_view comment = _Comment.View();
    return own(comment.substr(0, comment.find('\n')));
  }
  case ZULPLMCellGel:
    return _Object->GetGel();
  case ZULPLMCellCollabSpace:
    return _Object->GetCollabSpace();
  default:
    return nullptr;
  }
}

bool ZULPLMListFrameViewNode::CellLabelInPlace(int cell, bool singleRevision,
                                               std::string_view &label) const {
  const auto of = [&label](const ZULUnicodeString *text) {
    label = text ? std::string_view(text->Str()) : std::string_view();
    return true;
  };
  if (!_Object)
    return of(nullptr);
  switch (cell) {
  case ZULPLMCellTooltip:
  case ZULPLMCellModificationTooltip:
    return false;
  case ZULPLMCellSeverity:
    label = _SeverityLabel.View();
    return true;
  case ZULPLMCellLock:
    label = _LockLabel.View();
    return true;
  case ZULPLMCellName:
    if (!_NamePrefix.empty())
      return false;
    return of(_Object->GetName());
  case ZULPLMCellComment: {
    const std::string_view comment = _Comment.View();
    label = comment.substr(0, comment.find('\n'));
    return true;
  }
  default: {
    // Every other cell is the object's own text: no scratch is written.
    ZULUnicodeString unused;
    return of(CellLabel(cell, singleRevision, unused));
  }
  }
}

ZULPLMListFrameViewNode *ZULPLMListFrameViewNode::AsNode(ZULBaseUnknown *item) {
  return ZULAsOwnKind<ZULPLMListFrameViewNode>(item);
}

ZULPLMListFrameViewNode *ZULPLMListFrameViewNode::FromItem(ZULBaseUnknown *item) {
  if (!item)
    return nullptr;
  // Nearly every item is the node itself; the rest go through the object
  // modeler. Sorting and row lookup ask this for every row.
  if (ZULPLMListFrameViewNode *node = AsNode(item))
    return node;
  void *out = nullptr;
  if (item->QueryInterface(ZULBaseUnknown::IID(), &out) != S_OK || !out)
    return nullptr;
  ZULBaseUnknown_var unknown = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
  // The item holds the same component, so the node outlives this reference.
  return unknown->IsAKindOf(ClassName()) ? dynamic_cast<ZULPLMListFrameViewNode *>(unknown.get())
                                         : nullptr;
}
