#include "ZULResourcePath.h"

#include "ZULSystemServices.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The resources' place relative to the library directory, the same in the
// install tree (DATADIR seen from LIBDIR) and in the build tree, which links
// the source resources to that place beside the built library. Relative on
// purpose: a path of the build machine would break as soon as the install
// tree is moved, and would let an install read the source checkout.
#ifndef ZUL_RESOURCE_DIR_FROM_LIBDIR
#define ZUL_RESOURCE_DIR_FROM_LIBDIR "../share/ZULPLMListFrame/resources"
#endif

namespace {

namespace fs = std::filesystem;

const char LibraryAnchor = 0;

/// The directory of the file this library was loaded from. The loader may
/// have recorded a relative name (a relative LD_LIBRARY_PATH entry), which
/// only means something against the working directory of the time; the
/// answer is therefore computed once, while the library loads.
std::string ComputeShippedDirectory() {
  Dl_info info{};
  if (!dladdr(&LibraryAnchor, &info) || !info.dli_fname || !*info.dli_fname)
    return {};
  std::error_code ec;
  // Resolving links finds the real install tree behind a linked library.
  fs::path library = fs::canonical(info.dli_fname, ec);
  if (ec) {
    library = fs::absolute(info.dli_fname, ec);
    if (ec)
      return {};
  }
  return (library.parent_path() / ZUL_RESOURCE_DIR_FROM_LIBDIR).lexically_normal().string();
}

const std::string &ShippedDirectoryOnce() {
  static const std::string directory = ComputeShippedDirectory();
  return directory;
}

[[maybe_unused]] const bool ShippedDirectoryKnownAtLoad = !ShippedDirectoryOnce().empty();

} // namespace

ZULString ZULResourcePath::ShippedDirectory() { return ZULString(ShippedDirectoryOnce()); }

std::vector<ZULString> ZULResourcePath::Directories() {
  std::vector<ZULString> directories;
  if (const char *path = ZULGetEnvValue("ZUL_RESOURCE_PATH")) {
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
  if (const std::string &shipped = ShippedDirectoryOnce(); !shipped.empty())
    directories.emplace_back(shipped);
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
