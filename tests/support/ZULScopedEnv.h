#pragma once
// Sets (or unsets) an environment variable for the life of the object and
// puts back what was there.

#include <cstdlib>
#include <optional>
#include <string>

class ZULScopedEnv {
public:
  ZULScopedEnv(const char *name, const char *value) : _Name(name) {
    if (const char *old = std::getenv(name))
      _Old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ZULScopedEnv() {
    if (_Old)
      setenv(_Name.c_str(), _Old->c_str(), 1);
    else
      unsetenv(_Name.c_str());
  }
  ZULScopedEnv(const ZULScopedEnv &) = delete;
  ZULScopedEnv &operator=(const ZULScopedEnv &) = delete;

private:
  std::string _Name;
  std::optional<std::string> _Old;
};
