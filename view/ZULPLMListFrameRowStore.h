#pragma once
/// \file
/// Where the memory of the list's rows comes from: stores of equal slots
/// that a freed row node or row text goes back to, so that a refill reuses
/// the memory of the rows it replaced instead of handing a million blocks
/// to the allocator and asking for them again. Internal to the module.
///
/// What may be relied on: Take answers memory for `bytes` bytes aligned for
/// any object of that size (at least 8); Give takes back what Take gave for
/// the same `bytes`. Slots of a multiple of 64 bytes from a store each
/// start on a cache line. Sizes the stores do not serve come from the ordinary
/// heap, and so does everything under AddressSanitizer, which then still
/// catches a row used after its release. The stores keep their memory for
/// the life of the process and belong to the UI thread, like the rows.

#include <cstddef>

namespace ZULPLMListFrameRowStore {

void *Take(size_t bytes);
void Give(void *p, size_t bytes) noexcept;

/// The same for objects of exactly `bytes` bytes of any size, each size with
/// a store of its own (the tiles, too big for the row sizes, made and let go
/// a million at a time as the rows are). GiveExact takes back what TakeExact
/// gave for the same `bytes`.
void *TakeExact(size_t bytes);
void GiveExact(void *p, size_t bytes) noexcept;

} // namespace ZULPLMListFrameRowStore
