/*
 * Creates, registers and looks up class descriptions. ZULCreateMetaClassOnce fills a class's slot
 * on first use and enters the result in a registry by name, which Find and RegistrationCount read
 * under the same lock. Kind tests need neither: they follow the base pointers.
 */
#include "ZULMetaClass.h"

#include <cstring>
#include <map>
#include <string>

namespace {

struct Registry {
  std::map<std::string, const ZULMetaClass *> byName;
  std::map<std::string, int> counts;
};

// Built on first call, so a class described during static initialization finds the registry ready.
Registry &registry() {
  static Registry r;
  return r;
}

} // namespace

std::recursive_mutex &ZULObjectModelerLock() {
  static std::recursive_mutex lock;
  return lock;
}

// Keeps the pointers without copying the text, so the strings must outlive the meta class;
// ZUL_IMPLEMENT_CLASS passes literals.
ZULMetaClass::ZULMetaClass(const char *className, const ZULMetaClass *base,
                           const char *typeMarker, const char *framework)
    : _ClassName(className), _Base(base), _TypeMarker(typeMarker), _Framework(framework) {}

bool ZULMetaClass::IsAKindOf(const char *name) const {
  if (!name)
    return false;
  for (const ZULMetaClass *m = this; m; m = m->_Base)
    if (std::strcmp(m->_ClassName, name) == 0)
      return true;
  return false;
}

const ZULMetaClass *ZULMetaClass::Find(const char *className) {
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  // Null is looked up as an empty name, because a std::string cannot be built from null.
  auto it = registry().byName.find(className ? className : "");
  return it == registry().byName.end() ? nullptr : it->second;
}

int ZULMetaClass::RegistrationCount(const char *className) {
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  auto it = registry().counts.find(className ? className : "");
  return it == registry().counts.end() ? 0 : it->second;
}

const ZULMetaClass *ZULCreateMetaClassOnce(std::atomic<const ZULMetaClass *> &slot,
                                           const char *className, const ZULMetaClass *base,
                                           const char *typeMarker, const char *framework) {
  if (const ZULMetaClass *made = slot.load(std::memory_order_acquire))
    return made;
  std::lock_guard<std::recursive_mutex> guard(ZULObjectModelerLock());
  // Looks again under the lock, since another thread may have filled the slot while this one
  // waited.
  const ZULMetaClass *made = slot.load(std::memory_order_relaxed);
  if (!made) {
    // Meta classes live as long as the process: components may ask for them
    // from static destructors.
    made = new ZULMetaClass(className, base, typeMarker, framework);
    registry().byName[className] = made;
    ++registry().counts[className];
    // Stored last, with release, so that a reader without the lock never gets a half-built meta
    // class.
    slot.store(made, std::memory_order_release);
  }
  return made;
}
