#pragma once
// A settings directory of its own for one test: created empty, put in force
// through ZUL_SETTINGS_DIR, removed with everything in it afterwards.

#include <string>

class ZULTestSettings {
public:
  ZULTestSettings();
  ~ZULTestSettings();
  ZULTestSettings(const ZULTestSettings &) = delete;
  ZULTestSettings &operator=(const ZULTestSettings &) = delete;
  const std::string &Directory() const { return _Directory; }
  /// Path of the file of repository `name`.
  std::string FileOf(const std::string &name) const;
  /// Writes `text` as the whole file of repository `name`.
  void WriteFile(const std::string &name, const std::string &text) const;
  std::string ReadFile(const std::string &name) const;

private:
  std::string _Directory;
};
