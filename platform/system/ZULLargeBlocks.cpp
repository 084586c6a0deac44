#include "ZULLargeBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

std::size_t roundedUp(std::size_t bytes) noexcept {
  return (std::max<std::size_t>(bytes, 1) + ZULLargeBlockBytes - 1) & ~(ZULLargeBlockBytes - 1);
}

} // namespace

void *ZULAllocateLargeBlock(std::size_t bytes) {
  // Room for the size and the page that aligns it.
  if (bytes > SIZE_MAX - 2 * ZULLargeBlockBytes)
    throw std::bad_alloc();
  const std::size_t size = roundedUp(bytes);
#if defined(__linux__)
  // Mapped one page longer than asked, so that an aligned stretch of the
  // size lies inside; the ends around it are given back at once.
  const std::size_t mapped = size + ZULLargeBlockBytes;
  void *at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED)
    throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t aligned = (start + ZULLargeBlockBytes - 1) & ~(ZULLargeBlockBytes - 1);
  if (aligned > start)
    munmap(at, aligned - start);
  if (const std::uintptr_t tail = start + mapped - (aligned + size))
    munmap(reinterpret_cast<void *>(aligned + size), tail);
  void *block = reinterpret_cast<void *>(aligned);
  // Only a hint: without large pages the block works all the same.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
#else
  void *block = std::aligned_alloc(ZULLargeBlockBytes, size);
  if (!block)
    throw std::bad_alloc();
  std::memset(block, 0, size);
  return block;
#endif
}

void ZULFreeLargeBlock(void *block, std::size_t bytes) noexcept {
  if (!block)
    return;
#if defined(__linux__)
  munmap(block, roundedUp(bytes));
#else
  (void)bytes;
  std::free(block);
#endif
}
