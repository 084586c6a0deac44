/*
 * Gives a test a private settings directory, with the repository reset once the variable points
 * there and again before the directory goes.
 */
#include "ZULTestSettings.h"

#include "ZULSysPreferenceRepository.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ZULTestSettings::ZULTestSettings() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zul-settings-XXXXXX").string();
  char *made = mkdtemp(pattern.data());
  _Directory = made ? made : pattern;
  setenv("ZUL_SETTINGS_DIR", _Directory.c_str(), 1);
  ZULSysPreferenceRepository::Reset();
}

ZULTestSettings::~ZULTestSettings() {
  ZULSysPreferenceRepository::Reset();
  unsetenv("ZUL_SETTINGS_DIR");
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(_Directory, ignored);
}

std::string ZULTestSettings::FileOf(const std::string &name) const {
  return _Directory + "/" + name + ".prefs";
}

void ZULTestSettings::WriteFile(const std::string &name, const std::string &text) const {
  // The temporary stream closes at the end of the statement, so the text is readable on return.
  std::ofstream(FileOf(name), std::ios::binary) << text;
}

// A missing file reads as an empty string.
std::string ZULTestSettings::ReadFile(const std::string &name) const {
  std::ifstream in(FileOf(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
