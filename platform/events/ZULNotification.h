#pragma once
/// \file
/// A notification: an event a command sends; its class name identifies it.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"

class ZULNotification : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  ZULNotification() = default;
};
