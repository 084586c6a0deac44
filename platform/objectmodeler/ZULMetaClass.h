#pragma once
/// \file
/// Class descriptions of the object modeler: a class name, its base class, a
/// type marker and the framework that declares it. Each class is described
/// once per process, on first use, under the object modeler's lock.
///
/// Thread-safe: the registry of meta classes may be read and filled from any
/// thread (under the object modeler's lock); a class's instances are not.

#include <atomic>
#include <mutex>

class ZULBaseUnknown;
class ZULMetaClass;

using ZULClassId = const char *;

/// The object modeler's one lock, taken while a meta class is created.
std::recursive_mutex &ZULObjectModelerLock();

class ZULMetaClass {
public:
  ZULMetaClass(const char *className, const ZULMetaClass *base, const char *typeMarker,
               const char *framework);

  const char *ClassName() const { return _ClassName; }
  const ZULMetaClass *GetBase() const { return _Base; }
  const char *TypeMarker() const { return _TypeMarker; }
  const char *Framework() const { return _Framework; }
  /// True when `name` is this class's name or that of one of its bases.
  bool IsAKindOf(const char *name) const;

  /// The meta class registered under `className`, or null.
  static const ZULMetaClass *Find(const char *className);
  /// Number of times `className` was registered (1 for every described
  /// class: registration happens once).
  static int RegistrationCount(const char *className);

private:
  const char *_ClassName;
  const ZULMetaClass *_Base;
  const char *_TypeMarker;
  const char *_Framework;
};

/// Creates the meta class held in `slot` on first use, under the lock. Once
/// created it is read without the lock: kind tests run on every row.
const ZULMetaClass *ZULCreateMetaClassOnce(std::atomic<const ZULMetaClass *> &slot,
                                           const char *className, const ZULMetaClass *base,
                                           const char *typeMarker, const char *framework);

/// Declares the object-modeler members of a class: its meta class, name and
/// kind tests.
#define ZUL_DECLARE_CLASS                                                                          \
public:                                                                                            \
  static const char *ClassName();                                                                  \
  static ZULClassId ClassId();                                                                     \
  static const ZULMetaClass *MetaObject();                                                         \
  const ZULMetaClass *GetMetaObject() const override;                                              \
  const char *IsA() const override;                                                                \
  int IsAKindOf(const char *name) const override;                                                  \
                                                                                                   \
private:

/// Defines what ZUL_DECLARE_CLASS declares. `BASE` is the base class whose
/// meta class is the base of this one.
#define ZUL_IMPLEMENT_CLASS(CLASS, BASE, MARKER, FRAMEWORK)                                       \
  const char *CLASS::ClassName() { return #CLASS; }                                                \
  ZULClassId CLASS::ClassId() { return #CLASS; }                                                   \
  const ZULMetaClass *CLASS::MetaObject() {                                                        \
    static std::atomic<const ZULMetaClass *> slot{nullptr};                                        \
    /* Made already: the base's chain is not walked again on every kind test. */                   \
    if (const ZULMetaClass *made = slot.load(std::memory_order_acquire))                           \
      return made;                                                                                 \
    return ZULCreateMetaClassOnce(slot, #CLASS, BASE::MetaObject(), MARKER, FRAMEWORK);            \
  }                                                                                                \
  const ZULMetaClass *CLASS::GetMetaObject() const { return MetaObject(); }                        \
  const char *CLASS::IsA() const { return #CLASS; }                                                \
  int CLASS::IsAKindOf(const char *name) const { return MetaObject()->IsAKindOf(name) ? 1 : 0; }
