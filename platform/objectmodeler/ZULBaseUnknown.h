#pragma once
/// \file
/// The root of every component: reference counting, interface queries and
/// the object-modeler identity (class name, kind tests, meta class).
///
/// A component is created with one reference, held by its creator; the last
/// Release deletes it. QueryInterface hands out one reference on success.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULIID.h"
#include "ZULMetaClass.h"
#include "ZULResultCodes.h"

class ZULBaseUnknown {
public:
  ZULBaseUnknown() = default;
  ZULBaseUnknown(const ZULBaseUnknown &) : _RefCount(1) {}
  ZULBaseUnknown &operator=(const ZULBaseUnknown &) { return *this; }

  static const ZULIID &IID() {
    static const ZULIID id{"ZULBaseUnknown"};
    return id;
  }

  /// Answers ZULBaseUnknown itself, then any interface whose TIE factory is
  /// registered for this class or one of its bases (ZULTIEDictionary). On
  /// success `*out` holds one reference; otherwise it is null and the result
  /// is E_NOINTERFACE.
  virtual long QueryInterface(const ZULIID &iid, void **out);
  virtual unsigned long AddRef();
  /// Gives back one reference; the last one deletes the component.
  virtual unsigned long Release();
  virtual long GetTypeInfoCount(unsigned int *count);
  virtual long GetTypeInfo(unsigned int index, void **info);
  virtual long GetIDsOfNames(const char *const *names, unsigned int count, long *ids);
  virtual long Invoke(long id, void *arguments, void *result);
  /// QueryInterface by interface name.
  virtual long QueryInterface(const char *interfaceName, void **out);
  virtual ~ZULBaseUnknown();
  virtual const ZULMetaClass *GetMetaObject() const;
  virtual const char *IsA() const;
  virtual int IsAKindOf(const char *name) const;
  /// The implementation behind an interface object; a component is its own.
  virtual ZULBaseUnknown *GetImpl(int mode = 0);
  virtual int IsNull() const;
  virtual int IsEqual(const ZULBaseUnknown *other) const;
  virtual int ChangeComponentState(int from, int to, int notify);

  static const char *ClassName();
  static ZULClassId ClassId();
  static const ZULMetaClass *MetaObject();
  static ZULBaseUnknown *CreateItself();

  /// Current number of references, for tests and diagnostics.
  unsigned long GetRefCount() const { return _RefCount; }

private:
  unsigned long _RefCount = 1;
};

/// `item` as a `T` when it is one itself, null otherwise (null included).
/// An interface object answers with its implementation's meta class, so
/// only a component that is its own implementation is of the class its meta
/// class names. The meta class is asked first: most items of other classes
/// are told apart by it alone, and an exact `T` needs no dynamic_cast.
template <class T> T *ZULAsOwnKind(ZULBaseUnknown *item) {
  static const ZULMetaClass *const own = T::MetaObject();
  if (!item)
    return nullptr;
  const ZULMetaClass *meta = item->GetMetaObject();
  if (meta == own)
    return item->GetImpl(0) == item ? static_cast<T *>(item) : nullptr;
  return meta && meta->IsAKindOf(T::ClassName()) && item->GetImpl(0) == item
             ? dynamic_cast<T *>(item)
             : nullptr;
}

template <class T> inline void ZULRelease(T *&p) {
  if (p) {
    p->Release();
    p = nullptr;
  }
}
