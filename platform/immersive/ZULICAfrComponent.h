#pragma once
/// \file
/// A component of an immersive panel: a node of a tree of named parts that
/// can be shown, hidden and refreshed.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"
#include "ZULString.h"

/// Result of GetSubComponent when no sub-component bears the name. Callers
/// test for a negative result.
constexpr long ZULCAfrNotFound = -1;

class ZULICAfrComponent : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULICAfrComponent)
public:
  /// The direct sub-component named `name` (the first one, when several bear
  /// it). Found: `out` holds it with one reference for the caller, result
  /// S_OK. Not found: `out` is null and the result ZULCAfrNotFound.
  virtual long GetSubComponent(ZULICAfrComponent *&out, const ZULString &name) = 0;
  virtual void SetVisibility(const bool &visible) = 0;
  virtual bool GetVisibility() const = 0;
  /// Redraws the component from what it shows.
  virtual void Refresh() = 0;
  /// The object that carries out what the component stands for (a command
  /// starter for a toolbar button), with no reference for the caller; null
  /// when there is none.
  virtual ZULBaseUnknown *GetImplementation() const { return nullptr; }
};
using ZULICAfrComponent_var = ZULSmartPtr<ZULICAfrComponent>;
