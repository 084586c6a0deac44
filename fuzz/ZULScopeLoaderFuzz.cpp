// Fuzzes the save-scope loader on JSON texts in memory.

#include "ZULFuzzChecks.h"
#include "ZULHostSaveScope.h"

#include <cstdint>
#include <exception>

namespace {
const char *const Target = "scope";
const std::string Source = "fuzz-scope.json";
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
  return 0;
}
