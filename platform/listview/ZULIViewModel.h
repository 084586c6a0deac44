#pragma once
/// \file
/// The interface through which a view holds its model. The toolkit supplies
/// it for every ZULViewModel through a TIE.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"

class ZULIViewModel : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIViewModel)
public:
  /// Notifies the model's views that it changed.
  virtual void Update() = 0;
};
using ZULIViewModel_var = ZULSmartPtr<ZULIViewModel>;
