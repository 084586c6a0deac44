/*
 * Holds the TIE dictionary and the root component that queries it. Register publishes a new table
 * of class and interface pairs, and Find reads the current one without a lock. QueryInterface
 * answers the root's own name directly, then walks from the component's class towards the root
 * until Find returns a factory, which builds the interface object. The rest is reference counting,
 * kind tests through the meta class, and plain defaults.
 */
#include "ZULBaseUnknown.h"

#include "ZULTIEDictionary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// QueryInterface asks the dictionary for every interface of every component,
// many times per row, while registrations happen only when a library loads.
// So the dictionary is an immutable table published through one atomic
// pointer: a lookup is a hash probe with no lock and no allocation, and a
// registration builds a new table under the object modeler's lock. Earlier
// tables stay reachable (and alive) through `Previous`, because a reader on
// another thread may still be probing one.
struct DictionaryEntry {
  std::string ClassName;
  std::string InterfaceName;
  size_t Hash;
  ZULTIEFactory Factory;
};

struct DictionaryTable {
  std::vector<DictionaryEntry> Entries;
  std::vector<int> Slots; // index into Entries, -1 when empty; size is a power of two
  const DictionaryTable *Previous = nullptr;
};

std::atomic<const DictionaryTable *> currentTable{nullptr};

// Takes the running hash as a parameter, so that hashPair can continue from the class name into
// the interface name.
size_t hashName(std::string_view text, size_t hash) {
  for (unsigned char c : text)
    hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

size_t hashPair(std::string_view className, std::string_view interfaceName) {
  // The separator keeps ("ab", "c") and ("a", "bc") apart.
  return hashName(interfaceName, hashName(className, 14695981039346656037ull) * 31 + 0x9e);
}

const DictionaryEntry *findEntry(const DictionaryTable *table, std::string_view className,
                                 std::string_view interfaceName) {
  if (!table || table->Slots.empty())
    return nullptr;
  size_t hash = hashPair(className, interfaceName);
  // Works as a modulo because the size is a power of two: with 16 slots the mask is 15, and a
  // probe at slot 15 goes on to slot 0.
  size_t mask = table->Slots.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    int index = table->Slots[slot];
    // An empty slot proves the pair absent: Register puts an entry in the first free slot from the
    // same start, and a published table never changes. The loop ends because at least half the
    // slots are empty.
    if (index < 0)
      return nullptr;
    const DictionaryEntry &entry = table->Entries[static_cast<size_t>(index)];
    // The hash rules out most mismatches cheaply; the names still decide, since two pairs can
    // share a hash.
    if (entry.Hash == hash && entry.ClassName == className && entry.InterfaceName == interfaceName)
      return &entry;
  }
}

} // namespace

void ZULTIEDictionary::Register(const char *className, const char *interfaceName,
                                ZULTIEFactory factory) {
  if (!className || !interfaceName)
    return;
  // Held from the load to the store: two registrations copying the same old table would otherwise
  // lose one of the entries.
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  const DictionaryTable *old = currentTable.load(std::memory_order_relaxed);
  auto table = std::make_unique<DictionaryTable>();
  if (old)
    table->Entries = old->Entries;
  bool replaced = false;
  for (DictionaryEntry &entry : table->Entries)
    if (entry.ClassName == className && entry.InterfaceName == interfaceName) {
      // The latest registration of a pair wins. Only the copy is changed, so readers of the old
      // table still see the former factory.
      entry.Factory = factory;
      replaced = true;
    }
  if (!replaced)
    table->Entries.push_back(
        {className, interfaceName, hashPair(className, interfaceName), factory});
  size_t slots = 16;
  // Keeps the table at most half full: 8 entries fit in 16 slots, 9 need 32.
  while (slots < table->Entries.size() * 2)
    slots *= 2;
  table->Slots.assign(slots, -1);
  for (size_t i = 0; i < table->Entries.size(); ++i) {
    size_t slot = table->Entries[i].Hash & (slots - 1);
    while (table->Slots[slot] >= 0)
      slot = (slot + 1) & (slots - 1);
    table->Slots[slot] = static_cast<int>(i);
  }
  table->Previous = old;
  // Release pairs with the acquire in Find, so a reader that sees the pointer also sees the
  // finished entries and slots.
  currentTable.store(table.release(), std::memory_order_release);
}

ZULTIEFactory ZULTIEDictionary::Find(const char *className, const char *interfaceName) {
  if (!className || !interfaceName)
    return nullptr;
  const DictionaryEntry *entry =
      findEntry(currentTable.load(std::memory_order_acquire), className, interfaceName);
  return entry ? entry->Factory : nullptr;
}

long ZULBaseUnknown::QueryInterface(const ZULIID &iid, void **out) {
  return QueryInterface(iid.Name, out);
}

long ZULBaseUnknown::QueryInterface(const char *interfaceName, void **out) {
  if (!out)
    return E_FAIL;
  *out = nullptr;
  if (!interfaceName)
    return E_NOINTERFACE;
  if (ZULIID{interfaceName} == ZULBaseUnknown::IID()) {
    AddRef();
    *out = this;
    return S_OK;
  }
  // The most derived class is asked first, so its registration takes precedence over a base's. A
  // factory that returns null ends the search; the bases are not tried after it.
  for (const ZULMetaClass *m = GetMetaObject(); m; m = m->GetBase()) {
    if (ZULTIEFactory factory = ZULTIEDictionary::Find(m->ClassName(), interfaceName)) {
      *out = factory(this);
      return *out ? S_OK : E_NOINTERFACE;
    }
  }
  return E_NOINTERFACE;
}

unsigned long ZULBaseUnknown::AddRef() { return ++_RefCount; }

unsigned long ZULBaseUnknown::Release() {
  // Kept in a local because the member is gone once the object is deleted.
  unsigned long left = --_RefCount;
  if (left == 0)
    delete this;
  return left;
}

// No type information is supplied: the count is 0 with S_OK, while the three methods below answer
// E_FAIL.
long ZULBaseUnknown::GetTypeInfoCount(unsigned int *count) {
  if (count)
    *count = 0;
  return S_OK;
}
long ZULBaseUnknown::GetTypeInfo(unsigned int, void **info) {
  if (info)
    *info = nullptr;
  return E_FAIL;
}
long ZULBaseUnknown::GetIDsOfNames(const char *const *, unsigned int, long *) { return E_FAIL; }
long ZULBaseUnknown::Invoke(long, void *, void *) { return E_FAIL; }

ZULBaseUnknown::~ZULBaseUnknown() = default;

const char *ZULBaseUnknown::ClassName() { return "ZULBaseUnknown"; }
ZULClassId ZULBaseUnknown::ClassId() { return "ZULBaseUnknown"; }
const ZULMetaClass *ZULBaseUnknown::MetaObject() {
  // The null base passed below ends every walk along GetBase.
  static std::atomic<const ZULMetaClass *> slot{nullptr};
  return ZULCreateMetaClassOnce(slot, "ZULBaseUnknown", nullptr, "ZULNull", "System");
}
ZULBaseUnknown *ZULBaseUnknown::CreateItself() { return nullptr; }
const ZULMetaClass *ZULBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char *ZULBaseUnknown::IsA() const { return "ZULBaseUnknown"; }
int ZULBaseUnknown::IsAKindOf(const char *name) const {
  return GetMetaObject()->IsAKindOf(name) ? 1 : 0;
}
ZULBaseUnknown *ZULBaseUnknown::GetImpl(int) { return this; }
int ZULBaseUnknown::IsNull() const { return 0; }
int ZULBaseUnknown::IsEqual(const ZULBaseUnknown *other) const { return other == this; }
int ZULBaseUnknown::ChangeComponentState(int, int, int) { return 0; }
