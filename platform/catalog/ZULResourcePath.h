#pragma once
/// \file
/// Where message catalogs and resource files are found: the directories of
/// the environment variable "ZUL_RESOURCE_PATH" (separated by ":"), in that
/// order, then the installed resources of the module, then the resources of
/// the source tree it was built from.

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
};
