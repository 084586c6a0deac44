#pragma once
/// \file
/// The host's save preferences: texts stored by index. The list frame writes
/// index 6 (the tile view's column identifiers) and 7 (its extra ones).

#include <string>

class ZULPLMMngtSavePreferences {
public:
  /// Stores a copy of `value` (null stores an empty text).
  static void SetStringValue(int index, const char *value);
  /// The text stored at `index`, empty when none.
  static std::string GetStringValue(int index);
  static void Reset();
};
