#pragma once
/// \file
/// A command header: what an immersive toolbar shows for one command (its
/// name) and whether the command can be started now.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"
#include "ZULString.h"

class ZULCommandHeader : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  explicit ZULCommandHeader(const ZULString &name = ZULString());
  ~ZULCommandHeader() override;

  const ZULString &GetName() const { return _Name; }
  void BecomeAvailable() { _Available = true; }
  void BecomeUnavailable() { _Available = false; }
  /// A new header is available.
  bool IsAvailable() const { return _Available; }

private:
  ZULString _Name;
  bool _Available = true;
};
