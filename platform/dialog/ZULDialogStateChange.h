#pragma once
/// \file
/// What a widget publishes when its sensitivity or its visibility changes,
/// so that a front end redraws that widget instead of polling the tree.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULNotification.h"

class ZULDialog;

/// The event name under which a widget and every widget that encloses it
/// publish the change of one of them: a front end subscribes once, on the
/// root of the tree it shows.
inline const char *const ZULDialogStateChangedEvent = "ZULDialogStateChanged";

/// The notification of ZULDialogStateChangedEvent. It lives for the
/// dispatch only: a subscriber reads it and keeps no reference to it, and
/// destroys no widget of the tree while it is published.
class ZULDialogStateChange : public ZULNotification {
  ZUL_DECLARE_CLASS
public:
  enum class Aspect { Sensitivity, Visibility };

  ZULDialogStateChange(ZULDialog *widget, Aspect aspect) : _Widget(widget), _Aspect(aspect) {}

  /// The widget whose state changed; it already answers the new state.
  ZULDialog *GetWidget() const { return _Widget; }
  Aspect GetAspect() const { return _Aspect; }

private:
  ZULDialog *_Widget;
  Aspect _Aspect;
};
