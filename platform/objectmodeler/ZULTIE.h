#pragma once
/// \file
/// Base of the TIE objects that adapt a class to an interface I: the TIE is
/// a component of its own (its own reference count) that holds one reference
/// on its implementation and forwards identity questions to it.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"

template <class I> class ZULTIE : public I {
public:
  explicit ZULTIE(ZULBaseUnknown *impl) : _Impl(impl) {
    if (_Impl)
      _Impl->AddRef();
  }
  ~ZULTIE() override {
    if (_Impl)
      _Impl->Release();
  }
  ZULTIE(const ZULTIE &) = delete;
  ZULTIE &operator=(const ZULTIE &) = delete;

  /// Any other interface is the implementation's business.
  long QueryInterface(const ZULIID &iid, void **out) override {
    if (out && iid == I::IID()) {
      this->AddRef();
      *out = static_cast<I *>(this);
      return S_OK;
    }
    return _Impl ? _Impl->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  long QueryInterface(const char *name, void **out) override {
    return QueryInterface(ZULIID{name}, out);
  }
  ZULBaseUnknown *GetImpl(int = 0) override { return _Impl; }
  const char *IsA() const override { return _Impl ? _Impl->IsA() : I::ClassName(); }
  int IsAKindOf(const char *name) const override { return _Impl ? _Impl->IsAKindOf(name) : 0; }
  const ZULMetaClass *GetMetaObject() const override {
    return _Impl ? _Impl->GetMetaObject() : I::MetaObject();
  }

protected:
  ZULBaseUnknown *_Impl;
};
