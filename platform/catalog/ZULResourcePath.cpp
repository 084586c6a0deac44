#include "ZULResourcePath.h"

#include "ZULSystemServices.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#ifndef ZUL_INSTALLED_RESOURCE_DIR
#define ZUL_INSTALLED_RESOURCE_DIR ""
#endif
#ifndef ZUL_SOURCE_RESOURCE_DIR
#define ZUL_SOURCE_RESOURCE_DIR ""
#endif

std::vector<ZULString> ZULResourcePath::Directories() {
  std::vector<ZULString> directories;
  if (const char *path = ZULGetEnv("ZUL_RESOURCE_PATH")) {
    std::string_view rest = path;
    while (true) {
      size_t end = rest.find(':');
      std::string_view entry = rest.substr(0, end);
      // An empty entry ("a::b", a trailing ":") names no directory; it must
      // not turn into the current one.
      if (!entry.empty())
        directories.emplace_back(entry);
      if (end == std::string_view::npos)
        break;
      rest = rest.substr(end + 1);
    }
  }
  for (const char *builtIn : {ZUL_INSTALLED_RESOURCE_DIR, ZUL_SOURCE_RESOURCE_DIR})
    if (*builtIn)
      directories.emplace_back(builtIn);
  return directories;
}

ZULString ZULResourcePath::Find(const ZULString &name) {
  const std::string &text = name.Str();
  if (text.empty() || text.front() == '.' || text.find('/') != std::string::npos)
    return ZULString();
  for (const ZULString &directory : Directories()) {
    ZULString path = ZULMakePath(directory, name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path.Str(), ec))
      return path;
  }
  return ZULString();
}
