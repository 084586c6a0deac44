#pragma once
/// \file
/// Asks the memory for the cache line at an address that a reader is about
/// to need; reads nothing and changes nothing, whatever the address.
///
/// A bare __builtin_prefetch may be dropped by the optimiser: GCC 12 removes
/// one that stands behind a test in an inlined loop, so that a pass meant
/// to overlap its misses waits on every one of them. This one stays where it
/// is written. Thread-safe: it touches no state.

inline void ZULPrefetch(const void *address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char *>(address)));
#else
  __builtin_prefetch(address);
#endif
}
