// Fuzzes the reader of preference repository files: each input becomes the
// file of one repository in a settings directory of this process, read as
// a host reads it.

#include "ZULFuzzChecks.h"
#include "ZULResultCodes.h"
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
    return 0;
  }

  // What was read is what a save keeps: the values the host asks for, and
  // one more whose text is made of the input's first bytes, read back the
  // same by the next process.
  const char *const keys[] = {"FilterMask", "Columns", "WidthColumn", "DisplayToolbar"};
  std::string before[4];
  for (int k = 0; k < 4; ++k) {
    ZULString text;
    if (repository->ReadPreference(keys[k], &text) == S_OK)
      before[k] = "=" + text.Str();
  }
  const ZULString added(std::string(reinterpret_cast<const char *>(data), size < 32 ? size : 32));
  repository->WritePreference("RoundTrip", &added);
  if (repository->SaveRepository() != S_OK)
    zulfuzz::fail(Target, "a repository read cannot be saved",
                  ZULSysPreferenceRepository::LastError());
  ZULSysPreferenceRepository::Reset();
  ZULSysPreferenceRepository *again = ZULSysPreferenceRepository::GetPreferenceRepository(Name);
  if (!again)
    zulfuzz::fail(Target, "a saved repository cannot be read back",
                  ZULSysPreferenceRepository::LastError());
  for (int k = 0; k < 4; ++k) {
    ZULString text;
    const std::string after = again->ReadPreference(keys[k], &text) == S_OK ? "=" + text.Str() : "";
    if (after != before[k])
      zulfuzz::fail(Target, std::string("a save changed the value of ") + keys[k], after);
  }
  ZULString back;
  if (again->ReadPreference("RoundTrip", &back) != S_OK || back.Str() != added.Str())
    zulfuzz::fail(Target, "a text saved does not read back the same", back.Str());
  return 0;
}
