/*
 * Fakes a product-structure occurrence whose parent, reference and instance come from fields the
 * test sets. QueryInterface either hands out the occurrence itself or wraps it in a new adapter
 * that reads those same fields on each call. Reference traffic goes through counting overrides
 * before reaching the base class.
 */
#include "ZULFakeOccurrence.h"

#include "ZULTIE.h"

#include <cstring>

namespace {

class FakeReferenceInstance : public ZULTIE<ZULIPLMReferenceInstance> {
public:
  explicit FakeReferenceInstance(ZULFakeOccurrence *occurrence)
      : ZULTIE(occurrence), _Occurrence(occurrence) {}
  ZULBaseUnknown *GetReferenceComponent() override { return _Occurrence->Reference; }
  ZULBaseUnknown *GetInstanceComponent() override { return _Occurrence->Instance; }

private:
  ZULFakeOccurrence *_Occurrence;
};

} // namespace

unsigned long ZULFakeOccurrence::AddRef() {
  ++AddRefCalls;
  return ZULIPLMNavOccurrence::AddRef();
}

unsigned long ZULFakeOccurrence::Release() {
  ++ReleaseCalls;
  return ZULIPLMNavOccurrence::Release();
}

long ZULFakeOccurrence::QueryInterface(const char *interfaceName, void **out) {
  if (out && interfaceName) {
    if (std::strcmp(interfaceName, ZULIPLMNavOccurrence::IID().Name) == 0) {
      // Going through the override counts a successful query in AddRefCalls.
      AddRef();
      *out = static_cast<ZULIPLMNavOccurrence *>(this);
      return S_OK;
    }
    if (std::strcmp(interfaceName, ZULIPLMReferenceInstance::IID().Name) == 0) {
      *out = nullptr;
      // The output is already null here, so a refused caller is not left with a stale pointer.
      if (!SuppliesReferenceInstance)
        return E_NOINTERFACE;
      *out = static_cast<ZULIPLMReferenceInstance *>(new FakeReferenceInstance(this));
      return S_OK;
    }
  }
  return ZULIPLMNavOccurrence::QueryInterface(interfaceName, out);
}

long ZULFakeOccurrence::GetParent(ZULIPLMNavOccurrence *&parent) {
  ++GetParentCalls;
  parent = Parent;
  // The parent is handed over even when ParentResult is a failure, so callers can be tested with
  // both.
  if (parent)
    parent->AddRef();
  return ParentResult;
}
