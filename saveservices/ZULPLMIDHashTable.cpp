/*
 * Numbers components by their address and takes no reference on them. An insertion moves the
 * generation only when it adds a key, so repeats leave noted answers valid.
 */
#include "ZULPLMIDHashTable.h"

void ZULPLMIDHashTable::Insert(const ZULBaseUnknown *component, int index) {
  if (!component || index < 1)
    return;
  // The first index given for a component wins.
  if (_Index.InsertIfAbsent(reinterpret_cast<ZULPointerHashMap::Key>(component), index))
    ++_Generation;
}

int ZULPLMIDHashTable::Find(const ZULBaseUnknown *component) const {
  if (!component)
    return 0;
  const ZULPointerHashMap::Value *found =
      _Index.Find(reinterpret_cast<ZULPointerHashMap::Key>(component));
  return found ? static_cast<int>(*found) : 0;
}
