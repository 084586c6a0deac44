// Fuzzes the reader of preference repository files: each input becomes the
// file of one repository in a settings directory of this process, read as
// a host reads it.

#include "ZULFuzzChecks.h"
#include "ZULString.h"
#include "ZULSysPreferenceRepository.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char *const Target = "settings";
const char *const Name = "Fuzz";
std::string Path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const std::string dir = zulfuzz::processDirectory();
  setenv("ZUL_SETTINGS_DIR", dir.c_str(), 1);
  Path = ZULSysPreferenceRepository::SettingsDirectory() + "/" + Name + ".prefs";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::FILE *file = std::fopen(Path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
    zulfuzz::fail(Target, "cannot write the input to " + Path, "");

  ZULSysPreferenceRepository::Reset();
  zulfuzz::StderrCapture capture;
  ZULSysPreferenceRepository *repository =
      ZULSysPreferenceRepository::GetPreferenceRepository(Name);
  if (repository) {
    // The values a host asks for, read both ways.
    ZULString text;
    int values[16];
    for (const char *key : {"FilterMask", "Columns", "WidthColumn", "DisplayToolbar"}) {
      repository->ReadPreference(key, &text);
      repository->ReadPreference(key, values, 16);
    }
  }
  const std::string printed = capture.Take();
  const std::string error = ZULSysPreferenceRepository::LastError();
  if (repository) {
    zulfuzz::checkSilent(Target, error);
    zulfuzz::checkSilent(Target, printed);
  } else {
    zulfuzz::checkRefusal(Target, Path, error);
    zulfuzz::checkReports(Target, Path, printed);
  }
  return 0;
}
