#include "ZULPLMIDHashTable.h"

void ZULPLMIDHashTable::Insert(const ZULBaseUnknown *component, int index) {
  if (!component || index < 1)
    return;
  // emplace keeps an existing entry: the first index given for a component wins.
  _Index.emplace(component, index);
}

int ZULPLMIDHashTable::Find(const ZULBaseUnknown *component) const {
  if (!component)
    return 0;
  auto found = _Index.find(component);
  return found == _Index.end() ? 0 : found->second;
}
