/*
 * Keeps texts by index in one store for the whole process, built on first use. Each method holds
 * the store's lock while it works, so threads take turns.
 */
#include "ZULPLMMngtSavePreferences.h"

#include <map>
#include <mutex>

namespace {

struct SavePreferences {
  std::mutex Lock;
  std::map<int, std::string> Values;
};

SavePreferences &preferences() {
  static SavePreferences p;
  return p;
}

} // namespace

void ZULPLMMngtSavePreferences::SetStringValue(int index, const char *value) {
  SavePreferences &p = preferences();
  std::lock_guard<std::mutex> guard(p.Lock);
  p.Values[index] = value ? value : "";
}

std::string ZULPLMMngtSavePreferences::GetStringValue(int index) {
  SavePreferences &p = preferences();
  std::lock_guard<std::mutex> guard(p.Lock);
  auto found = p.Values.find(index);
  // The copy is made before the guard unlocks, so a later write cannot alter it.
  return found == p.Values.end() ? std::string() : found->second;
}

void ZULPLMMngtSavePreferences::Reset() {
  SavePreferences &p = preferences();
  std::lock_guard<std::mutex> guard(p.Lock);
  p.Values.clear();
}
