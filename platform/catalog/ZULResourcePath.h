#pragma once
/// \file
/// Where message catalogs and resource files are found: the directories of
/// the environment variable "ZUL_RESOURCE_PATH" (separated by ":"), in that
/// order, then the resources shipped with the platform library: the
/// directory at the install tree's fixed place relative to the directory the
/// library was loaded from, so that an install tree keeps its texts wherever
/// it is moved. No path of the machine that built the library is used.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include "ZULString.h"

#include <vector>

class ZULResourcePath {
public:
  /// The search path, read from the environment at every call.
  static std::vector<ZULString> Directories();
  /// Full path of the first existing file `name` along the search path, or
  /// an empty string. Names holding "/" or starting with "." are refused
  /// (empty result): a catalog name never walks out of its directory.
  static ZULString Find(const ZULString &name);
  /// The shipped resources beside the loaded library (the last entry of the
  /// search path), or an empty string when the library's own file cannot be
  /// found. The directory need not exist.
  static ZULString ShippedDirectory();
};
