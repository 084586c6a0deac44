#include "ZULSystemServices.h"

#include <cstdlib>

const char *ZULGetEnv(const char *name) { return name ? std::getenv(name) : nullptr; }

ZULString ZULGetTempDirectory() {
  const char *tmp = std::getenv("TMPDIR");
  std::string dir = (tmp && *tmp) ? tmp : "/tmp";
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return ZULString(dir);
}

ZULString ZULMakePath(const ZULString &directory, const ZULString &name) {
  if (directory.empty())
    return name;
  std::string path = directory.Str();
  if (path.back() != '/')
    path += '/';
  return ZULString(path + name.Str());
}
