#pragma once
/// \file
/// Base of the toolkit's models. Update tells the views that show the model
/// to read it again.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULEventSubscriber.h"

/// Event published by a model when it changed.
inline const char *const ZULViewModelUpdateEvent = "ZULViewModelUpdate";

class ZULViewModel : public ZULEventSubscriber {
  ZUL_DECLARE_CLASS
public:
  ZULViewModel() = default;
  ZULViewModel(const ZULViewModel &other) : ZULEventSubscriber() { (void)other; }
  ZULViewModel &operator=(const ZULViewModel &) { return *this; }

  virtual void RegisterUpdateEvent();
  virtual void UnRegisterUpdateEvent();

  /// Publishes ZULViewModelUpdateEvent (unless the update event was
  /// unregistered) and counts the call.
  void Update();
  /// Number of Update calls so far, for tests.
  int GetUpdateCount() const { return _UpdateCount; }

private:
  bool _UpdateRegistered = true;
  int _UpdateCount = 0;
};
