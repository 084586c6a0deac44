#pragma once
/// \file
/// The interface through which a view holds its controller; the toolkit
/// supplies it for every ZULBasicViewController through a TIE.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"

class ZULIViewController : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIViewController)
};
using ZULIViewController_var = ZULSmartPtr<ZULIViewController>;
