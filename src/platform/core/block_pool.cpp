#include "platform/core/block_pool.h"

#include "platform/core/sanitizer.h"

namespace platform {

namespace {

constexpr bool k_Pooling = !k_AddressSanitizer;

constexpr std::size_t k_Classes = BlockPool::k_LargestBlock / BlockPool::k_Granule;

// A free block holds the link to the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

struct Classes {
    std::array<FreeBlock*, k_Classes> head{};
    std::array<int, k_Classes> count{};
};

// The kept blocks live as long as the program, like the heap's own free
// lists: not state of an engine (a block freed under one engine serves the
// next), and never torn down, so a routine ended during the program's exit
// still has somewhere to give its frame back to.
Classes& Kept() {
    static Classes* s_Classes = new Classes;
    return *s_Classes;
}

std::size_t ClassOf(std::size_t size) { return (size + BlockPool::k_Granule - 1) / BlockPool::k_Granule - 1; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (!k_Pooling || size == 0 || size > k_LargestBlock) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Classes& kept = Kept();
    if (FreeBlock* b = kept.head[c]) {
        kept.head[c] = b->next;
        --kept.count[c];
        return b;
    }
    return ::operator new((c + 1) * k_Granule);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!k_Pooling || size == 0 || size > k_LargestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Classes& kept = Kept();
    if (kept.count[c] >= KeptPerClass((c + 1) * k_Granule)) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = kept.head[c];
    kept.head[c] = b;
    ++kept.count[c];
}

bool BlockPool::pooling() { return k_Pooling; }

int BlockPool::keptBlocks() {
    int n = 0;
    for (int c : Kept().count) n += c;
    return n;
}

}  // namespace platform
