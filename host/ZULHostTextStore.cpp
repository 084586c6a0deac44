/*
 * Appends each text to the last chunk, adding chunks as needed.
 */
#include "ZULHostTextStore.h"

#include <stdexcept>
#include <utility>

ZULHostTextStore::Handle ZULHostTextStore::Keep(std::string text) {
  if (_Size >= MaxTexts)
    throw std::length_error("too many texts for one save scope");
  // At 0, 1024, 2048... texts no chunk has room left.
  if ((_Size & ChunkMask) == 0)
    _Chunks.push_back(std::make_unique<ZULUnicodeString[]>(ChunkMask + 1));
  _Chunks.back()[_Size & ChunkMask].Str() = std::move(text);
  // Handles start at 1, keeping 0 for None.
  return static_cast<Handle>(++_Size);
}
