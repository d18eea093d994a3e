// Pins down the pool of small blocks behind routine frames and asynchronous
// operation states: a freed block serves the next request of its size class
// (and no other), a class keeps a bounded number of free blocks, large
// requests bypass the pool, and a routine's frame goes back to the pool when
// the routine ends and is taken again by the next one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/block_pool.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/routine.h"

using namespace platform;

namespace block_pool_test {

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsClassOnly) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    void* a = BlockPool::Allocate(100);
    BlockPool::Free(a, 100);
    const int kept = BlockPool::keptBlocks();
    void* bigger = BlockPool::Allocate(200);  // another class: not the freed block
    EXPECT_NE(bigger, a);
    EXPECT_EQ(BlockPool::keptBlocks(), kept);
    void* same = BlockPool::Allocate(120);  // 100 and 120 bytes share a class
    EXPECT_EQ(same, a);
    EXPECT_EQ(BlockPool::keptBlocks(), kept - 1);
    BlockPool::Free(same, 120);
    BlockPool::Free(bigger, 200);

    // Larger than the largest class: straight to the heap, never kept.
    const int before = BlockPool::keptBlocks();
    void* large = BlockPool::Allocate(BlockPool::k_LargestBlock + 1);
    BlockPool::Free(large, BlockPool::k_LargestBlock + 1);
    EXPECT_EQ(BlockPool::keptBlocks(), before);
}

TEST(BlockPool, AClassKeepsABoundedNumberOfFreeBlocks) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    constexpr std::size_t k_Size = BlockPool::k_LargestBlock;  // a class nothing else uses
    std::vector<void*> blocks;
    for (int i = 0; i < BlockPool::k_KeptPerClass * 2; ++i) blocks.push_back(BlockPool::Allocate(k_Size));
    const int before = BlockPool::keptBlocks();
    for (void* b : blocks) BlockPool::Free(b, k_Size);
    EXPECT_LE(BlockPool::keptBlocks() - before, BlockPool::k_KeptPerClass);
    EXPECT_GT(BlockPool::keptBlocks(), before);
}

TEST(BlockPool, SmallClassesKeepMoreBlocksWithinTheSameBytes) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    // 64 KB a class: 1024 blocks of 64 bytes, never fewer than 128 (2 KB blocks keep 128).
    EXPECT_EQ(BlockPool::KeptPerClass(64), 1024);
    EXPECT_EQ(BlockPool::KeptPerClass(512), 128);
    EXPECT_EQ(BlockPool::KeptPerClass(BlockPool::k_LargestBlock), 128);
    constexpr std::size_t k_Size = 3 * BlockPool::k_Granule;  // 192 bytes: 341 kept
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(BlockPool::Allocate(k_Size));
    const int before = BlockPool::keptBlocks();
    for (void* b : blocks) BlockPool::Free(b, k_Size);
    EXPECT_GT(BlockPool::keptBlocks() - before, BlockPool::k_KeptPerClass);
    EXPECT_LE(BlockPool::keptBlocks() - before, 341);
}

Routine Wait(int& steps) {
    ++steps;
    co_await NextFrame();
    ++steps;
}

TEST(BlockPool, ARoutinesFrameIsReusedByTheNextRoutine) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    Engine engine;
    int steps = 0;
    { Routine warm = Wait(steps); }  // a frame of this size is in the pool now
    const int kept = BlockPool::keptBlocks();
    Routine running = Wait(steps);
    EXPECT_EQ(BlockPool::keptBlocks(), kept - 1);  // taken from the pool, not the heap
    running = Routine();
    EXPECT_EQ(BlockPool::keptBlocks(), kept);  // and given back
    EXPECT_EQ(steps, 2);
}

}  // namespace block_pool_test
