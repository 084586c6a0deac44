#pragma once
/// \file
/// Interface identifiers: an interface is known by its name, so that the
/// identifier compares equal across shared libraries.
///
/// Not thread-safe: used on the user-interface thread only, as is everything
/// of the platform but its process-wide registries (meta classes, TIE
/// dictionary, catalogs, repositories by name).

#include <cstring>

struct ZULIID {
  const char *Name;
};

inline bool operator==(const ZULIID &a, const ZULIID &b) {
  return a.Name == b.Name || (a.Name && b.Name && std::strcmp(a.Name, b.Name) == 0);
}

/// Declares `IID_NAME` and the static `IID()` of an interface class.
#define ZUL_DECLARE_INTERFACE(NAME)                                                                \
public:                                                                                            \
  static const ZULIID &IID() {                                                                     \
    static const ZULIID id{#NAME};                                                                 \
    return id;                                                                                     \
  }                                                                                                \
                                                                                                   \
private:
