// BlockPool: small memory blocks kept for reuse instead of given back to the
// heap, for objects the game makes and drops all the time in a run: the
// frames of routines (every spawned segment, obstacle and pickup starts a few)
// and the states of asynchronous operations. A block freed here is handed out
// again for the next request of its size class, so spawning allocates nothing
// once the pool holds what a spawn needs.
//
// Rules: game thread only (routines and asset operations live there); blocks
// above k_LargestBlock bytes go straight to the heap; each size class keeps at
// most KeptPerClass(its size) free blocks, the rest go back. Under the address
// sanitizer every block goes to the heap, so a use after free is still caught.
#pragma once

#include <array>
#include <cstddef>
#include <new>

#include "platform/core/pool_allocator.h"

namespace platform {

class BlockPool {
public:
    static constexpr std::size_t k_Granule = 64;        // bytes: classes are multiples of this
    static constexpr std::size_t k_LargestBlock = 2048;  // bytes: larger requests are not pooled
    static constexpr int k_KeptPerClass = 128;           // free blocks kept per size class, at least
    static constexpr std::size_t k_KeptBytesPerClass = 64 * 1024;  // bytes a class of small blocks may keep
    // Free blocks a class of `blockSize`-byte blocks keeps: small ones (the
    // life tokens of objects, which a run renews by the hundred) keep more.
    static constexpr int KeptPerClass(std::size_t blockSize) {
        const std::size_t byBytes = k_KeptBytesPerClass / (blockSize ? blockSize : 1);
        return byBytes > static_cast<std::size_t>(k_KeptPerClass) ? static_cast<int>(byBytes) : k_KeptPerClass;
    }

    // A block of at least `size` bytes, aligned for any object.
    static void* Allocate(std::size_t size);
    // Gives back a block from Allocate(size), with the same size.
    static void Free(void* block, std::size_t size) noexcept;
    // Free blocks kept now, over all classes (for tests).
    static int keptBlocks();
    // False in a sanitizer build, where every block goes to the heap.
    static bool pooling();

    // A standard allocator over the pool (for std::allocate_shared).
    template <class T>
    using Allocator = PoolAllocator<T, BlockPool>;
};

}  // namespace platform
