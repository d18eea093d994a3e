// PoolAllocator: a standard allocator over one of the engine's memory pools
// (BlockPool, SlabPool), for the containers and shared states that take
// their memory from it. `Pool` has static Allocate(size) and Free(block, size).
#pragma once

#include <cstddef>

namespace platform {

template <class T, class Pool>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U, Pool>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Pool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Pool::Free(p, n * sizeof(T)); }
    template <class U>
    struct rebind {
        using other = PoolAllocator<U, Pool>;
    };
    template <class U>
    bool operator==(const PoolAllocator<U, Pool>&) const noexcept {
        return true;
    }
};

}  // namespace platform
