#pragma once
/// \file
/// The PLM component behind one object of the reference host's save scope.
/// The frame uses it as the key of the identifier table and compares it by
/// pointer; the save-scope trace prints its class name.

#include "ZULBaseUnknown.h"
#include "ZULHostBlockPool.h"

#include <cstdint>

class ZULHostScopeObject;

/// One component per ZULHostScopeObject, created and released by it. IsA
/// answers the PLM class of the object's type code: "PLMProductReference",
/// "PLMProductInstance", "PLMRepReference", "PLMRepInstance",
/// "PLMConnection", "PLMPort", and "ZULHostComponent" for any other code.
class ZULHostComponent : public ZULBaseUnknown {
public:
  ZULHostComponent(ZULHostScopeObject *object, int type) : _Word(Address(object) | CodeOf(type)) {}
  ZUL_HOST_POOLED(ZULHostComponent)

  /// The PLM class name of a type code, or null outside 0 to 5.
  static const char *PLMClassName(int type);

  const char *IsA() const override;
  /// True for the PLM class name of IsA and for ZULBaseUnknown.
  int IsAKindOf(const char *name) const override;

  /// The object this component stands for; null once that object is gone
  /// (someone may still hold a reference on the component).
  ZULHostScopeObject *Object() const {
    return reinterpret_cast<ZULHostScopeObject *>(_Word & ~CodeBits);
  }

  // Kept in step by the owning object.
  void SetType(int type) { _Word = (_Word & ~CodeBits) | CodeOf(type); }
  void Detach() { _Word &= CodeBits; }

private:
  // The object's address and the class the component answers share one
  // word: an object is at least 8-byte aligned, which leaves three bits for
  // the six type codes and one code for every other type. A million
  // components then take 24 bytes each, not 32.
  static constexpr std::uintptr_t CodeBits = 7;
  static constexpr std::uintptr_t OtherType = 6;
  static std::uintptr_t Address(ZULHostScopeObject *object) {
    return reinterpret_cast<std::uintptr_t>(object);
  }
  static std::uintptr_t CodeOf(int type) {
    return type >= 0 && type < 6 ? static_cast<std::uintptr_t>(type) : OtherType;
  }

  std::uintptr_t _Word;
};
