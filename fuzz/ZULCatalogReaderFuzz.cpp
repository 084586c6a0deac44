// Fuzzes the reader of message catalogs and resource files: each input is
// written as one catalog and one resource file of a resource directory of
// this process, and a text is asked of each. The reader keeps the good
// lines of a damaged file, so the refusals checked are its reports of the
// lines it skips.

#include "ZULFuzzChecks.h"
#include "ZULMsgCatalog.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char *const Target = "catalog";
const char *const Name = "ZULFuzzCatalog";
std::string Directory;

void write(const std::string &path, const uint8_t *data, size_t size) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
    zulfuzz::fail(Target, "cannot write the input to " + path, "");
}

/// The key of the input's first line when it has one, so that found texts
/// go through the parameter substitution too.
std::string firstKey(const uint8_t *data, size_t size) {
  size_t i = 0;
  while (i < size && (data[i] == ' ' || data[i] == '\t'))
    ++i;
  std::string key;
  for (; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '.' || c == '-'))
      break;
    key += c;
  }
  return key.empty() ? "Key" : key;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Directory = zulfuzz::processDirectory();
  // Only this directory: the shipped catalogs have other names anyway, and
  // the built-in directories follow it on the path.
  setenv("ZUL_RESOURCE_PATH", Directory.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string catalog = Directory + "/" + Name + ".nls";
  const std::string resource = Directory + "/" + Name + ".rsc";
  write(catalog, data, size);
  write(resource, data, size);
  const std::string key = firstKey(data, size);
  const ZULUnicodeString params[] = {ZULUnicodeString("/P2"), ZULUnicodeString("two")};
  const ZULUnicodeString fallback("<default>");

  ZULMsgCatalog::Reset();
  zulfuzz::StderrCapture catalogCapture;
  ZULMsgCatalog::BuildMessage(Name, key.c_str(), params, 2, fallback);
  zulfuzz::checkReports(Target, catalog, catalogCapture.Take());

  zulfuzz::StderrCapture resourceCapture;
  ZULMsgCatalog::ResourceText(Name, key.c_str(), fallback);
  zulfuzz::checkReports(Target, resource, resourceCapture.Take());
  return 0;
}
