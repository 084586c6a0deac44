#pragma once
/// \file
/// What an occurrence component tells the save services about itself: the
/// reference it instantiates and the instance that places it. A component
/// supplies it through QueryInterface when it is an occurrence.

#include "ZULBaseUnknown.h"

class ZULIPLMReferenceInstance : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIPLMReferenceInstance)
public:
  /// The reference component, or null; no reference is handed over.
  virtual ZULBaseUnknown *GetReferenceComponent() = 0;
  /// The instance component, or null; no reference is handed over.
  virtual ZULBaseUnknown *GetInstanceComponent() = 0;
};
