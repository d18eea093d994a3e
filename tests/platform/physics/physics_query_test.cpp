// Ray casts and overlap queries: layer masks, distance limits, trigger
// handling, exact oriented boxes, bounded result buffers, and that a query
// sees transforms moved since the last frame without waiting for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

// Layers of the test's boxes: any free numbers do.
constexpr int k_CoinsLayer = 8;
constexpr int k_ObstacleLayer = 9;
constexpr int k_PowerupsLayer = 10;

constexpr float k_Tolerance = 2e-3f;  // world units: ray hits land within this of the surface

// The position is local when a parent is given and in world space otherwise. Size and trigger flag
// are written after the component was added to a live object, so the world has to pick up later
// changes to the fields.
BoxCollider* MakeCollider(const std::string& name, Vec3 position, int layer, Vec3 size = {1, 1, 1},
                          bool trigger = false, Transform* parent = nullptr) {
    SceneObject* o = CreateObject(name, parent);
    o->SetLayer(layer);
    if (parent)
        o->transform().SetLocalPosition(position);
    else
        o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// Sorting makes the comparisons independent of the order in which a query reports its hits. Only
// the first count entries are read, and each of them must be a valid collider.
std::vector<std::string> SortedNames(Collider* const* results, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(results[i]->sceneObject().name());
    std::sort(names.begin(), names.end());
    return names;
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    // A fresh engine for every test, so no collider is carried over. Most tests query straight
    // after creating their boxes, without running a frame.
    Engine engine;
    const int k_Obstacles = LayerMask::Bit(k_ObstacleLayer);
};

TEST_F(PhysicsQueryTest, RaycastReportsTheClosestHitOnTheMaskedLayers) {
    MakeCollider("CoinInFront", {0, 0, 3}, k_CoinsLayer);
    // The wall is 2 deep around z = 6, so its near face is at z = 5.
    BoxCollider* wall = MakeCollider("Wall", {0, 0, 6}, k_ObstacleLayer, {4, 4, 2});
    MakeCollider("WallBehind", {0, 0, 10}, k_ObstacleLayer);

    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 5 and not 2.5: distances are
    // in world units, whatever the length of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, k_Obstacles, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 5.0f, k_Tolerance);
    EXPECT_NEAR(hit.point.z, 5.0f, k_Tolerance);
    EXPECT_NEAR(hit.point.x, 0.0f, k_Tolerance);
    // The normal points out of the face that was hit, back towards the ray's origin.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Every layer: the coin is closer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::k_AllLayers, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "CoinInFront");
    // The coin is 1 deep around z = 3, which puts its near face at 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, k_Tolerance);

    // Only the power-up layer: nothing there.
    RaycastHit untouched;
    // A distance no hit could report, so any write to the struct would show.
    untouched.distance = -7;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Bit(k_PowerupsLayer), untouched));
    EXPECT_EQ(untouched.distance, -7) << "a miss leaves the hit alone";
}

TEST_F(PhysicsQueryTest, RaycastStopsAtItsMaximumDistance) {
    MakeCollider("Obstacle", {0, 0, 0}, k_ObstacleLayer);  // top face at y = 0.5
    struct Case {
        float originY, maxDistance;
        bool hits;
    };
    // The distance to the face is the origin's height less 0.5. From 101 it is 100.5, beyond the
    // limit of 100; from 100 it is 99.5 and within it. A limit of zero or less finds nothing.
    const Case cases[] = {
        {1.5f, 0.9f, false},   // surface 1.0 away
        {1.5f, 1.1f, true},
        {101.0f, 100.0f, false},  // the shadow ray, from too high
        {100.0f, 100.0f, true},
        {1.5f, 0.0f, false},
        {1.5f, -1.0f, false},
        {1.5f, std::numeric_limits<float>::infinity(), true},  // unbounded rays are cut, not refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("origin y " + std::to_string(c.originY) + ", max " + std::to_string(c.maxDistance));
        RaycastHit hit;
        bool found = Physics::Raycast({0, c.originY, 0}, Vec3::Down(), c.maxDistance, k_Obstacles, hit);
        EXPECT_EQ(found, c.hits);
        // The hit is filled only when the ray finds something, so its fields may be read only
        // then.
        if (found) {
            EXPECT_NEAR(hit.point.y, 0.5f, k_Tolerance);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        }
    }
}

TEST_F(PhysicsQueryTest, RaycastTriggerHandlingFollowsTheParameterAndTheGlobalSwitch) {
    MakeCollider("TriggerNear", {0, 0, 2}, 0, {1, 1, 1}, true);
    MakeCollider("SolidFar", {0, 0, 5}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "TriggerNear") << "triggers are hit by default";
    // With Ignore the ray does not stop at the trigger but goes on to the solid box behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->sceneObject().name(), "SolidFar");

    // The global switch decides only for calls that leave the parameter out. The last cast passes
    // Collide and hits the trigger although the switch is off.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "SolidFar");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->sceneObject().name(), "TriggerNear");
}

TEST_F(PhysicsQueryTest, RaycastIgnoresTheBoxItStartsInside) {
    MakeCollider("Around", {0, 0, 0}, 0, {2, 2, 2});
    MakeCollider("Ahead", {0, 0, 4}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Ahead");
    // The ray starts at the centre of the first box, whose far side is at z = 1. That side is not
    // reported; the hit is the near face of the second box, at 4 - 0.5.
    EXPECT_NEAR(hit.distance, 3.5f, k_Tolerance);
}

TEST_F(PhysicsQueryTest, RaycastHitsTheRotatedAndScaledBox) {
    BoxCollider* box = MakeCollider("Turned", {0, 0, 5}, 0);
    box->transform().SetRotation(Quat::Euler(0, 45, 0));
    box->transform().SetLocalScale(2.0f);  // a 2x2x2 box turned 45 degrees: corner at z = 5 - sqrt(2)
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit));
    // Scaling makes half a side 1 and half the diagonal about 1.414, so the hit is at 3.586.
    // Leaving out the rotation would give 4, leaving out the scale about 4.293.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), k_Tolerance);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsCollidersOnTheMaskedLayersOnly) {
    MakeCollider("Barrier", {1, 0, 0}, k_ObstacleLayer);
    MakeCollider("Coin", {-1, 0, 0}, k_CoinsLayer, {0.5f, 0.5f, 0.5f}, true);
    MakeCollider("FarBarrier", {3, 0, 0}, k_ObstacleLayer);

    // The barrier's near face is 0.5 from the centre, the coin's is 0.75 and the far barrier's
    // 2.5. Radius 0.6 therefore reaches one box, 0.8 reaches two, and 0.4 reaches none.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 0.6f, k_Obstacles);
    EXPECT_EQ(SortedNames(found.data(), static_cast<int>(found.size())), std::vector<std::string>{"Barrier"});
    // Without further arguments the query covers both layers used here and includes triggers, so
    // the coin is found as well.
    found = Physics::OverlapSphere({0, 0, 0}, 0.8f);
    EXPECT_EQ(SortedNames(found.data(), static_cast<int>(found.size())), (std::vector<std::string>{"Barrier", "Coin"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty()) << "0.1 short of both";
    // Same sphere as the one that found both; only the coin is a trigger, so only the coin drops
    // out.
    found = Physics::OverlapSphere({0, 0, 0}, 0.8f, LayerMask::k_AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(SortedNames(found.data(), static_cast<int>(found.size())), std::vector<std::string>{"Barrier"});
}

TEST_F(PhysicsQueryTest, OrientedBoxOverlapIsExact) {
    // A long thin query box turned 45 degrees about y lies along the x = z diagonal.
    const Vec3 half{2, 0.1f, 0.1f};
    const Quat turned = Quat::Euler(0, -45, 0);
    // Checks the sign convention of the rotation first. Were the turn the other way, the query box
    // would lie along the other diagonal and the two colliders would swap roles.
    ASSERT_NEAR((turned * Vec3::Right()).z, std::sqrt(0.5f), 1e-5f);
    // The box's centre is about 1.7 along the diagonal, inside the query's half length of 2.
    // Unturned, the query reaches only 0.1 in z, while both colliders begin 1.1 away from the x
    // axis.
    MakeCollider("OnDiagonal", {1.2f, 0, 1.2f}, 0, {0.2f, 0.2f, 0.2f});
    // Inside the turned box's axis-aligned bounds, but off the diagonal.
    MakeCollider("OffDiagonal", {1.2f, 0, -1.2f}, 0, {0.2f, 0.2f, 0.2f});

    Collider* results[4] = {};
    int n = Physics::OverlapBoxNonAlloc({0, 0, 0}, half, results, 4, turned);
    // Finding both would mean that the query stopped at comparing axis-aligned bounds, which reach
    // about 1.48 in x and z.
    EXPECT_EQ(SortedNames(results, n), std::vector<std::string>{"OnDiagonal"});
    // The same box unturned misses both.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, half, results, 4), 0);
}

TEST_F(PhysicsQueryTest, AxisAlignedQueryMeetsARotatedColliderOnlyWhereItReaches) {
    // A unit box turned 45 degrees reaches sqrt(0.5) = 0.707 along x, not 0.5.
    BoxCollider* diamond = MakeCollider("Diamond", {0, 0, 0}, 0);
    diamond->transform().SetRotation(Quat::Euler(0, 45, 0));
    // The last query below starts at 0.52 in both x and z. That is inside the diamond's bounds of
    // 0.707, but its nearest corner is about 0.735 out along the diagonal, past the flat side at
    // 0.5.
    Collider* results[2] = {};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.85f, 0, 0}, {0.2f, 0.2f, 0.2f}, results, 2), 1);  // reaches 0.65
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.95f, 0, 0}, {0.2f, 0.2f, 0.2f}, results, 2), 0);  // reaches 0.75
    // Near the diamond's flat side (at distance 0.5 along the diagonal), an aligned box at the corner of its bounds misses.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.62f, 0, 0.62f}, {0.1f, 0.1f, 0.1f}, results, 2), 0);
}

TEST_F(PhysicsQueryTest, OverlapBoxNeverWritesPastTheBuffer) {
    // The coins stand at z 0 to 1.2 and the query box spans z -1.4 to 2.6, so all five overlap it
    // and the buffer size alone limits the result.
    for (int i = 0; i < 5; ++i) MakeCollider("Coin" + std::to_string(i), {0, 0, 0.3f * i}, k_CoinsLayer);
    // A real collider far outside the query, so it can be told apart both from a null slot and
    // from anything the query writes.
    Collider* const sentinel = MakeCollider("FarAway", {100, 0, 0}, k_CoinsLayer);  // marks untouched slots
    Collider* results[5] = {nullptr, nullptr, nullptr, sentinel, sentinel};

    int n = Physics::OverlapBoxNonAlloc({0, 0, 0.6f}, {1, 1, 2}, results, 3);
    // The return value is the number of slots written, not the number of overlaps: 3 here although
    // five coins qualify.
    EXPECT_EQ(n, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(results[i], nullptr);
    EXPECT_EQ(results[3], sentinel);
    EXPECT_EQ(results[4], sentinel);
    EXPECT_EQ(SortedNames(results, 3).size(), 3u);
    // The three results must be different colliders; a full buffer could otherwise hide one coin
    // reported several times.
    EXPECT_NE(results[0], results[1]);
    EXPECT_NE(results[1], results[2]);
    EXPECT_NE(results[0], results[2]);

    Collider* untouched[2] = {sentinel, sentinel};
    // With no room the query returns 0 and leaves the array as it was.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0.6f}, {1, 1, 2}, untouched, 0), 0);
    EXPECT_EQ(untouched[0], sentinel);
    // The same box with enough room finds all five, which shows that the earlier 3 came from the
    // limit.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0.6f}, {1, 1, 2}, results, 5), 5);

    LogCapture capture;
    // A null buffer with a capacity above zero is a caller's mistake: it is logged and nothing is
    // found, instead of being written to.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, nullptr, 4), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[physics] OverlapBox into a null buffer"));
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedEarlierInTheFrame) {
    BoxCollider* coin = MakeCollider("Coin", {0, 0, 0}, k_CoinsLayer);
    // Runs a frame with the coin at the origin, so the world already knows a position that the
    // moves below make stale.
    engine.Tick(1.0f / 60);
    Collider* results[2] = {};

    // Two moves in one frame (one unit behind, then to the slot): the last one counts.
    coin->transform().SetPosition({0, 0, 9});
    coin->transform().SetPosition({0, 0, 10});
    // Three probes: the intermediate position at 9, the final one at 10, and the old one at 0. The
    // coin at 10 begins at z 9.5, out of reach of the first probe, which ends at 9.2.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 9}, {0.2f, 0.2f, 0.2f}, results, 2), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 10}, {0.2f, 0.2f, 0.2f}, results, 2), 1);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {0.2f, 0.2f, 0.2f}, results, 2), 0);

    // A moved parent carries its child's collider; a query in the same frame sees it.
    SceneObject* segment = CreateObject("Segment");
    BoxCollider* barrier =
        MakeCollider("Barrier", {0, 0, 2}, k_ObstacleLayer, {1, 1, 1}, false, &segment->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 5, k_Obstacles, hit));
    EXPECT_NEAR(hit.distance, 1.5f, k_Tolerance);
    // Only the parent is moved. The child ends up at z = -8, behind a ray from the origin but
    // still 1.5 ahead of one that starts at -10.
    segment->transform().SetPosition({0, 0, -10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 5, k_Obstacles, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, Vec3::Forward(), 5, k_Obstacles, hit));
    EXPECT_EQ(hit.collider, barrier);

    // Rotating and scaling the parent reshape the world box too.
    segment->transform().SetPosition({0, 0, 0});
    segment->transform().SetLocalScale(2.0f);  // child now at z = 4, 2 units deep
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 5, k_Obstacles, hit));
    // The centre is at 4 and half the depth is 1, which gives 3. Scaling only the offset would
    // give 3.5, and scaling only the size would give 1.
    EXPECT_NEAR(hit.distance, 3.0f, k_Tolerance);
}

TEST_F(PhysicsQueryTest, DisabledAndInactiveCollidersAreNotFound) {
    BoxCollider* a = MakeCollider("A", {0, 0, 0}, 0);
    BoxCollider* b = MakeCollider("B", {0, 0, 0.5f}, 0);
    Collider* results[4] = {};
    // Both boxes reach the sphere before anything is switched off; the zero further down would
    // prove little without this.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, results, 4), 2);
    // Two different ways out of the world: the component's own flag for one box, the whole object
    // for the other.
    a->SetEnabled(false);
    b->sceneObject().SetActive(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, results, 4), 0);
    b->sceneObject().SetActive(true);
    // Only B comes back, because A's collider is still disabled.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, results, 4), 1);
    // The layer is read at query time.
    b->sceneObject().SetLayer(k_ObstacleLayer);
    // B has just moved to the obstacle layer, with no frame in between, and the masks already
    // follow the new layer.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, results, 4, LayerMask::Bit(k_CoinsLayer)), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.3f, results, 4, k_Obstacles), 1);
}

TEST_F(PhysicsQueryTest, BadArgumentsAreReportedAndFindNothing) {
    MakeCollider("Box", {0, 0, 0}, 0);
    LogCapture capture;
    RaycastHit hit;
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vec3::Forward(), 10, LayerMask::k_AllLayers, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
    Collider* results[1];
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {nan, 1, 1}, results, 1), 0);
    // One error for each bad call above: a NaN origin, a negative radius and a NaN extent.
    EXPECT_EQ(capture.Count(LogLevel::Error, "[physics]"), 3);
    // A zero direction finds nothing, quietly.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vec3::Zero(), 10, LayerMask::k_AllLayers, hit));
    // Still three, so the zero direction was not logged. A caller may pass one without checking,
    // for instance for something that stands still.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
}

}  // namespace
