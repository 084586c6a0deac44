#pragma once
/// \file
/// A notification: an event a command sends; its class name identifies it.

#include "ZULBaseUnknown.h"

class ZULNotification : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  ZULNotification() = default;
};
