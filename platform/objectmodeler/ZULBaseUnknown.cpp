#include "ZULBaseUnknown.h"

#include "ZULTIEDictionary.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::map<std::pair<std::string, std::string>, ZULTIEFactory> &dictionary() {
  static std::map<std::pair<std::string, std::string>, ZULTIEFactory> d;
  return d;
}

} // namespace

void ZULTIEDictionary::Register(const char *className, const char *interfaceName,
                                ZULTIEFactory factory) {
  if (!className || !interfaceName)
    return;
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  dictionary()[{className, interfaceName}] = factory;
}

ZULTIEFactory ZULTIEDictionary::Find(const char *className, const char *interfaceName) {
  if (!className || !interfaceName)
    return nullptr;
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  auto it = dictionary().find({className, interfaceName});
  return it == dictionary().end() ? nullptr : it->second;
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
  unsigned long left = --_RefCount;
  if (left == 0)
    delete this;
  return left;
}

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
