// Pins down the coin pool: copies are made up front and inactive, reuse is
// last in first out, an empty pool makes new active copies, and Free
// detaches and deactivates.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_graph.h"
#include "track/coin.h"
#include "track/pooler.h"
#include "track_test_util.h"

using namespace platform;
using namespace game;

namespace {

// Runs each test against a fresh Engine and a template object carrying a Coin, which SetUp builds
// once the engine member exists. The tests make their own Pooler from that template and judge it
// by its free count, by which pointers come back and by the number of live objects. Each pool is a
// local of the test body, so it is gone before the fixture's engine is.
class PoolerTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* original = nullptr;
    void SetUp() override {
        original = test::MakeTemplate("Coin");
        original->AddComponent<Coin>();
    }
};

TEST_F(PoolerTest, InitialCopiesAreInactiveRootsOfTheScene) {
    // Counted after SetUp, so the template cannot distort the difference: only the pool's five
    // copies may add to it.
    int before = SceneGraph::Get().CountLiveObjects();
    Pooler pool(*original, 5);
    EXPECT_EQ(pool.freeCount(), 5);
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before + 5);
    SceneObject* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_NE(a->GetComponent<Coin>(), nullptr);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(pool.freeCount(), 4);
}

TEST_F(PoolerTest, EmptyPoolMakesNewActiveCopiesUntilGivenBack) {
    // With nothing made up front, both Gets must create a copy. Freeing one then lifts the free
    // count to 1, above the initial size of 0.
    Pooler pool(*original, 0);
    SceneObject* a = pool.Get(Vec3{1, 2, 3}, Quat::Identity());
    SceneObject* b = pool.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(pool.freeCount(), 0);
    pool.Free(a);
    EXPECT_EQ(pool.freeCount(), 1);
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(PoolerTest, ReuseIsLastInFirstOut) {
    Pooler pool(*original, 2);
    SceneObject* a = pool.Get();
    SceneObject* b = pool.Get();
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(PoolerTest, FreeDetachesAndDeactivates) {
    Pooler pool(*original, 1);
    SceneObject* holder = CreateObject("Collectibles");
    // The holder stands away from the origin, so an offset left over from it would show in the
    // position checked last.
    holder->transform().SetPosition({0, 0, 50});
    SceneObject* coin = pool.Get(Vec3{0, 0, 52}, Quat::Identity());
    coin->transform().SetParent(&holder->transform());
    pool.Free(coin);
    EXPECT_EQ(coin->transform().parent(), nullptr);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(holder->transform().childCount(), 0);
    // The placement of the next Get is the caller's, wherever the copy was.
    SceneObject* again = pool.Get(Vec3{4, 0, 0}, Quat::Identity());
    EXPECT_EQ(again, coin);
    EXPECT_EQ(again->transform().position(), (Vec3{4, 0, 0}));
}

TEST_F(PoolerTest, DestroyingThePoolDestroysOnlyTheCopiesItHolds) {
    int before = SceneGraph::Get().CountLiveObjects();
    SceneObject* kept = nullptr;
    {
        // Three copies are made and one is taken out, so the closing brace destroys two and the
        // count ends at before + 1.
        Pooler pool(*original, 3);
        kept = pool.Get();
    }
    // One frame passes before counting, so destruction put off until the frame is processed has
    // taken effect.
    engine.Tick(1.0f / 60);
    EXPECT_EQ(SceneGraph::Get().CountLiveObjects(), before + 1);
    EXPECT_TRUE(kept->activeSelf());
}

}  // namespace
