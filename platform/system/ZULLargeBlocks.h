#pragma once
/// \file
/// Memory for the big stores of a process that are read in no order the
/// cache can guess (the rows of a sorted list of a million objects): blocks
/// made of whole, aligned pages of LargeBlockBytes, which the system may
/// back with large pages where it offers them. A pass that jumps from row
/// to row then finds the address of each in the few translations it holds,
/// instead of walking the page tables at nearly every row.
///
/// What may be relied on: a block is zero-filled, aligned to
/// ZULLargeBlockBytes and at least as long as asked; ZULFreeLargeBlock
/// takes back what ZULAllocateLargeBlock gave, with the same size. Where
/// the system cannot give such a block, it comes from the ordinary heap,
/// aligned the same. Failure throws std::bad_alloc. Thread-safe: no state.

#include <cstddef>

/// The size and alignment of the pages a block is made of (2 MiB).
inline constexpr std::size_t ZULLargeBlockBytes = std::size_t(2) << 20;

void *ZULAllocateLargeBlock(std::size_t bytes);
void ZULFreeLargeBlock(void *block, std::size_t bytes) noexcept;
