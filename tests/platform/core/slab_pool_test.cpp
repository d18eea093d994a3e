// Pins down the memory behind scene objects, components, their lists and
// their life tokens: a freed block serves the next request of its size class
// (and no other), an empty class is refilled a whole slab at a time and never
// gives memory back, large requests bypass the pool, and copies of a
// template made after earlier copies were destroyed take no new slab (a
// run's coin copies reuse what the last run's pool left).
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/slab_pool.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace slab_pool_test {

TEST(SlabPool, AFreedBlockServesTheNextRequestOfItsClassOnly) {
    if (!SlabPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    void* a = SlabPool::Allocate(100);
    SlabPool::Free(a, 100);
    void* bigger = SlabPool::Allocate(120);  // 112..128 bytes: another class
    EXPECT_NE(bigger, a);
    void* same = SlabPool::Allocate(97);  // 97 and 100 bytes share the 112-byte class
    EXPECT_EQ(same, a);
    SlabPool::Free(same, 97);
    SlabPool::Free(bigger, 120);

    // Larger than the largest class: straight to the heap, no slab.
    const std::size_t slabs = SlabPool::slabs();
    void* large = SlabPool::Allocate(SlabPool::k_LargestBlock + 1);
    SlabPool::Free(large, SlabPool::k_LargestBlock + 1);
    EXPECT_EQ(SlabPool::slabs(), slabs);
}

TEST(SlabPool, AnEmptyClassTakesAWholeSlabAndKeepsEveryBlockGivenBack) {
    if (!SlabPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    constexpr std::size_t k_Size = SlabPool::k_LargestBlock;  // a class nothing else uses
    EXPECT_EQ(SlabPool::BlocksPerSlab(k_Size), 8u);           // 16 KB of 2 KB blocks
    EXPECT_EQ(SlabPool::BlocksPerSlab(16), 1024u);
    const std::size_t perSlab = SlabPool::BlocksPerSlab(k_Size);
    const std::size_t slabs = SlabPool::slabs();
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 3 * perSlab; ++i) blocks.push_back(SlabPool::Allocate(k_Size));
    // 24 blocks from three or four slabs (one may have been part used), not 24 heap blocks.
    EXPECT_GE(SlabPool::slabs() - slabs, 3u);
    EXPECT_LE(SlabPool::slabs() - slabs, 4u);
    for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_NE(blocks[i], blocks[i - 1]);

    const std::size_t free = SlabPool::freeBlocks();
    for (void* b : blocks) SlabPool::Free(b, k_Size);
    EXPECT_EQ(SlabPool::freeBlocks() - free, blocks.size());  // all kept: none back to the heap
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = SlabPool::Allocate(k_Size);
    EXPECT_LE(SlabPool::slabs() - slabs, 4u);  // served from what was given back
    for (void* b : blocks) SlabPool::Free(b, k_Size);
}

class SlabPoolSceneTest : public testing_support::EngineFixture {};

// A coin-like template: a trigger box and a child with a collider of its own.
SceneObject* CoinLike() {
    SceneObject* coin = CreateObject("Coin");
    coin->AddComponent<BoxCollider>()->isTrigger = true;
    CreateObject("Model", &coin->transform())->AddComponent<BoxCollider>();
    coin->SetActive(false);
    return coin;
}

TEST_F(SlabPoolSceneTest, CopiesMadeAfterOthersWereDestroyedTakeNoNewSlab) {
    if (!SlabPool::pooling()) GTEST_SKIP() << "a sanitizer build hands every block to the heap";
    SceneObject* original = CoinLike();
    std::vector<SceneObject*> copies;
    auto makeCopies = [&] {
        for (int i = 0; i < 300; ++i) {
            SceneObject* copy = Instantiate(*original);
            copy->SetActive(true);  // registers its colliders
            copies.push_back(copy);
        }
    };
    makeCopies();
    Step();
    for (SceneObject* c : copies) Destroy(c);
    copies.clear();
    Step();  // destruction happens at the end of the frame
    const std::size_t slabs = SlabPool::slabs();
    makeCopies();
    Step();
    EXPECT_EQ(SlabPool::slabs(), slabs);
    // The same copies once more, alive together with the 300: new memory, a slab at a time.
    makeCopies();
    EXPECT_GT(SlabPool::slabs(), slabs);
    EXPECT_LT(SlabPool::slabs() - slabs, 40u);  // 300 copies of 2 objects, 2 components, lists and tokens each
}

}  // namespace slab_pool_test
