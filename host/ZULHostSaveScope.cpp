#include "ZULHostSaveScope.h"

#include "ZULHostComponent.h"
#include "ZULHostJsonScanner.h"
#include "ZULHostVisibleText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// The fields of one object entry.

enum class FieldKind { Id, Type, Text, Bool, Exclusion, Lock, IdList, ParentId };

/// Which list of an object an id of an entry goes to.
enum class LinkKind { Children, Instances, Substitutes, Parent };

struct FieldSpec {
  // A view: every field of every entry is compared with one, and a name in
  // a message is made only for the message.
  std::string_view Name;
  FieldKind Kind;
  ZULHostText Text;
  void (ZULHostScopeObject::*SetBool)(bool);
  LinkKind Link;
};

using O = ZULHostScopeObject;
constexpr LinkKind NoLink = LinkKind::Children;

const FieldSpec Fields[] = {
    {"id", FieldKind::Id, ZULHostText::Count, nullptr, NoLink},
    {"type", FieldKind::Type, ZULHostText::Count, nullptr, NoLink},
    {"name", FieldKind::Text, ZULHostText::Name, nullptr, NoLink},
    {"lock", FieldKind::Lock, ZULHostText::Count, nullptr, NoLink},
    {"version", FieldKind::Text, ZULHostText::Version, nullptr, NoLink},
    {"minorVersion", FieldKind::Text, ZULHostText::MinorVersion, nullptr, NoLink},
    {"revision", FieldKind::Text, ZULHostText::Revision, nullptr, NoLink},
    {"maturity", FieldKind::Text, ZULHostText::Maturity, nullptr, NoLink},
    {"collabSpace", FieldKind::Text, ZULHostText::CollabSpace, nullptr, NoLink},
    {"typeLabel", FieldKind::Text, ZULHostText::TypeLabel, nullptr, NoLink},
    {"gel", FieldKind::Text, ZULHostText::Gel, nullptr, NoLink},
    {"icon", FieldKind::Text, ZULHostText::IconName, nullptr, NoLink},
    {"comment", FieldKind::Text, ZULHostText::Comment, nullptr, NoLink},
    {"new", FieldKind::Bool, ZULHostText::Count, &O::SetNew, NoLink},
    {"modified", FieldKind::Bool, ZULHostText::Count, &O::SetModified, NoLink},
    {"deleted", FieldKind::Bool, ZULHostText::Count, &O::SetDeleted, NoLink},
    {"exclusion", FieldKind::Exclusion, ZULHostText::Count, nullptr, NoLink},
    {"excludable", FieldKind::Bool, ZULHostText::Count, &O::SetExcludable, NoLink},
    {"exclusionEligible", FieldKind::Bool, ZULHostText::Count, &O::SetExclusionEligible, NoLink},
    {"exclusionBlocked", FieldKind::Bool, ZULHostText::Count, &O::SetExclusionBlocked, NoLink},
    {"restrictedChild", FieldKind::Bool, ZULHostText::Count, &O::SetRestrictedChild, NoLink},
    {"flagged", FieldKind::Bool, ZULHostText::Count, &O::SetFlagged, NoLink},
    {"newVersion", FieldKind::Bool, ZULHostText::Count, &O::SetNewVersion, NoLink},
    {"savedAsNew", FieldKind::Bool, ZULHostText::Count, &O::SetSavedAsNew, NoLink},
    {"savedAsNewBranch", FieldKind::Bool, ZULHostText::Count, &O::SetSavedAsNewBranch, NoLink},
    {"aggregatedChildren", FieldKind::Bool, ZULHostText::Count, &O::SetAggregatedChildren, NoLink},
    {"children", FieldKind::IdList, ZULHostText::Count, nullptr, LinkKind::Children},
    {"instances", FieldKind::IdList, ZULHostText::Count, nullptr, LinkKind::Instances},
    {"substitutes", FieldKind::IdList, ZULHostText::Count, nullptr, LinkKind::Substitutes},
    {"parent", FieldKind::ParentId, ZULHostText::Count, nullptr, LinkKind::Parent},
};
constexpr int FieldCount = static_cast<int>(sizeof(Fields) / sizeof(Fields[0]));
static_assert(FieldCount <= 32, "the fields seen in an entry are one 32-bit set");

/// The field named `name`, or -1. A hash lookup: it runs once per field of
/// every entry.
int FindField(std::string_view name) {
  static const std::unordered_map<std::string_view, int> byName = [] {
    std::unordered_map<std::string_view, int> m;
    for (int f = 0; f < FieldCount; ++f)
      m.emplace(Fields[f].Name, f);
    return m;
  }();
  auto it = byName.find(name);
  return it == byName.end() ? -1 : it->second;
}

std::string Quoted(std::string_view text) { return ZULHostQuoted(text); }

/// The file's text as Quoted shows it, without the quote marks: for a token
/// the message quotes in its own way, or an id in a list of them. A
/// character that shows nothing must show there too, or two ids, or a
/// token and what the author meant, look alike.
std::string QuotedInside(std::string_view text) {
  std::string quoted = ZULHostQuoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

/// The name that starts the messages about `source`: printable whatever the
/// caller was given, and never empty.
std::string SourceLabel(const std::string &source) {
  return source.empty() ? std::string("\"\"") : ZULHostVisibleText(source);
}

/// "1 GiB" for the messages about the limit.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t GiB = std::size_t(1) << 30, MiB = std::size_t(1) << 20;
  if (bytes % GiB == 0)
    return std::to_string(bytes / GiB) + " GiB";
  if (bytes % MiB == 0)
    return std::to_string(bytes / MiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

/// An id of an entry waiting for every object to be read: ids may name
/// objects further down the file.
struct PendingLink {
  int Owner;  ///< 1-based index of the object whose entry names the id
  int ListNo; ///< which id list of the file it came from (duplicate check)
  LinkKind Kind;
  /// The id, in the reader's one text of pending ids: a text of its own per
  /// link would cost a million allocations on a big scope.
  std::uint32_t IdAt, IdSize;
};

/// The links of one kind as a graph over object indexes: the targets of
/// object k are To[First[k] .. First[k + 1]), so that a walk along them needs
/// no lookup per step.
struct LinkGraph {
  std::vector<int> First, To;
};

const char *LinkFieldName(LinkKind kind) {
  switch (kind) {
  case LinkKind::Children:
    return "children";
  case LinkKind::Instances:
    return "instances";
  case LinkKind::Substitutes:
    return "substitutes";
  case LinkKind::Parent:
    return "parent";
  }
  return "";
}

// ---------------------------------------------------------------------------
// The reader. It takes the file as a stream of parse events rather than as a
// document: a scope of a million objects would otherwise cost its size many
// times over in memory, and twice the time.

/// A value event of the parser, whatever its JSON type.
struct Scalar {
  enum Kind { Null, Bool, Integer, Float, String, Binary, Container } Type;
  bool BoolValue = false;
  bool IntegerFits = false; ///< IntegerValue holds the number exactly
  std::int64_t IntegerValue = 0;
  std::string *StringValue = nullptr;
};

class ScopeReader final : public nlohmann::json_sax<nlohmann::json> {
public:
  /// `nulAt`: offset of the first NUL byte of the text, or npos, as far as
  /// the text was read. The parser takes a NUL for the end of the text; the
  /// reader knows better.
  ScopeReader(ZULHostSaveScope &scope, const std::string &source, const std::size_t &nulAt)
      : _Scope(scope), _Source(source), _NulAt(nulAt) {
    std::fill(std::begin(_NextField), std::end(_NextField), -1);
  }
  ~ScopeReader() override {
    if (_Current)
      _Current->Release();
    for (size_t k = _Adopted; k < _Read.size(); ++k)
      _Read[k]->Release();
  }
  ScopeReader(const ScopeReader &) = delete;
  ScopeReader &operator=(const ScopeReader &) = delete;

  /// The first fault met, empty while there is none.
  const std::string &Error() const { return _Error; }
  /// The objects whose entry was read whole.
  int ObjectsRead() const { return static_cast<int>(_Read.size()); }

  /// After a parse without fault: enters the objects in the scope, attaches
  /// the ids of every entry and checks that children, parents and
  /// substitutes never lead back to where they started.
  bool Finish();

  // nlohmann::json_sax
  bool null() override { return _OnScalar({Scalar::Null}); }
  bool boolean(bool value) override {
    Scalar s{Scalar::Bool};
    s.BoolValue = value;
    return _OnScalar(s);
  }
  bool number_integer(number_integer_t value) override {
    Scalar s{Scalar::Integer};
    s.IntegerFits = true;
    s.IntegerValue = value;
    return _OnScalar(s);
  }
  bool number_unsigned(number_unsigned_t value) override {
    Scalar s{Scalar::Integer};
    s.IntegerFits = value <= static_cast<number_unsigned_t>(INT64_MAX);
    s.IntegerValue = s.IntegerFits ? static_cast<std::int64_t>(value) : INT64_MAX;
    return _OnScalar(s);
  }
  bool number_float(number_float_t, const string_t &text) override {
    // The parser hands an integer too large for 64 bits over as a float:
    // it is still an integer of the file, one out of every range.
    if (text.find_first_of(".eE") == string_t::npos) {
      Scalar s{Scalar::Integer};
      s.IntegerFits = false;
      s.IntegerValue = !text.empty() && text[0] == '-' ? INT64_MIN : INT64_MAX;
      return _OnScalar(s);
    }
    return _OnScalar({Scalar::Float});
  }
  bool string(string_t &value) override {
    Scalar s{Scalar::String};
    s.StringValue = &value;
    return _OnScalar(s);
  }
  bool binary(binary_t &) override { return _OnScalar({Scalar::Binary}); }
  bool start_object(std::size_t) override;
  bool key(string_t &name) override;
  bool end_object() override;
  bool start_array(std::size_t) override;
  bool end_array() override;
  bool parse_error(std::size_t position, const std::string &,
                   const nlohmann::detail::exception &e) override;

private:
  enum class State {
    Top,        ///< before the top-level value
    Root,       ///< in the top-level object, between fields
    RootValue,  ///< after the key "objects"
    Objects,    ///< in the "objects" array, between entries
    Entry,      ///< in an entry, between fields
    EntryValue, ///< after the key of a field of an entry
    IdList,     ///< in the array of an id-list field
    Lock,       ///< in the "lock" object, between its fields
    LockValue,  ///< after "owner" or "text" in the lock
    Done        ///< after the top-level object
  };

  bool _OnScalar(const Scalar &value);
  /// `open` as for _FailInEntry.
  bool _SetField(const Scalar &value, int open);
  bool _EndEntry();
  /// The scope's copy of `text`, one for all the entries that have it: the
  /// maturities, types and spaces of a large scope are few.
  /// `text` is the parser's, which reuses its room for the next value: what
  /// is kept is a copy of the size of the text.
  ZULHostTextStore::Handle _SharedText(ZULHostText field, const std::string &text);

  bool _Fail(std::string message) {
    _Error = _Source + ": " + std::move(message);
    return false;
  }
  /// A fault inside the current entry. Its message names the entry by its
  /// id; when the id comes later in the entry the rest of the entry is read
  /// (and ignored) until the id or the entry's end is met. `open` is the
  /// number of arrays and objects open inside the entry at the fault.
  bool _FailInEntry(std::string message, int open);
  /// Skips the events of a faulty entry; false when the entry is over.
  bool _Skip(bool opens, bool closes, const std::string *keyName, const Scalar *value);
  std::string _EntryLabel() const;
  std::string_view _CurrentFieldName() const { return Fields[_Field].Name; }
  bool _EnterObjects();
  /// Attaches the links and gathers those of `kinds` into `graphs`, one each.
  bool _AttachLinks(const LinkKind (&kinds)[3], LinkGraph (&graphs)[3]);
  /// Refuses the first cycle of `graph`, named "cycle of WHAT: ...".
  bool _CheckNoCycle(const LinkGraph &graph, const char *what);
  /// "A -> B -> A" for the objects of `cycle`, in order.
  std::string _CycleText(const std::vector<int> &cycle) const;

  ZULHostSaveScope &_Scope;
  const std::string &_Source;
  const std::size_t &_NulAt;
  std::string _Error;
  State _State = State::Top;
  bool _SeenObjects = false;

  // The entry being read.
  int _EntryNo = 0;
  ZULHostScopeObject *_Current = nullptr;
  bool _HasId = false, _HasType = false;
  std::uint32_t _SeenFields = 0;
  /// The field that followed each field (the last entry: the first field)
  /// in the entry before, or -1.
  int _NextField[FieldCount + 1];
  int _Field = 0;
  int _LockField = 0; ///< 1 owner, 2 text
  unsigned _SeenLockFields = 0;
  int _ListNo = 0;

  // A faulty entry being skipped for its id.
  bool _Skipping = false;
  std::string _PendingFault;
  int _SkipDepth = 0;
  bool _SkipAfterIdKey = false;

  // The objects read, entered in the scope once all are known: its index of
  // ids is then built at its final size in one go.
  std::vector<ZULHostScopeObject *> _Read;
  size_t _Adopted = 0;
  std::vector<PendingLink> _Links;
  std::string _LinkIds;
  void _AddLink(int listNo, LinkKind kind, const std::string &id) {
    _Links.push_back({_EntryNo, listNo, kind, static_cast<std::uint32_t>(_LinkIds.size()),
                      static_cast<std::uint32_t>(id.size())});
    _LinkIds += id;
  }
  std::string_view _LinkId(const PendingLink &link) const {
    return std::string_view(_LinkIds).substr(link.IdAt, link.IdSize);
  }
  struct SharedTexts {
    ZULHostTextIndex Index;
    std::vector<ZULHostTextStore::Handle> Kept; ///< number n of Index is Kept[n - 1]
    ZULHostTextStore::Handle Last = ZULHostTextStore::None;
    size_t Seen = 0;
    bool Off = false;
  };
  SharedTexts _Shared[static_cast<int>(ZULHostText::Count)];
};

ZULHostTextStore::Handle ScopeReader::_SharedText(ZULHostText field, const std::string &text) {
  SharedTexts &shared = _Shared[static_cast<int>(field)];
  if (shared.Off)
    return _Scope.KeepText(text);
  ++shared.Seen;
  const ZULHostTextStore &store = _Scope.Texts();
  // Neighbours in a file often have the same text (the parts of one
  // assembly): the last one is tried before the index.
  if (shared.Last != ZULHostTextStore::None && store.At(shared.Last).Str() == text)
    return shared.Last;
  const std::size_t hash = ZULHostTextIndex::Hash(text);
  auto textOf = [&shared, &store](int n) -> std::string_view {
    return store.At(shared.Kept[static_cast<size_t>(n) - 1]).Str();
  };
  if (int n = shared.Index.Find(text, hash, textOf))
    return shared.Last = shared.Kept[static_cast<size_t>(n) - 1];
  const ZULHostTextStore::Handle kept = _Scope.KeepText(text);
  shared.Kept.push_back(kept);
  shared.Index.Insert(hash, static_cast<int>(shared.Kept.size()), textOf);
  shared.Last = kept;
  // A field whose texts are mostly all different (names, comments) is not
  // worth an index as large as the scope.
  if (shared.Index.Size() > 256 && 2 * shared.Index.Size() > shared.Seen) {
    shared.Off = true;
    shared.Index.Clear();
    std::vector<ZULHostTextStore::Handle>().swap(shared.Kept);
    shared.Last = ZULHostTextStore::None;
  }
  return kept;
}

std::string ScopeReader::_EntryLabel() const {
  std::string label = "object " + std::to_string(_EntryNo);
  if (_HasId)
    label += " (" + Quoted(_Current->Id()) + ")";
  return label;
}

bool ScopeReader::_FailInEntry(std::string message, int open) {
  // An id that is itself the fault is not to be looked for again.
  if (_HasId || (_State == State::EntryValue && Fields[_Field].Kind == FieldKind::Id))
    return _Fail(_EntryLabel() + ": " + message);
  _Skipping = true;
  _PendingFault = std::move(message);
  _SkipDepth = open;
  _SkipAfterIdKey = false;
  return true;
}

bool ScopeReader::_Skip(bool opens, bool closes, const std::string *keyName, const Scalar *value) {
  bool afterIdKey = std::exchange(_SkipAfterIdKey, false);
  if (opens) {
    ++_SkipDepth;
    return true;
  }
  if (closes) {
    if (_SkipDepth == 0) // the entry's own end
      return _Fail(_EntryLabel() + ": " + _PendingFault);
    --_SkipDepth;
    return true;
  }
  if (keyName) {
    _SkipAfterIdKey = _SkipDepth == 0 && *keyName == "id";
    return true;
  }
  if (afterIdKey && value && value->Type == Scalar::String && !value->StringValue->empty()) {
    _Current->SetId(*value->StringValue);
    _HasId = true;
    return _Fail(_EntryLabel() + ": " + _PendingFault);
  }
  return true;
}

bool ScopeReader::_OnScalar(const Scalar &value) {
  if (_Skipping)
    return _Skip(false, false, nullptr, &value);
  switch (_State) {
  case State::Top:
    return _Fail("the top level is not a JSON object");
  case State::RootValue:
    return _Fail("\"objects\" is not an array");
  case State::Objects:
    ++_EntryNo;
    return _Fail("object " + std::to_string(_EntryNo) + " is not a JSON object");
  case State::EntryValue:
    if (!_SetField(value, 0))
      return false;
    if (!_Skipping)
      _State = State::Entry;
    return true;
  case State::IdList:
    if (value.Type != Scalar::String)
      return _FailInEntry(std::string(_CurrentFieldName()) + ": expected a list of ids", 1);
    _AddLink(_ListNo, Fields[_Field].Link, *value.StringValue);
    return true;
  case State::LockValue: {
    const char *what = _LockField == 1 ? "owner" : "text";
    if (value.Type != Scalar::String)
      return _FailInEntry(std::string("lock: ") + what + ": expected a string", 1);
    const std::string &text = *value.StringValue;
    if (_LockField == 2) {
      _Current->ShareText(ZULHostText::LockText, _Scope.Texts(),
                          _SharedText(ZULHostText::LockText, *value.StringValue));
    } else if (text == "me") {
      _Current->SetLockOwner(ZULHostLockOwner::Me);
    } else if (text == "other") {
      _Current->SetLockOwner(ZULHostLockOwner::Other);
    } else if (text.empty()) {
      _Current->SetLockOwner(ZULHostLockOwner::None);
    } else {
      return _FailInEntry("lock: owner: expected \"me\", \"other\" or \"\", not " + Quoted(text),
                          1);
    }
    _State = State::Lock;
    return true;
  }
  default: // the parser sends no value where a key or an end is due
    return _Fail("unexpected value");
  }
}

bool ScopeReader::_SetField(const Scalar &value, int open) {
  const FieldSpec &spec = Fields[_Field];
  const std::string_view field = spec.Name;
  switch (spec.Kind) {
  case FieldKind::Id:
    if (value.Type != Scalar::String)
      return _FailInEntry("id: expected a string", open);
    if (value.StringValue->empty())
      return _FailInEntry("id: the id is empty", open);
    _Current->SetId(*value.StringValue); // a copy: see _SharedText
    _HasId = true;
    return true;
  case FieldKind::Type:
    if (value.Type != Scalar::Integer)
      return _FailInEntry("type: expected an integer", open);
    if (!value.IntegerFits || value.IntegerValue < 0 || value.IntegerValue > ZULPLMPort)
      return _FailInEntry("type: unknown type code " +
                              (value.IntegerFits        ? std::to_string(value.IntegerValue)
                               : value.IntegerValue < 0 ? std::string("(too small)")
                                                        : std::string("(too large)")) +
                              " (expected 0 to 5)",
                          open);
    _Current->SetType(static_cast<int>(value.IntegerValue));
    _HasType = true;
    return true;
  case FieldKind::Text:
    if (value.Type != Scalar::String)
      return _FailInEntry(std::string(field) + ": expected a string", open);
    _Current->ShareText(spec.Text, _Scope.Texts(), _SharedText(spec.Text, *value.StringValue));
    return true;
  case FieldKind::Bool:
    if (value.Type != Scalar::Bool)
      return _FailInEntry(std::string(field) + ": expected true or false", open);
    (_Current->*spec.SetBool)(value.BoolValue);
    return true;
  case FieldKind::Exclusion:
    if (value.Type != Scalar::Integer || !value.IntegerFits || value.IntegerValue < 0 ||
        value.IntegerValue > 2)
      return _FailInEntry("exclusion: expected 0, 1 or 2", open);
    _Current->SetExclusionStatus(static_cast<int>(value.IntegerValue));
    return true;
  case FieldKind::Lock:
    return _FailInEntry("lock: expected an object with \"owner\" and \"text\"", open);
  case FieldKind::IdList:
    return _FailInEntry(std::string(field) + ": expected a list of ids", open);
  case FieldKind::ParentId:
    if (value.Type != Scalar::String)
      return _FailInEntry("parent: expected an id", open);
    _AddLink(++_ListNo, LinkKind::Parent, *value.StringValue);
    return true;
  }
  return true;
}

bool ScopeReader::start_object(std::size_t) {
  if (_Skipping)
    return _Skip(true, false, nullptr, nullptr);
  switch (_State) {
  case State::Top:
    _State = State::Root;
    return true;
  case State::RootValue:
    return _Fail("\"objects\" is not an array");
  case State::Objects:
    ++_EntryNo;
    _Current = new ZULHostScopeObject();
    _HasId = _HasType = false;
    _SeenFields = 0;
    _State = State::Entry;
    return true;
  case State::EntryValue:
    if (Fields[_Field].Kind == FieldKind::Lock) {
      _SeenLockFields = 0;
      _State = State::Lock;
      return true;
    }
    return _SetField({Scalar::Container}, 1);
  case State::IdList:
    return _FailInEntry(std::string(_CurrentFieldName()) + ": expected a list of ids", 2);
  case State::LockValue:
    return _FailInEntry(
        std::string("lock: ") + (_LockField == 1 ? "owner" : "text") + ": expected a string", 2);
  default:
    return _Fail("unexpected object");
  }
}

bool ScopeReader::start_array(std::size_t) {
  if (_Skipping)
    return _Skip(true, false, nullptr, nullptr);
  switch (_State) {
  case State::Top:
    return _Fail("the top level is not a JSON object");
  case State::RootValue:
    _SeenObjects = true;
    _State = State::Objects;
    return true;
  case State::Objects:
    ++_EntryNo;
    return _Fail("object " + std::to_string(_EntryNo) + " is not a JSON object");
  case State::EntryValue:
    if (Fields[_Field].Kind == FieldKind::IdList) {
      ++_ListNo;
      _State = State::IdList;
      return true;
    }
    return _SetField({Scalar::Container}, 1);
  case State::IdList:
    return _FailInEntry(std::string(_CurrentFieldName()) + ": expected a list of ids", 2);
  case State::LockValue:
    return _FailInEntry(
        std::string("lock: ") + (_LockField == 1 ? "owner" : "text") + ": expected a string", 2);
  default:
    return _Fail("unexpected array");
  }
}

bool ScopeReader::key(string_t &name) {
  if (_Skipping)
    return _Skip(false, false, &name, nullptr);
  switch (_State) {
  case State::Root:
    if (name != "objects")
      return _Fail("unknown field " + Quoted(name) + " at the top level");
    if (_SeenObjects)
      return _Fail("\"objects\" is given twice");
    _State = State::RootValue;
    return true;
  case State::Entry: {
    // The entries of a file mostly list their fields in the same order: the
    // field that came after the previous one last time is tried first.
    int &next = _NextField[_SeenFields == 0 ? FieldCount : _Field];
    int f = next >= 0 && name == Fields[next].Name ? next : FindField(name);
    if (f >= 0)
      next = f;
    if (f < 0)
      return _FailInEntry("unknown field " + Quoted(name), 0);
    if (_SeenFields & (1u << f))
      return _FailInEntry("field " + Quoted(name) + " is given twice", 0);
    _SeenFields |= 1u << f;
    _Field = f;
    _State = State::EntryValue;
    return true;
  }
  case State::Lock: {
    int f = name == "owner" ? 1 : name == "text" ? 2 : 0;
    if (f == 0)
      return _FailInEntry("lock: unknown field " + Quoted(name), 1);
    if (_SeenLockFields & (1u << f))
      return _FailInEntry("lock: field " + Quoted(name) + " is given twice", 1);
    _SeenLockFields |= 1u << f;
    _LockField = f;
    _State = State::LockValue;
    return true;
  }
  default:
    return _Fail("unexpected key " + Quoted(name));
  }
}

bool ScopeReader::end_object() {
  if (_Skipping)
    return _Skip(false, true, nullptr, nullptr);
  switch (_State) {
  case State::Root:
    if (!_SeenObjects)
      return _Fail("\"objects\" is missing");
    _State = State::Done;
    return true;
  case State::Entry:
    if (!_EndEntry())
      return false;
    _State = State::Objects;
    return true;
  case State::Lock:
    _State = State::Entry;
    return true;
  default:
    return _Fail("unexpected end of object");
  }
}

bool ScopeReader::end_array() {
  if (_Skipping)
    return _Skip(false, true, nullptr, nullptr);
  switch (_State) {
  case State::Objects:
    _State = State::Root;
    return true;
  case State::IdList:
    _State = State::Entry;
    return true;
  default:
    return _Fail("unexpected end of array");
  }
}

bool ScopeReader::_EndEntry() {
  if (!_HasId)
    return _Fail(_EntryLabel() + ": missing \"id\"");
  if (!_HasType)
    return _Fail(_EntryLabel() + ": missing \"type\"");
  _Read.push_back(std::exchange(_Current, nullptr));
  return true;
}

bool ScopeReader::parse_error(std::size_t position, const std::string &,
                              const nlohmann::detail::exception &e) {
  if (_Skipping) // the entry's own fault came first in the text
    return _Fail(_EntryLabel() + ": " + _PendingFault);
  // The parser stops at a NUL as at the end of the text, and its message
  // would blame a missing end rather than the byte that is there.
  if (_NulAt != std::string::npos && position > _NulAt)
    return _Fail("malformed JSON at byte " + std::to_string(_NulAt + 1) + ": NUL byte");
  // what() reads "[json.exception.parse_error.101] parse error at line 1,
  // column 5: ..."; the bracketed tag means nothing to the author of a file.
  std::string detail = e.what();
  if (std::size_t tag = detail.find("] "); detail.starts_with("[") && tag != std::string::npos)
    detail.erase(0, tag + 2);
  // The token last read, or the number that overflowed, is the file's text
  // and may be a whole long string or a thousand digits.
  std::size_t token = std::string::npos;
  for (std::string_view quote :
       {std::string_view("; last read: '"), std::string_view(" parsing '")})
    if (token == std::string::npos && (token = detail.find(quote)) != std::string::npos)
      token += quote.size();
  // The quotation ends at the last quote mark: the token may hold some.
  const std::size_t close = detail.rfind('\'');
  if (token != std::string::npos && close != std::string::npos && close >= token) {
    detail = ZULHostVisibleText(std::string_view(detail).substr(0, token)) +
             QuotedInside(std::string_view(detail).substr(token, close - token)) +
             ZULHostVisibleText(std::string_view(detail).substr(close));
  } else {
    detail = ZULHostVisibleText(detail);
  }
  return _Fail("malformed JSON at byte " + std::to_string(position) + ": " + detail);
}

bool ScopeReader::Finish() {
  // A NUL after a whole document: the parser stopped there without a word.
  if (_NulAt != std::string::npos)
    return _Fail("malformed JSON at byte " + std::to_string(_NulAt + 1) + ": NUL byte");
  // A cycle of children never ends a walk down the scope; a cycle of
  // parents among aggregating objects leaves each one zoomed out of sight
  // under another; a cycle of substitutes gives none of them a row.
  const LinkKind kinds[3] = {LinkKind::Children, LinkKind::Parent, LinkKind::Substitutes};
  LinkGraph graphs[3];
  return _EnterObjects() && _AttachLinks(kinds, graphs) && _CheckNoCycle(graphs[0], "children") &&
         _CheckNoCycle(graphs[1], "parents") && _CheckNoCycle(graphs[2], "substitutes");
}

bool ScopeReader::_EnterObjects() {
  _Scope.Reserve(static_cast<int>(_Read.size()));
  // Each object's slots in the two indexes lie anywhere in tables of tens
  // of megabytes: they are asked for some objects ahead, so that they come
  // in while the objects before are entered.
  constexpr size_t Ahead = 16;
  for (; _Adopted < _Read.size(); ++_Adopted) {
    ZULHostScopeObject *object = _Read[_Adopted];
    if (_Adopted + Ahead < _Read.size())
      _Scope.PrefetchAdopt(_Read[_Adopted + Ahead]);
    if (!_Scope.Adopt(object))
      return _Fail("object " + std::to_string(_Adopted + 1) + " (" + Quoted(object->Id()) +
                   "): the id is already used by object " +
                   std::to_string(_Scope.IndexOf(object->Id())));
  }
  std::vector<ZULHostScopeObject *>().swap(_Read);
  _Adopted = 0;
  return true;
}

bool ScopeReader::_AttachLinks(const LinkKind (&kinds)[3], LinkGraph (&graphs)[3]) {
  const size_t n = static_cast<size_t>(_Scope.Size());
  auto graphOf = [&](LinkKind kind) -> LinkGraph * {
    for (int g = 0; g < 3; ++g)
      if (kinds[g] == kind)
        return &graphs[g];
    return nullptr;
  };
  for (LinkGraph &graph : graphs)
    graph.First.assign(n + 2, 0);
  for (const PendingLink &link : _Links)
    if (LinkGraph *graph = graphOf(link.Kind))
      ++graph->First[static_cast<size_t>(link.Owner) + 1];
  std::vector<int> filled[3];
  for (int g = 0; g < 3; ++g) {
    std::vector<int> &first = graphs[g].First;
    for (size_t k = 1; k < first.size(); ++k)
      first[k] += first[k - 1];
    graphs[g].To.assign(static_cast<size_t>(first.back()), 0);
    filled[g].assign(first.begin(), first.end() - 1);
  }
  // Each list of children is made at its size at once: grown one child at
  // a time it would keep room to spare, in a scope with a child list for
  // every fifth object.
  if (const LinkGraph *children = graphOf(LinkKind::Children))
    for (size_t owner = 1; owner <= n; ++owner)
      if (int count = children->First[owner + 1] - children->First[owner])
        _Scope.Object(static_cast<int>(owner))->ReserveChildren(count);
  // The list each object was last named in, to find an id named twice in
  // one list without a set per list.
  std::vector<int> lastList(n + 1, 0);

  // As for entering the objects: each id's slot is asked for ahead.
  constexpr size_t Ahead = 16;
  for (size_t k = 0; k < _Links.size(); ++k) {
    const PendingLink &link = _Links[k];
    if (k + Ahead < _Links.size())
      _Scope.PrefetchIndexOf(_LinkId(_Links[k + Ahead]));
    ZULHostScopeObject *owner = _Scope.Object(link.Owner);
    auto where = [&] {
      return "object " + std::to_string(link.Owner) + " (" + Quoted(owner->Id()) +
             "): " + LinkFieldName(link.Kind) + ": ";
    };
    const std::string_view id = _LinkId(link);
    int target = _Scope.IndexOf(id);
    if (target == 0)
      return _Fail(where() + "unknown id " + Quoted(id));
    if (lastList[static_cast<size_t>(target)] == link.ListNo)
      return _Fail(where() + Quoted(id) + " is listed twice");
    lastList[static_cast<size_t>(target)] = link.ListNo;
    ZULHostScopeObject *object = _Scope.Object(target);
    switch (link.Kind) {
    case LinkKind::Children:
      owner->AddChild(object);
      break;
    case LinkKind::Instances:
      owner->AddInstance(object);
      break;
    case LinkKind::Substitutes:
      owner->AddSubstitute(object);
      break;
    case LinkKind::Parent:
      if (object == owner)
        return _Fail(where() + "an object cannot be its own parent");
      owner->SetParentObject(object);
      break;
    }
    if (LinkGraph *graph = graphOf(link.Kind)) {
      int &next = filled[graph - graphs][static_cast<size_t>(link.Owner)];
      graph->To[static_cast<size_t>(next++)] = target;
    }
  }
  std::vector<PendingLink>().swap(_Links);
  std::string().swap(_LinkIds);
  return true;
}

std::string ScopeReader::_CycleText(const std::vector<int> &cycle) const {
  auto id = [&](int index) { return QuotedInside(_Scope.Object(index)->Id()); };
  // A cycle through thousands of objects would make a message nobody reads:
  // its start and its end are enough to find it.
  constexpr size_t Shown = 8;
  const bool cut = cycle.size() > 2 * Shown;
  std::string text;
  for (size_t k = 0; k < cycle.size(); ++k) {
    if (cut && k == Shown) {
      text += "... -> ";
      k = cycle.size() - Shown;
    }
    text += id(cycle[k]) + " -> ";
  }
  text += id(cycle.front());
  if (cut)
    text += " (" + std::to_string(cycle.size()) + " objects)";
  return text;
}

bool ScopeReader::_CheckNoCycle(const LinkGraph &graph, const char *what) {
  // Depth first, without recursion: a chain of a million children must not
  // exhaust the stack. Colours: 0 not reached, 1 on the path, 2 done.
  const int n = _Scope.Size();
  const std::vector<int> &first = graph.First;
  std::vector<unsigned char> colour(static_cast<size_t>(n) + 1, 0);
  struct Step {
    int Object;
    int Next; // position in graph.To of the next target to visit
  };
  std::vector<Step> path;
  for (int root = 1; root <= n; ++root) {
    if (colour[static_cast<size_t>(root)] != 0)
      continue;
    colour[static_cast<size_t>(root)] = 1;
    path.push_back({root, first[static_cast<size_t>(root)]});
    while (!path.empty()) {
      Step &top = path.back();
      if (top.Next == first[static_cast<size_t>(top.Object) + 1]) {
        colour[static_cast<size_t>(top.Object)] = 2;
        path.pop_back();
        continue;
      }
      int target = graph.To[static_cast<size_t>(top.Next++)];
      if (colour[static_cast<size_t>(target)] == 0) {
        colour[static_cast<size_t>(target)] = 1;
        path.push_back({target, first[static_cast<size_t>(target)]});
      } else if (colour[static_cast<size_t>(target)] == 1) {
        // The target is on the path: the cycle runs from it to the top.
        size_t from = path.size() - 1;
        while (path[from].Object != target)
          --from;
        std::vector<int> cycle;
        for (size_t k = from; k < path.size(); ++k)
          cycle.push_back(path[k].Object);
        return _Fail(std::string("cycle of ") + what + ": " + _CycleText(cycle));
      }
    }
  }
  return true;
}

std::string TooLarge(const std::string &label, const char *what) {
  return label + ": the " + what + " is larger than " + SizeText(ZULHostSaveScope::MaxFileSize) +
         ", the limit of a save scope";
}

/// Parses into a scope: `parse(reader)` runs the parser over the source with
/// `reader` taking its events. `label`: the source's name as it starts every message; `nulAt`: as
/// for ScopeReader; `sourceFault`: called once the parse is over, a message when the source itself
/// failed (too large, unreadable), which then wins over what the parser made of its truncated text.
template <class ParseWith, class SourceFault>
std::unique_ptr<ZULHostSaveScope> Parse(ParseWith parse, const std::string &label,
                                        const std::size_t &nulAt, SourceFault sourceFault,
                                        std::string &error) {
  auto scope = std::make_unique<ZULHostSaveScope>();
  ScopeReader reader(*scope, label, nulAt);
  bool parsed = parse(reader);
  error = sourceFault();
  if (!error.empty())
    return nullptr;
  if (parsed && reader.Finish()) {
    error.clear();
    return scope;
  }
  error = reader.Error().empty() ? label + ": malformed JSON" : reader.Error();
  return nullptr;
}

/// The quick first reading of a source: the scanner, feeding the same reader
/// as the full parser would. Every text that goes wrong while it is parsed is
/// read again by the full parser, whose messages the files' authors get; a
/// fault found once every object is known (an unknown id, a cycle) is the
/// same whichever parser read the text, and is reported at once.
enum class QuickRead { Loaded, Refused, ReadAgain };
template <class Source, class SourceFault>
QuickRead ParseQuickly(Source &source, const std::string &label, SourceFault sourceFault,
                       std::unique_ptr<ZULHostSaveScope> &result, std::string &error) {
  const std::size_t noNul = std::string::npos;
  auto scope = std::make_unique<ZULHostSaveScope>();
  ScopeReader reader(*scope, label, noNul);
  source.Reading(reader);
  ZULHostJsonScanner<ScopeReader, Source> scanner(reader, source);
  const bool whole = scanner.Run() == ZULHostJsonScanner<ScopeReader, Source>::Result::Done;
  error = sourceFault();
  if (!error.empty())
    return QuickRead::Refused;
  if (!whole)
    return QuickRead::ReadAgain;
  if (!reader.Finish()) {
    error = reader.Error();
    return QuickRead::Refused;
  }
  error.clear();
  result = std::move(scope);
  return QuickRead::Loaded;
}

/// A scope file open for reading; closed with it.
struct ScopeFile {
  int Fd = -1;
  ScopeFile() = default;
  ScopeFile(const ScopeFile &) = delete;
  ScopeFile &operator=(const ScopeFile &) = delete;
  ~ScopeFile() {
    if (Fd >= 0)
      ::close(Fd);
  }
};

/// Reads the next block of a scope file after `readBefore` bytes: its size,
/// or 0 at the end (`failed` set to the system's error when the reading
/// broke) or when the block would take the file past the limit of a scope
/// (`tooLarge` set). The scanner's blocks and the full parser's share it, so
/// both refuse alike. A block is filled as far as the file goes, so that a
/// pipe's short reads cost no more blocks than a file's.
std::size_t readBlock(ScopeFile &in, char *block, std::size_t size, std::size_t readBefore,
                      int &failed, bool &tooLarge) {
  std::size_t n = 0;
  while (n < size) {
    const ssize_t got = ::read(in.Fd, block + n, size - n);
    if (got > 0) {
      n += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0 && n == 0)
      failed = errno;
    break;
  }
  if (n == 0)
    return 0;
  if (n > ZULHostSaveScope::MaxFileSize - readBefore) {
    tooLarge = true;
    return 0;
  }
  return n;
}

/// A text in memory, as one block.
struct TextBlock {
  const std::string &Text;
  bool Given = false;
  void Reading(const ScopeReader &) {}
  bool Next(const char *&begin, const char *&end) {
    if (std::exchange(Given, true))
      return false;
    begin = Text.data();
    end = begin + Text.size();
    return true;
  }
};

/// A regular file read in blocks for the scanner, with the same limit and
/// the same progress calls as the full parser's source. It needs no watch
/// for NUL bytes: the scanner gives up on them.
class FileBlocks {
public:
  FileBlocks(ScopeFile &in, const ZULHostSaveScope::Progress *progress)
      : _In(in), _Progress(progress) {}
  /// The reader whose objects the progress calls count.
  void Reading(const ScopeReader &reader) { _Reader = &reader; }

  bool Next(const char *&begin, const char *&end) {
    if (_Over)
      return false;
    const std::size_t n = readBlock(_In, _Block.get(), BlockSize, _Read, _Failed, _TooLarge);
    if (n == 0) {
      _Over = true;
      return false;
    }
    _Read += n;
    if (_Progress && *_Progress && !(*_Progress)(_Read, _Reader->ObjectsRead())) {
      _Over = _Cancelled = true;
      return false;
    }
    begin = _Block.get();
    end = begin + n;
    return true;
  }

  /// The bytes told to the progress callback so far.
  std::size_t Told() const { return _Read; }
  bool Cancelled() const { return _Cancelled; }
  bool TooLarge() const { return _TooLarge; }
  int Failed() const { return _Failed; }

private:
  static constexpr std::size_t BlockSize = 1 << 16;
  ScopeFile &_In;
  const ZULHostSaveScope::Progress *_Progress;
  const ScopeReader *_Reader = nullptr;
  std::unique_ptr<char[]> _Block = std::make_unique<char[]>(BlockSize);
  std::size_t _Read = 0;
  bool _Over = false, _TooLarge = false, _Cancelled = false;
  int _Failed = 0; ///< the system's error of a read that broke
};

/// A scope file read in blocks as the parser asks for its bytes, so that
/// only one block of it is in memory at a time. It reads up to and with the
/// first NUL byte, which ends what the parser can take anyway (so /dev/zero
/// costs one block), and stops as soon as it passes the size limit.
class FileSource {
public:
  FileSource(ScopeFile &in) : _In(in) {}

  /// Told of each block before it is parsed; `objects` counts the objects
  /// read so far. Its false ends the reading.
  void TellProgress(const ZULHostSaveScope::Progress *progress, std::function<int()> objects) {
    _Progress = progress;
    _Objects = std::move(objects);
  }
  bool Cancelled() const { return _Cancelled; }

  /// The parser's view of the file: an input iterator over its bytes.
  class Iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    Iterator() = default; // the end
    explicit Iterator(FileSource *source) : _Source(source) {}
    const char &operator*() const { return _Source->_Block[_Source->_At]; }
    Iterator &operator++() {
      ++_Source->_At;
      return *this;
    }
    friend bool operator==(const Iterator &a, const Iterator &b) { return a.AtEnd() == b.AtEnd(); }
    friend bool operator!=(const Iterator &a, const Iterator &b) { return !(a == b); }

  private:
    bool AtEnd() const { return !_Source || !_Source->_Ready(); }
    FileSource *_Source = nullptr;
  };

  Iterator begin() { return Iterator(this); }
  Iterator end() { return Iterator(); }

  /// Offset of the NUL byte read, or npos.
  const std::size_t &NulAt() const { return _NulAt; }
  bool TooLarge() const { return _TooLarge; }
  int Failed() const { return _Failed; }

private:
  /// True when a byte is there to be read, reading the next block if need be.
  bool _Ready() {
    if (_At < _Size)
      return true;
    if (_Over)
      return false;
    _Read += _Size;
    _At = _Size = 0;
    const std::size_t n = readBlock(_In, _Block, sizeof _Block, _Read, _Failed, _TooLarge);
    if (n == 0) {
      _Over = true;
      return false;
    }
    if (_Progress && *_Progress && !(*_Progress)(_Read + n, _Objects())) {
      _Over = _Cancelled = true;
      return false;
    }
    _Size = n;
    if (const void *nul = std::memchr(_Block, 0, n)) {
      _Size = static_cast<std::size_t>(static_cast<const char *>(nul) - _Block) + 1;
      _NulAt = _Read + _Size - 1;
      _Over = true;
    }
    return true;
  }

  ScopeFile &_In;
  char _Block[1 << 16];
  std::size_t _At = 0, _Size = 0; ///< the next byte and the end of the block
  std::size_t _Read = 0;          ///< bytes of the blocks before this one
  std::size_t _NulAt = std::string::npos;
  bool _Over = false, _TooLarge = false, _Cancelled = false;
  int _Failed = 0; ///< the system's error of a read that broke
  const ZULHostSaveScope::Progress *_Progress = nullptr;
  std::function<int()> _Objects;
};

/// What a file that is neither a regular file nor a directory is.
const char *FileKind(mode_t mode) {
  if (S_ISFIFO(mode))
    return "a pipe";
  if (S_ISCHR(mode))
    return "a character device";
  if (S_ISBLK(mode))
    return "a block device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "not a regular file";
}

std::string ReadFault(const std::string &label, int why) {
  return label + ": cannot read the file: " + std::strerror(why);
}

/// Reads the scope file at `path`.
std::unique_ptr<ZULHostSaveScope> ReadFile(const std::string &path, const std::string &label,
                                           std::string &error,
                                           const ZULHostSaveScope::Progress *progress) {
  // Opened without blocking, and its type taken from what was opened: a
  // named pipe that no program writes to would hold a blocking open for
  // ever, and a name looked at before opening may name another file by
  // then.
  ScopeFile in;
  in.Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in.Fd < 0) {
    error = label + ": cannot open the file: " + std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (::fstat(in.Fd, &info) != 0) {
    error = ReadFault(label, errno);
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    error = label + ": cannot read the file: it is a directory";
    return nullptr;
  }
  const bool regular = S_ISREG(info.st_mode);
  if (!regular) {
    // A pipe or a terminal is read as it comes, but the first byte is
    // waited for a bounded time: a pipe nobody writes to sends nothing, and
    // the user must hear why nothing happens rather than wait for ever.
    struct pollfd wait = {in.Fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&wait, 1, ZULHostSaveScope::FirstByteWait)) < 0 && errno == EINTR) {
    }
    if (ready == 0) {
      const int ms = ZULHostSaveScope::FirstByteWait;
      const std::string waited = ms % 1000 != 0 ? std::to_string(ms) + " milliseconds"
                                 : ms == 1000   ? std::string("1 second")
                                                : std::to_string(ms / 1000) + " seconds";
      error = label + ": cannot read the file: nothing came in " + waited + " (it is " +
              FileKind(info.st_mode) + ")";
      return nullptr;
    }
    const int flags = ::fcntl(in.Fd, F_GETFL);
    if (flags < 0 || ::fcntl(in.Fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      error = ReadFault(label, errno);
      return nullptr;
    }
  } else if (static_cast<std::uintmax_t>(info.st_size) > ZULHostSaveScope::MaxFileSize) {
    // A regular file tells its size: a huge one is refused unread. Other
    // files are refused once the reading passes the limit.
    error = TooLarge(label, "file");
    return nullptr;
  }
  ZULHostSaveScope::Progress again;
  if (regular) {
    FileBlocks blocks(in, progress);
    std::unique_ptr<ZULHostSaveScope> scope;
    auto blocksFault = [&]() -> std::string {
      if (blocks.Cancelled())
        return label + ": loading cancelled";
      if (blocks.TooLarge())
        return TooLarge(label, "file");
      if (blocks.Failed())
        return ReadFault(label, blocks.Failed());
      return {};
    };
    if (ParseQuickly(blocks, label, blocksFault, scope, error) != QuickRead::ReadAgain)
      return scope;
    // Read again from the start; the blocks already told are not told twice.
    if (::lseek(in.Fd, 0, SEEK_SET) != 0) {
      error = ReadFault(label, errno);
      return nullptr;
    }
    if (progress && *progress) {
      const std::size_t told = blocks.Told();
      again = [told, progress](std::size_t bytes, int objects) {
        return bytes <= told || (*progress)(bytes, objects);
      };
      progress = &again;
    }
  }
  auto source = std::make_unique<FileSource>(in);
  return Parse(
      [&](ScopeReader &reader) {
        source->TellProgress(progress, [&reader] { return reader.ObjectsRead(); });
        return nlohmann::json::sax_parse(source->begin(), source->end(), &reader);
      },
      label, source->NulAt(),
      [&]() -> std::string {
        // The parser took the cancel for an end of the text: what it made
        // of the rest means nothing.
        if (source->Cancelled())
          return label + ": loading cancelled";
        if (source->TooLarge())
          return TooLarge(label, "file");
        if (source->Failed())
          return ReadFault(label, source->Failed());
        return {};
      },
      error);
}

std::string OutOfMemory(const std::string &label) {
  return label + ": not enough memory to read the save scope";
}

} // namespace

ZULHostSaveScope::~ZULHostSaveScope() {
  // The objects point at each other without references: none of them is
  // asked anything while the others go.
  for (ZULIPLMListFrameObject *object : _Objects.Items())
    object->Release();
}

ZULHostScopeObject *ZULHostSaveScope::Add(const std::string &id, int type) {
  auto *object = new ZULHostScopeObject(id, type);
  if (!Adopt(object)) {
    object->Release();
    return nullptr;
  }
  return object;
}

bool ZULHostSaveScope::Adopt(ZULHostScopeObject *object) {
  if (!object || object->Id().empty())
    return false;
  int index = _Objects.Size() + 1;
  const std::size_t hash = ZULHostTextIndex::Hash(object->Id());
  auto idOf = [this](int n) -> std::string_view { return Object(n)->Id(); };
  if (_Index.Find(object->Id(), hash, idOf))
    return false;
  _Index.Insert(hash, index, idOf);
  object->SetScopeIndex(index);
  _Objects.Append(object);
  _Table.Insert(object->GetComponent(), index);
  return true;
}

void ZULHostSaveScope::PrefetchAdopt(const ZULHostScopeObject *object) const {
  if (!object)
    return;
  PrefetchIndexOf(object->Id());
  _Table.Prefetch(object->Component());
}

void ZULHostSaveScope::Reserve(int count) {
  if (count <= 0)
    return;
  _Objects.Reserve(count);
  _Index.Reserve(static_cast<size_t>(count),
                 [this](int n) -> std::string_view { return Object(n)->Id(); });
  _Table.Reserve(count);
}

ZULHostScopeObject *ZULHostSaveScope::Object(int index) const {
  // Every entry was appended by Adopt, so every entry is a host object.
  return static_cast<ZULHostScopeObject *>(_Objects[index]);
}

ZULHostScopeObject *ZULHostSaveScope::Find(std::string_view id) const {
  return Object(IndexOf(id));
}

int ZULHostSaveScope::IndexOf(std::string_view id) const {
  return _Index.Find(id, ZULHostTextIndex::Hash(id),
                     [this](int n) -> std::string_view { return Object(n)->Id(); });
}

std::unique_ptr<ZULHostSaveScope> ZULHostSaveScope::LoadText(const std::string &json,
                                                             const std::string &sourceName,
                                                             std::string &error) {
  const std::string label = SourceLabel(sourceName);
  try {
    if (json.size() > MaxFileSize) {
      error = TooLarge(label, "text");
      return nullptr;
    }
    TextBlock block{json};
    std::unique_ptr<ZULHostSaveScope> scope;
    if (ParseQuickly(
            block, label, [] { return std::string(); }, scope, error) != QuickRead::ReadAgain)
      return scope;
    const std::size_t nulAt = json.find('\0');
    return Parse([&](ScopeReader &reader) { return nlohmann::json::sax_parse(json, &reader); },
                 label, nulAt, [] { return std::string(); }, error);
  } catch (const std::bad_alloc &) {
    error = OutOfMemory(label);
  } catch (const std::exception &e) {
    error = label + ": " + ZULHostVisibleText(e.what());
  } catch (...) {
    error = label + ": unexpected failure while reading";
  }
  return nullptr;
}

std::unique_ptr<ZULHostSaveScope> ZULHostSaveScope::LoadFile(const std::string &path,
                                                             std::string &error) {
  return LoadFile(path, error, Progress());
}

std::unique_ptr<ZULHostSaveScope>
ZULHostSaveScope::LoadFile(const std::string &path, std::string &error, const Progress &progress) {
  const std::string label = SourceLabel(path);
  try {
    return ReadFile(path, label, error, &progress);
  } catch (const std::bad_alloc &) {
    error = OutOfMemory(label);
  } catch (const std::exception &e) {
    error = label + ": " + ZULHostVisibleText(e.what());
  } catch (...) {
    error = label + ": unexpected failure while reading";
  }
  return nullptr;
}
