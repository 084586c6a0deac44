#pragma once
// The save scope that the host's benchmarks measure: the file named by
// ZUL_BENCH_SCOPE, loaded as save-panel loads it. The panels made over it
// store their column widths when they close, so unless the caller chose a
// settings directory they get a temporary one of their own, never the
// user's.

#include "ZULHostSaveScope.h"

#include <cstdlib>
#include <memory>
#include <string>

/// Null, with `error` set, when the variable is unset or the file is refused.
inline std::unique_ptr<ZULHostSaveScope> ZULBenchLoadHostScope(std::string &error) {
  const char *path = std::getenv("ZUL_BENCH_SCOPE");
  if (!path || !*path) {
    error = "set ZUL_BENCH_SCOPE to a save-scope file";
    return nullptr;
  }
  if (!std::getenv("ZUL_SETTINGS_DIR")) {
    static char dir[] = "/tmp/zul-bench-settings-XXXXXX";
    if (mkdtemp(dir))
      setenv("ZUL_SETTINGS_DIR", dir, 1);
  }
  return ZULHostSaveScope::LoadFile(path, error);
}
