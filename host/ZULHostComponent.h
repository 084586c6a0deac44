#pragma once
/// \file
/// The PLM component behind one object of the reference host's save scope.
/// The frame uses it as the key of the identifier table and compares it by
/// pointer; the save-scope trace prints its class name.

#include "ZULBaseUnknown.h"
#include "ZULHostBlockPool.h"

class ZULHostScopeObject;

/// One component per ZULHostScopeObject, created and released by it. IsA
/// answers the PLM class of the object's type code: "PLMProductReference",
/// "PLMProductInstance", "PLMRepReference", "PLMRepInstance",
/// "PLMConnection", "PLMPort", and "ZULHostComponent" for any other code.
class ZULHostComponent : public ZULBaseUnknown {
public:
  ZULHostComponent(ZULHostScopeObject *object, int type) : _Object(object), _Type(type) {}
  ZUL_HOST_POOLED(ZULHostComponent)

  /// The PLM class name of a type code, or null outside 0 to 5.
  static const char *PLMClassName(int type);

  const char *IsA() const override;
  /// True for the PLM class name of IsA and for ZULBaseUnknown.
  int IsAKindOf(const char *name) const override;

  /// The object this component stands for; null once that object is gone
  /// (someone may still hold a reference on the component).
  ZULHostScopeObject *Object() const { return _Object; }
  int Type() const { return _Type; }

  // Kept in step by the owning object.
  void SetType(int type) { _Type = type; }
  void Detach() { _Object = nullptr; }

private:
  ZULHostScopeObject *_Object;
  int _Type;
};
