#include "ZULPLMListFrameRowStore.h"

#include <memory>
#include <new>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UseStores = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UseStores = false;
#else
constexpr bool UseStores = true;
#endif
#else
constexpr bool UseStores = true;
#endif

/// Slots of one size: chunks that are never given back, and the free slots
/// listed through the slots themselves.
class SlotStore {
public:
  explicit SlotStore(size_t slotSize) : _SlotSize(slotSize) {}

  void *Take() {
    if (!_Free)
      Grow();
    Slot *slot = _Free;
    _Free = slot->Next;
    return slot;
  }
  void Give(void *p) {
    auto *slot = static_cast<Slot *>(p);
    slot->Next = _Free;
    _Free = slot;
  }

private:
  struct Slot {
    Slot *Next;
  };
  static constexpr size_t ChunkBytes = 256 * 1024;
  void Grow() {
    const size_t slots = ChunkBytes / _SlotSize;
    _Chunks.push_back(Chunk(static_cast<unsigned char *>(
        ::operator new(ChunkBytes, std::align_val_t(ChunkAlignment)))));
    unsigned char *bytes = _Chunks.back().get();
    // Handed out in address order: a fill's rows lie in memory as in the list.
    for (size_t k = slots; k-- > 0;)
      Give(bytes + k * _SlotSize);
  }
  // A chunk starts on a cache line: slots of a multiple of 64 bytes then
  // each start on one.
  static constexpr size_t ChunkAlignment = 64;
  struct FreeChunk {
    void operator()(unsigned char *p) const noexcept {
      ::operator delete(p, std::align_val_t(ChunkAlignment));
    }
  };
  using Chunk = std::unique_ptr<unsigned char[], FreeChunk>;
  const size_t _SlotSize;
  Slot *_Free = nullptr;
  std::vector<Chunk> _Chunks;
};

/// Sizes up to MaxSlot bytes are rounded up to a multiple of Step, each
/// multiple with its store. A step of 8 wastes no word of a row node; the
/// alignment still holds for any object of a slot's size: only a size that
/// is a multiple of 16 can need 16, and such a slot lies at a multiple of 16
/// of its chunk.
constexpr size_t Step = 8;
constexpr size_t MaxSlot = 128;

SlotStore *storeFor(size_t bytes) {
  if (!UseStores || bytes == 0 || bytes > MaxSlot)
    return nullptr;
  // Made on first use and never destroyed: a row may be released by a
  // static object's destructor after this file's statics are gone.
  static SlotStore **stores = [] {
    auto **made = new SlotStore *[MaxSlot / Step];
    for (size_t k = 0; k < MaxSlot / Step; ++k)
      made[k] = new SlotStore((k + 1) * Step);
    return made;
  }();
  return stores[(bytes - 1) / Step];
}

/// The store of objects of exactly `bytes` bytes. Few sizes ever ask (a
/// tile and its derived classes), so they are looked for in a short list.
SlotStore *exactStoreFor(size_t bytes) {
  if (!UseStores || bytes == 0)
    return nullptr;
  if (bytes <= MaxSlot)
    return storeFor(bytes);
  struct Exact {
    size_t Bytes;
    SlotStore *Store;
  };
  // Never destroyed, for the reason the row sizes' stores are not.
  static auto *exact = new std::vector<Exact>;
  for (const Exact &e : *exact)
    if (e.Bytes == bytes)
      return e.Store;
  // A size that is a multiple of 16 keeps its alignment in the chunk; any
  // other needs no more than 8, which every slot of a multiple of 8 keeps.
  const size_t slotSize = (bytes + Step - 1) / Step * Step;
  exact->push_back(Exact{bytes, new SlotStore(slotSize)});
  return exact->back().Store;
}

} // namespace

namespace ZULPLMListFrameRowStore {

void *TakeExact(size_t bytes) {
  if (SlotStore *store = exactStoreFor(bytes))
    return store->Take();
  return ::operator new(bytes);
}

void GiveExact(void *p, size_t bytes) noexcept {
  if (!p)
    return;
  if (SlotStore *store = exactStoreFor(bytes))
    store->Give(p);
  else
    ::operator delete(p);
}

void *Take(size_t bytes) {
  if (SlotStore *store = storeFor(bytes))
    return store->Take();
  return ::operator new(bytes);
}

void Give(void *p, size_t bytes) noexcept {
  if (!p)
    return;
  if (SlotStore *store = storeFor(bytes))
    store->Give(p);
  else
    ::operator delete(p);
}

} // namespace ZULPLMListFrameRowStore
