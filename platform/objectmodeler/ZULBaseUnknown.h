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

template <class T> inline void ZULRelease(T *&p) {
  if (p) {
    p->Release();
    p = nullptr;
  }
}
