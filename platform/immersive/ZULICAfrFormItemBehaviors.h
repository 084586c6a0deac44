#pragma once
/// \file
/// What a form item of an immersive panel (a label, a caption) offers: a text
/// drawn at a position inside the item.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULBaseUnknown_var.h"
#include "ZULMathPoint2Df.h"
#include "ZULUnicodeString.h"

class ZULICAfrFormItemBehaviors : public ZULBaseUnknown {
  ZUL_DECLARE_INTERFACE(ZULICAfrFormItemBehaviors)
public:
  virtual void SetText(const ZULUnicodeString &text, const ZULMathPoint2Df &position) = 0;
  /// What the last SetText gave (an empty text at (0, 0) before any).
  virtual void GetText(ZULUnicodeString &text, ZULMathPoint2Df &position) const = 0;
};
using ZULICAfrFormItemBehaviors_var = ZULSmartPtr<ZULICAfrFormItemBehaviors>;
