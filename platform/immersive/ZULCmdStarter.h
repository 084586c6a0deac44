#pragma once
/// \file
/// A command starter: the implementation object behind an immersive toolbar
/// button. It holds the command header that the button starts.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown.h"

class ZULCommandHeader;

class ZULCmdStarter : public ZULBaseUnknown {
  ZUL_DECLARE_CLASS
public:
  /// Holds one reference on `header` (null: no header).
  explicit ZULCmdStarter(ZULCommandHeader *header = nullptr);
  ~ZULCmdStarter() override;
  ZULCmdStarter(const ZULCmdStarter &) = delete;
  ZULCmdStarter &operator=(const ZULCmdStarter &) = delete;

  /// The header (no reference for the caller), or null. `which` is 0 for the
  /// starter's own command; a starter holds no other.
  ZULCommandHeader *GetHeader(int which = 0) const;

private:
  ZULCommandHeader *_Header;
};
