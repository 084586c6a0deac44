#pragma once
/// \file
/// The interface through which a view holds its model. The toolkit supplies
/// it for every ZULViewModel through a TIE.

#include "ZULBaseUnknown_var.h"

class ZULIViewModel : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIViewModel)
public:
  /// Notifies the model's views that it changed.
  virtual void Update() = 0;
};
using ZULIViewModel_var = ZULSmartPtr<ZULIViewModel>;
