/*
 * Keeps one lazily created path in a function-local static that creation and exit cleanup share.
 */
#include "ZULFuzzChecks.h"

#include <filesystem>
#include <system_error>

namespace zulfuzz {

namespace {

std::string &directory() {
  static std::string d;
  return d;
}

void removeDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(directory(), ec);
}

} // namespace

std::string processDirectory() {
  std::string &d = directory();
  if (d.empty()) {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zul-fuzz-XXXXXX";
    // Fills in the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) {
      dprintf(STDERR_FILENO, "zul-fuzz: cannot create a directory from %s\n", pattern.c_str());
      std::abort();
    }
    d = pattern;
    // Registered after the static string is constructed, so it runs before that string is
    // destroyed.
    std::atexit(removeDirectory);
  }
  return d;
}

} // namespace zulfuzz
