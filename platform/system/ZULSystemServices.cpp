/*
 * Reads environment variables and builds paths purely as text, without checking that they exist on
 * disk.
 */
#include "ZULSystemServices.h"

#include <cstdlib>
#include <string>

const char *ZULGetEnv(const char *name) { return name ? std::getenv(name) : nullptr; }

const char *ZULGetEnvValue(const char *name) {
  const char *value = ZULGetEnv(name);
  return value && *value ? value : nullptr;
}

ZULString ZULGetTempDirectory() {
  const char *tmp = ZULGetEnvValue("TMPDIR");
  std::string dir = tmp ? tmp : "/tmp";
  // Stopping at one character keeps the root: "///" becomes "/", not an empty text.
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return ZULString(dir);
}

ZULString ZULMakePath(const ZULString &directory, const ZULString &name) {
  if (directory.empty())
    return name;
  std::string path = directory.Str();
  // The early return above matters here: back() is undefined on an empty string.
  if (path.back() != '/')
    path += '/';
  return ZULString(path + name.Str());
}
