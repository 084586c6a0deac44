// Fuzzes the save-scope loader on JSON texts in memory.

#include "ZULFuzzChecks.h"
#include "ZULHostSaveScope.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
const char *const Target = "scope";
const std::string Source = "fuzz-scope.json";

/// A file of the temporary directory that each input is written to, read
/// back by LoadFile: the reader of files has paths of its own (blocks, a
/// second reading by the full parser) that must answer as the text does.
const std::string &scratchFile() {
  static const std::string path = [] {
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zul-fuzz-scope-" +
           std::to_string(static_cast<long>(::getpid())) + ".json";
  }();
  return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string json(reinterpret_cast<const char *>(data), size);
  std::string error = "(not set)";
  std::unique_ptr<ZULHostSaveScope> scope;
  try {
    scope = ZULHostSaveScope::LoadText(json, Source, error);
  } catch (const std::exception &e) {
    zulfuzz::fail(Target, "LoadText threw", e.what());
  } catch (...) {
    zulfuzz::fail(Target, "LoadText threw", "");
  }
  if (scope)
    zulfuzz::checkSilent(Target, error);
  else
    zulfuzz::checkRefusal(Target, Source, error);

  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
  }
  std::string fileError = "(not set)";
  std::unique_ptr<ZULHostSaveScope> fromFile;
  try {
    fromFile = ZULHostSaveScope::LoadFile(scratchFile(), fileError);
  } catch (...) {
    zulfuzz::fail(Target, "LoadFile threw", "");
  }
  if (!fromFile != !scope)
    zulfuzz::fail(Target, "the file and the text are not taken alike", scope ? fileError : error);
  if (scope && fromFile->Size() != scope->Size())
    zulfuzz::fail(Target, "the file and the text give different objects", "");
  // The same fault, named by its place, whatever the reader's path.
  const std::string fileLabel = scratchFile();
  if (!scope && (fileError.substr(0, fileLabel.size()) != fileLabel ||
                 fileError.substr(fileLabel.size()) != error.substr(Source.size())))
    zulfuzz::fail(Target, "the file is refused otherwise than the text: " + fileError, error);
  return 0;
}
