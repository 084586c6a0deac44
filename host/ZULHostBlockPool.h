#pragma once
/// \file
/// Blocks of one size for the many small objects of a save scope (its
/// objects and their components). A million of them cost a million heap
/// allocations, each with its header, spread over the heap, and a million
/// frees that the allocator then consolidates; from the pool they lie side
/// by side in the order they were made, so that a pass over the scope reads
/// memory in order, and a freed block is simply kept for the next one.
/// Memory once taken is kept for the process's next scopes. User-interface
/// thread only, like the objects themselves.
///
/// Built with AddressSanitizer, every block is a heap allocation of its
/// own, so that the sanitizer still sees each object's life.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

/// Blocks are aligned to `Align`, the alignment of the class they hold:
/// a block is then exactly the size of its object, with no padding to the
/// largest alignment there is.
template <std::size_t BlockSize, std::size_t Align = alignof(std::max_align_t)>
class ZULHostBlockPool {
public:
  static void *Allocate() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(BlockSize);
#else
    Pool &pool = Instance();
    if (!pool.Free) {
      pool.Slabs.push_back(std::make_unique<Block[]>(BlockCount));
      Block *slab = pool.Slabs.back().get();
      // Chained so that the slab is handed out from its start.
      for (std::size_t k = BlockCount; k-- > 0;) {
        slab[k].Next = pool.Free;
        pool.Free = &slab[k];
      }
    }
    Block *block = pool.Free;
    pool.Free = block->Next;
    return block;
#endif
  }
  static void Release(void *p) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(p);
#else
    if (!p)
      return;
    Pool &pool = Instance();
    Block *block = static_cast<Block *>(p);
    block->Next = pool.Free;
    pool.Free = block;
#endif
  }

private:
  union Block {
    Block *Next;
    alignas(Align) unsigned char Bytes[BlockSize];
  };
  static constexpr std::size_t BlockCount = 1024;
  struct Pool {
    std::vector<std::unique_ptr<Block[]>> Slabs;
    Block *Free = nullptr;
  };
  static Pool &Instance() {
    // Never destroyed: objects released after the end of main (a static
    // scope, a leaked reference) still give their blocks back.
    static Pool *pool = new Pool;
    return *pool;
  }
};

/// Gives a class its blocks from a pool of its own size; a class derived
/// from it, of another size, gets its memory from the heap as usual.
#define ZUL_HOST_POOLED(Class)                                                                     \
  static void *operator new(std::size_t size) {                                                    \
    return size == sizeof(Class) ? ZULHostBlockPool<sizeof(Class), alignof(Class)>::Allocate()      \
                                 : ::operator new(size);                                           \
  }                                                                                                \
  static void operator delete(void *p, std::size_t size) {                                         \
    if (size == sizeof(Class))                                                                     \
      ZULHostBlockPool<sizeof(Class), alignof(Class)>::Release(p);                                  \
    else                                                                                           \
      ::operator delete(p);                                                                        \
  }
