#pragma once
/// \file
/// Texts that a save scope keeps for its objects to share, each named by a
/// 32-bit handle: an object of a million-object scope then spends four
/// bytes on each of its texts rather than a pointer's eight. Append-only: a
/// text once kept stays, unchanged and where it is, for the store's life.
/// Not thread-safe.

#include "ZULUnicodeString.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZULHostTextStore {
public:
  using Handle = std::uint32_t;
  /// The handle of no text; Keep never answers it.
  static constexpr Handle None = 0;
  /// The most texts a store keeps: the largest handle is left to its users
  /// as a mark of their own.
  static constexpr std::size_t MaxTexts = 0xFFFFFFFEu;

  ZULHostTextStore() = default;
  ZULHostTextStore(const ZULHostTextStore &) = delete;
  ZULHostTextStore &operator=(const ZULHostTextStore &) = delete;

  /// Keeps `text` and answers its handle. Throws std::length_error past
  /// MaxTexts texts (a scope file of the largest size read holds far fewer).
  Handle Keep(std::string text);
  /// The text of `handle`, which Keep answered (not None).
  const ZULUnicodeString &At(Handle handle) const {
    assert(handle != None && handle <= _Size && "a handle the store gave");
    const std::size_t k = handle - 1;
    return _Chunks[k >> ChunkBits][k & ChunkMask];
  }
  std::size_t Size() const { return _Size; }

private:
  // Chunks never move, so that a text stays where it is.
  static constexpr unsigned ChunkBits = 10;
  static constexpr std::size_t ChunkMask = (std::size_t(1) << ChunkBits) - 1;
  std::vector<std::unique_ptr<ZULUnicodeString[]>> _Chunks;
  std::size_t _Size = 0;
};
