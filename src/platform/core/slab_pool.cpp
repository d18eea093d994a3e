#include "platform/core/slab_pool.h"

#include <array>
#include <new>

#include "platform/core/sanitizer.h"

namespace platform {

namespace {

constexpr bool k_SlabPooling = !k_AddressSanitizer;

constexpr std::size_t k_SlabClasses = SlabPool::k_LargestBlock / SlabPool::k_Granule;

// A free block holds the link to the next free block of its class.
struct FreeSlabBlock {
    FreeSlabBlock* next;
};

struct SlabClasses {
    std::array<FreeSlabBlock*, k_SlabClasses> head{};
    std::array<std::size_t, k_SlabClasses> count{};
    // The newest slab of each class, carved from its front as blocks are needed.
    std::array<char*, k_SlabClasses> cursor{};
    std::array<char*, k_SlabClasses> end{};
    std::size_t slabs = 0;
};

// Lives as long as the program and is never torn down, like the heap's own
// free lists: objects destroyed during the program's exit still have
// somewhere to give their memory back to.
SlabClasses& Slabs() {
    static SlabClasses* s_Classes = new SlabClasses;
    return *s_Classes;
}

std::size_t SlabClassOf(std::size_t size) { return (size + SlabPool::k_Granule - 1) / SlabPool::k_Granule - 1; }

}  // namespace

void* SlabPool::Allocate(std::size_t size) {
    if (!k_SlabPooling || size == 0 || size > k_LargestBlock) return ::operator new(size);
    const std::size_t c = SlabClassOf(size);
    SlabClasses& s = Slabs();
    if (FreeSlabBlock* b = s.head[c]) {
        s.head[c] = b->next;
        --s.count[c];
        return b;
    }
    const std::size_t blockSize = (c + 1) * k_Granule;
    if (s.cursor[c] == s.end[c]) {
        const std::size_t bytes = blockSize * BlocksPerSlab(blockSize);
        s.cursor[c] = static_cast<char*>(::operator new(bytes));
        s.end[c] = s.cursor[c] + bytes;
        ++s.slabs;
    }
    void* block = s.cursor[c];
    s.cursor[c] += blockSize;
    return block;
}

void SlabPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!k_SlabPooling || size == 0 || size > k_LargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = SlabClassOf(size);
    SlabClasses& s = Slabs();
    auto* b = static_cast<FreeSlabBlock*>(block);
    b->next = s.head[c];
    s.head[c] = b;
    ++s.count[c];
}

bool SlabPool::pooling() { return k_SlabPooling; }

std::size_t SlabPool::freeBlocks() {
    SlabClasses& s = Slabs();
    std::size_t n = 0;
    for (std::size_t c = 0; c < k_SlabClasses; ++c)
        n += s.count[c] + static_cast<std::size_t>(s.end[c] - s.cursor[c]) / ((c + 1) * k_Granule);
    return n;
}

std::size_t SlabPool::slabs() { return Slabs().slabs; }

}  // namespace platform
