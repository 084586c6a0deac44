#pragma once
// An occurrence component for tests of walks up a product structure: it
// answers ZULIPLMNavOccurrence itself and ZULIPLMReferenceInstance through
// an adapter, and counts the references taken and given back.

#include "ZULIPLMNavOccurrence.h"
#include "ZULIPLMReferenceInstance.h"

class ZULFakeOccurrence : public ZULIPLMNavOccurrence {
public:
  ZULFakeOccurrence() = default;
  ZULFakeOccurrence(const ZULFakeOccurrence &) = delete;
  ZULFakeOccurrence &operator=(const ZULFakeOccurrence &) = delete;

  unsigned long AddRef() override;
  unsigned long Release() override;
  /// ZULIPLMNavOccurrence: itself. ZULIPLMReferenceInstance: a new adapter
  /// holding one reference on this occurrence, unless SuppliesReferenceInstance
  /// is cleared. Anything else as any component answers.
  long QueryInterface(const char *interfaceName, void **out) override;
  using ZULIPLMNavOccurrence::QueryInterface;

  /// Parent with one reference for the caller; ParentResult as the result.
  long GetParent(ZULIPLMNavOccurrence *&parent) override;

  // Answers. Nothing is owned: the test keeps every object alive.
  ZULIPLMNavOccurrence *Parent = nullptr;
  long ParentResult = S_OK;
  ZULBaseUnknown *Reference = nullptr; ///< GetReferenceComponent
  ZULBaseUnknown *Instance = nullptr;  ///< GetInstanceComponent
  bool SuppliesReferenceInstance = true;

  // What the occurrence was asked.
  int AddRefCalls = 0, ReleaseCalls = 0, GetParentCalls = 0;
};
