#pragma once
/// \file
/// Smart pointers of the object modeler. Each holds one reference on what it
/// points to and gives it back when it lets go.
///
/// - ZULBaseUnknown_var(ptr) takes a reference of its own (AddRef).
/// - ZULSmartPtr<I> built from any component queries it for I; the result is
///   null when the component does not supply I.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"
#include "ZULPrefetch.h"

#include <cstddef>
#include <utility>
#include <vector>

class ZULBaseUnknown_var {
public:
  ZULBaseUnknown_var() = default;
  ZULBaseUnknown_var(ZULBaseUnknown *p) : _P(p) {
    if (_P)
      _P->AddRef();
  }
  ZULBaseUnknown_var(const ZULBaseUnknown_var &o) : ZULBaseUnknown_var(o._P) {}
  ZULBaseUnknown_var(ZULBaseUnknown_var &&o) noexcept : _P(std::exchange(o._P, nullptr)) {}
  ZULBaseUnknown_var &operator=(ZULBaseUnknown_var o) noexcept {
    std::swap(_P, o._P);
    return *this;
  }
  ~ZULBaseUnknown_var() {
    if (_P)
      _P->Release();
  }

  /// Takes over a reference that the caller already holds (no AddRef).
  static ZULBaseUnknown_var Adopt(ZULBaseUnknown *p) {
    ZULBaseUnknown_var v;
    v._P = p;
    return v;
  }

  ZULBaseUnknown *operator->() const { return _P; }
  ZULBaseUnknown *get() const { return _P; }
  explicit operator bool() const { return _P != nullptr; }
  bool operator!() const { return _P == nullptr; }
  int IsNull() const { return _P == nullptr; }
  friend bool operator==(const ZULBaseUnknown_var &a, const ZULBaseUnknown_var &b) {
    return a._P == b._P;
  }
  friend bool operator==(const ZULBaseUnknown_var &a, const ZULBaseUnknown *b) { return a._P == b; }

private:
  ZULBaseUnknown *_P = nullptr;
};

/// Smart pointer on the interface I (a class with a static IID()).
template <class I> class ZULSmartPtr {
public:
  ZULSmartPtr() = default;
  /// Queries `component` for I.
  explicit ZULSmartPtr(ZULBaseUnknown *component) {
    if (component) {
      void *out = nullptr;
      if (component->QueryInterface(I::IID(), &out) == S_OK)
        _P = static_cast<I *>(out);
    }
  }
  ZULSmartPtr(const ZULBaseUnknown_var &component) : ZULSmartPtr(component.get()) {}
  ZULSmartPtr(const ZULSmartPtr &o) : _P(o._P) {
    if (_P)
      _P->AddRef();
  }
  ZULSmartPtr(ZULSmartPtr &&o) noexcept : _P(std::exchange(o._P, nullptr)) {}
  ZULSmartPtr &operator=(ZULSmartPtr o) noexcept {
    std::swap(_P, o._P);
    return *this;
  }
  ~ZULSmartPtr() {
    if (_P)
      _P->Release();
  }

  I *operator->() const { return _P; }
  I *get() const { return _P; }
  explicit operator bool() const { return _P != nullptr; }
  bool operator!() const { return _P == nullptr; }
  int IsNull() const { return _P == nullptr; }
  operator ZULBaseUnknown_var() const { return ZULBaseUnknown_var(_P); }

private:
  I *_P = nullptr;
};

/// Gives back every reference `held` keeps and leaves it empty. A million
/// items lie apart in memory and this is often their last reference: each
/// is asked for a few items before its turn instead of being waited for.
inline void ZULReleaseAll(std::vector<ZULBaseUnknown_var> &held) {
  constexpr std::size_t Ahead = 16;
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (k + Ahead < held.size())
      ZULPrefetch(held[k + Ahead].get());
    held[k] = ZULBaseUnknown_var();
  }
  held.clear();
}
