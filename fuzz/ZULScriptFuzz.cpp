// Fuzzes the save panel's script language: each input is a script run
// against a fresh panel over the sample scope, with the preferences and
// save options as at start. A first line "# tiles" runs it on the tiles of
// the immersive panel instead of the list.

#include "ZULFuzzChecks.h"
#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"
#include "ZULPLMMngtSaveOptions.h"
#include "ZULPLMMngtSavePreferences.h"
#include "ZULSysPreferenceRepository.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <streambuf>

namespace {

const char *const Target = "script";
const std::string Source = "fuzz.script";
// A line runs in well under a millisecond; more lines only repeat them.
constexpr long MaxLines = 32;

std::string SettingsDirectory;
std::unique_ptr<ZULHostSaveScope> Scope;

/// Takes what a script prints and throws it away.
class Discard : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

/// The repositories the panel and the script write, as on a first run.
void forgetPreferences() {
  for (const char *name : {"SavePanel", "SaveDashBoard"})
    std::remove((SettingsDirectory + "/" + name + ".prefs").c_str());
  ZULSysPreferenceRepository::Reset();
  ZULPLMMngtSavePreferences::Reset();
  ZULPLMMngtSaveOptions::Reset();
}

/// Whether a line of the script is an `env` command: the fuzzer keeps the
/// process environment as it was at start (no settings directory, dump
/// directory or trace switch chosen by an input), so such scripts are left out.
bool setsEnvironment(const std::string &script) {
  std::istringstream in(script);
  std::string line;
  for (bool first = true; std::getline(in, line); first = false) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
      line.erase(0, 3);
    std::istringstream words(line);
    std::string command;
    if (words >> command && command == "env")
      return true;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SettingsDirectory = zulfuzz::processDirectory();
  setenv("ZUL_SETTINGS_DIR", SettingsDirectory.c_str(), 1);
  unsetenv("ZUL_SAVE_OPTIONS");
  unsetenv("PED_TRACE"); // a dump writes files: the fuzzer runs its refusal only
  std::string error;
  Scope = ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error);
  if (!Scope)
    zulfuzz::fail(Target, "the sample scope does not load", error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string script(reinterpret_cast<const char *>(data), size);
  if (std::count(script.begin(), script.end(), '\n') >= MaxLines)
    return -1;
  if (setsEnvironment(script))
    return -1;
  const bool tiles = script.rfind("# tiles\n", 0) == 0;

  forgetPreferences();
  Discard discard;
  std::ostream out(&discard);
  std::string message;
  int result = -1;
  {
    ZULHostSavePanel panel(*Scope, tiles);
    std::istringstream in(script);
    try {
      // A save writes its request where nothing of the fuzzer's is.
      ZULScriptOptions options;
      options.SaveRequest = "/dev/null";
      result = ZULRunScript(in, Source, panel, out, message, options);
    } catch (const std::exception &e) {
      zulfuzz::fail(Target, "the script threw", e.what());
    } catch (...) {
      zulfuzz::fail(Target, "the script threw", "");
    }
  }
  if (result == 0) {
    zulfuzz::checkSilent(Target, message);
  } else if (result == 2) {
    zulfuzz::checkRefusal(Target, Source, message);
  } else {
    zulfuzz::fail(Target, "the script ended with " + std::to_string(result) + ", not 0 or 2",
                  message);
  }
  return 0;
}
