// SlabPool: the memory of scene objects, their components and the lists that
// hold them, kept for the whole process. A run makes and drops these by the
// hundred (coin copies, segments' nodes, kept copies' child lists); with the
// heap, every new one was an allocation. Here a freed block goes onto the
// free list of its size class and serves the next request of that class, and
// an empty class is refilled a whole slab at a time, so a copy made once the
// game has warmed up (or in a run that needs more than any before it) costs
// no heap allocation, or one per slab.
//
// Rules: game thread only (the scene graph lives there). Blocks above
// k_LargestBlock bytes go straight to the heap. Nothing is given back to the
// heap: the pool holds, per class, what the busiest moment so far needed,
// like the heap's own free lists. Under the address sanitizer every block
// goes to the heap, so a use after free is still caught.
#pragma once

#include <cstddef>

#include "platform/core/pool_allocator.h"

namespace platform {

class SlabPool {
public:
    static constexpr std::size_t k_Granule = 16;           // bytes: classes are multiples of this
    static constexpr std::size_t k_LargestBlock = 2048;    // bytes: larger requests are not pooled
    static constexpr std::size_t k_SlabBytes = 16 * 1024;  // bytes taken from the heap at once
    // Blocks one slab of `blockSize`-byte blocks holds (at least 4).
    static constexpr std::size_t BlocksPerSlab(std::size_t blockSize) {
        const std::size_t n = k_SlabBytes / (blockSize ? blockSize : 1);
        return n < 4 ? 4 : n;
    }

    // A block of at least `size` bytes, aligned for any object of up to 16-byte alignment.
    static void* Allocate(std::size_t size);
    // Gives back a block from Allocate(size), with the same size.
    static void Free(void* block, std::size_t size) noexcept;
    // Blocks waiting on the free lists and not yet carved from slabs, over
    // all classes, and the slabs taken from the heap so far (for tests).
    static std::size_t freeBlocks();
    static std::size_t slabs();
    // False in a sanitizer build, where every block goes to the heap.
    static bool pooling();

    // A standard allocator over the pool (for the scene graph's lists).
    template <class T>
    using Allocator = PoolAllocator<T, SlabPool>;
};

}  // namespace platform
