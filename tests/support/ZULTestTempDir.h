#pragma once
/// \file
/// A new, empty directory of the test's own under the temporary directory.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

/// Makes "<temp>/<prefix>-XXXXXX" with mkdtemp; throws when it cannot, so
/// that a test never runs over a directory it did not make.
inline std::filesystem::path ZULMakeTempDir(const std::string &prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary directory from " + pattern);
  return std::filesystem::path(pattern);
}
