#include "ZULPLMMngtSaveOptions.h"

#include "ZULSystemServices.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace {

struct SaveOptions {
  std::mutex Lock;
  bool Seeded = false;
  std::set<std::string, std::less<>> Active;
};

SaveOptions &options() {
  static SaveOptions o;
  return o;
}

/// Reads the environment's options the first time any option is used, so a
/// host may still set the variable before its first save. The caller holds
/// the lock.
void seedFromEnvironment(SaveOptions &o) {
  if (o.Seeded)
    return;
  o.Seeded = true;
  const char *names = ZULGetEnvValue("ZUL_SAVE_OPTIONS");
  if (!names)
    return;
  std::string_view rest = names;
  while (true) {
    size_t end = rest.find(',');
    std::string_view name = rest.substr(0, end);
    // Blanks around a name are a typing habit ("a, b"), not part of it.
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
      name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
      name.remove_suffix(1);
    if (!name.empty())
      o.Active.emplace(name);
    if (end == std::string_view::npos)
      break;
    rest = rest.substr(end + 1);
  }
}

} // namespace

unsigned char ZULPLMMngtSaveOptions::IsActive(const char *option, int) {
  if (!option)
    return 0;
  SaveOptions &o = options();
  std::lock_guard<std::mutex> guard(o.Lock);
  seedFromEnvironment(o);
  return o.Active.find(std::string_view(option)) != o.Active.end() ? 1 : 0;
}

void ZULPLMMngtSaveOptions::SetActive(const char *option, bool active) {
  if (!option)
    return;
  SaveOptions &o = options();
  std::lock_guard<std::mutex> guard(o.Lock);
  seedFromEnvironment(o);
  if (active)
    o.Active.emplace(option);
  else
    o.Active.erase(std::string(option));
}

void ZULPLMMngtSaveOptions::Reset() {
  SaveOptions &o = options();
  std::lock_guard<std::mutex> guard(o.Lock);
  o.Seeded = true;
  o.Active.clear();
}
