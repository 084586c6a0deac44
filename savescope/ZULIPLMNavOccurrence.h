#pragma once
/// \file
/// The occurrence interface of a PLM component: one node of the product
/// structure as it is navigated, with its parent occurrence.

#include "ZULBaseUnknown.h"

class ZULIPLMNavOccurrence : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIPLMNavOccurrence)
public:
  /// The parent occurrence, handed over with one reference; null and a
  /// failure code at the top of the structure.
  virtual long GetParent(ZULIPLMNavOccurrence *&parent) = 0;
};
