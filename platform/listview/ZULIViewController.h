#pragma once
/// \file
/// The interface through which a view holds its controller; the toolkit
/// supplies it for every ZULBasicViewController through a TIE.

#include "ZULBaseUnknown_var.h"

class ZULIViewController : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULIViewController)
};
using ZULIViewController_var = ZULSmartPtr<ZULIViewController>;
