#include "ZULPLMListFrameViewNode.h"

#include <cassert>
#include <deque>
#include <limits>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "ZULBaseUnknown_var.h"
#include "ZULPLMListFrameVocabulary.h"

ZUL_IMPLEMENT_CLASS(ZULPLMListFrameViewNode, ZULBaseUnknown, "ZULnull", ZULPLMListFrameFramework)

namespace {

const ZULUnicodeString ChildRowPrefix("   ");

// Every icon name any row was given, by id. Names are never dropped: they
// come from the vocabulary, so the table stays small, and an id stays valid
// for as long as the process lives, whichever model or thread made it.
struct IconTable {
  std::mutex Lock;
  std::deque<ZULString> Names{ZULString()};
  std::unordered_map<std::string, ZULPLMListFrameViewNode::IconId> Ids;
};

IconTable &Icons() {
  // Never destroyed: nodes may outlive every static of the program.
  static IconTable *const table = new IconTable;
  return *table;
}

} // namespace

ZULPLMListFrameViewNode::IconId ZULPLMListFrameViewNode::IconIdOf(const ZULString &name) {
  if (name.empty())
    return 0;
  // A fill passes the same few names row after row: the last ones seen on
  // this thread answer without the lock.
  struct Recent {
    std::string Name;
    IconId Id = 0;
  };
  thread_local Recent recent[8];
  thread_local unsigned next = 0;
  for (const Recent &r : recent)
    if (r.Id != 0 && r.Name == name.Str())
      return r.Id;

  IconTable &table = Icons();
  IconId id = 0;
  {
    std::lock_guard<std::mutex> guard(table.Lock);
    auto found = table.Ids.find(name.Str());
    if (found != table.Ids.end()) {
      id = found->second;
    } else {
      assert(table.Names.size() < std::numeric_limits<IconId>::max() && "icon ids run out");
      id = static_cast<IconId>(table.Names.size());
      table.Names.push_back(name);
      table.Ids.emplace(name.Str(), id);
    }
  }
  recent[next] = Recent{name.Str(), id};
  next = (next + 1) % 8;
  return id;
}

const ZULString &ZULPLMListFrameViewNode::IconName(IconId id) {
  if (id == 0)
    return ZULPLMEmptyString;
  IconTable &table = Icons();
  std::lock_guard<std::mutex> guard(table.Lock);
  assert(id < table.Names.size() && "an icon id comes from IconIdOf");
  // Elements of a deque stay where they are while it grows.
  return table.Names[id];
}

ZULPLMListFrameViewNode::ZULPLMListFrameViewNode(ZULIPLMListFrameObject *object)
    : _Object(object), _Component(object ? object->GetComponent() : nullptr) {}

ZULPLMListFrameViewNode::~ZULPLMListFrameViewNode() = default;

void ZULPLMListFrameViewNode::_SetText(TextSlot t, std::string_view text) {
  const uint32_t begin = t == 0 ? 0 : _End[t - 1];
  const uint32_t oldLength = _End[t] - begin;
  assert(_Texts.size() - oldLength + text.size() <= std::numeric_limits<uint32_t>::max() &&
         "a row's texts fit in 4 GiB");
  _Texts.replace(begin, oldLength, text);
  const auto newLength = static_cast<uint32_t>(text.size());
  for (int k = t; k < TextSlots; ++k)
    _End[k] = _End[k] - oldLength + newLength;
}

void ZULPLMListFrameViewNode::SetRow(
    const ZULUnicodeString &severityLabel, const ZULString &severityIcon,
    const ZULString &modificationIcon, const ZULUnicodeString &lockLabel, const ZULString &lockIcon,
    const ZULString &versionIcon, const ZULString &minorVersionIcon,
    const ZULUnicodeString &collabSpace, const ZULUnicodeString &comment, bool childRow) {
  const std::string *texts[TextSlots] = {&severityLabel.Str(), &lockLabel.Str(), &comment.Str(),
                                         &collabSpace.Str()};
  size_t total = 0;
  for (const std::string *t : texts)
    total += t->size();
  assert(total <= std::numeric_limits<uint32_t>::max() && "a row's texts fit in 4 GiB");
  _Texts.clear();
  _Texts.reserve(total);
  for (int k = 0; k < TextSlots; ++k) {
    _Texts += *texts[k];
    _End[k] = static_cast<uint32_t>(_Texts.size());
  }
  _SeverityIcon = IconIdOf(severityIcon);
  _ModificationIcon = IconIdOf(modificationIcon);
  _LockIcon = IconIdOf(lockIcon);
  _VersionIcon = IconIdOf(versionIcon);
  _MinorVersionIcon = IconIdOf(minorVersionIcon);
  _ChildRow = childRow;
}

ZULUnicodeString ZULPLMListFrameViewNode::GetNamePrefix() const {
  return _ChildRow ? ChildRowPrefix : ZULUnicodeString();
}

ZULUnicodeString ZULPLMListFrameViewNode::GetCommentFirstLine() const {
  const std::string_view comment = _Text(Comment);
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
    return own(_Text(Severity));
  case ZULPLMCellLock:
    return own(_Text(Lock));
  case ZULPLMCellName: {
    const ZULUnicodeString *name = _Object->GetName();
    if (!name || !_ChildRow)
      return name;
    scratch.Str().assign(ChildRowPrefix.Str()).append(name->Str());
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
    const std::string_view comment = _Text(Comment);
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

ZULPLMListFrameViewNode *ZULPLMListFrameViewNode::FromItem(ZULBaseUnknown *item) {
  if (!item)
    return nullptr;
  // Nearly every item is the node itself; the rest go through the object
  // modeler. Sorting and row lookup ask this for every row.
  if (typeid(*item) == typeid(ZULPLMListFrameViewNode))
    return static_cast<ZULPLMListFrameViewNode *>(item);
  void *out = nullptr;
  if (item->QueryInterface(ZULBaseUnknown::IID(), &out) != S_OK || !out)
    return nullptr;
  ZULBaseUnknown_var unknown = ZULBaseUnknown_var::Adopt(static_cast<ZULBaseUnknown *>(out));
  // The item holds the same component, so the node outlives this reference.
  return unknown->IsAKindOf(ClassName()) ? dynamic_cast<ZULPLMListFrameViewNode *>(unknown.get())
                                         : nullptr;
}
