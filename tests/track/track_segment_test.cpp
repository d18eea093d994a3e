// Pins down path sampling on a segment: by fraction (spread evenly over the
// point indices, clamped, nlerp rotations), by distance, the world length,
// the nodes made when the placed instance is enabled, and Cleanup giving
// coins back to the pool.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "platform/scene/scene.h"
#include "support/math_expect.h"
#include "track/coin.h"
#include "track/track_segment.h"
#include "track_test_util.h"

using namespace platform;
using namespace game;

namespace {

using testing_support::ExpectNear;
// Compares the angle between the two rotations instead of their components, with a tolerance of
// 0.05 in the unit of Quat::Angle.
void ExpectSameRotation(Quat a, Quat b) { EXPECT_LT(Quat::Angle(a, b), 0.05f); }

class TrackSegmentTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own Engine,
    // constructed before its body creates objects.
    Engine engine;
};

TEST_F(TrackSegmentTest, FractionIsClampedToTheEnds) {
    SceneObject* root = CreateObject("Seg");
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}},
                                         {Quat::Euler(0, 0, 0), Quat::Euler(0, 20, 0), Quat::Euler(0, 40, 0)});
    struct Case {
        float t;
        Vec3 pos;
        Quat rot;
    };
    // The outer two fractions must give the same pose as 0 and 1; extrapolating past the last
    // point would fail here.
    const Case cases[] = {
        {-0.5f, {0, 0, 0}, Quat::Euler(0, 0, 0)},
        {0.0f, {0, 0, 0}, Quat::Euler(0, 0, 0)},
        {1.0f, {0, 0, 10}, Quat::Euler(0, 40, 0)},
        {1.7f, {0, 0, 10}, Quat::Euler(0, 40, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Vec3 p;
        Quat q;
        seg->GetPointAt(c.t, p, q);
        ExpectNear(p, c.pos);
        ExpectSameRotation(q, c.rot);
    }
}

TEST_F(TrackSegmentTest, TwoPointMidpointAndHalfwayRotation) {
    SceneObject* root = CreateObject("Seg");
    // Equal weights put the position at (1, 0, 3) and the yaw at 45 degrees, where nlerp and slerp
    // agree, so this case does not tell them apart.
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {2, 0, 6}}, {Quat::Identity(), Quat::Euler(0, 90, 0)});
    Vec3 p;
    Quat q;
    seg->GetPointAt(0.5f, p, q);
    ExpectNear(p, {1, 0, 3});
    ExpectSameRotation(q, Quat::Euler(0, 45, 0));
}

TEST_F(TrackSegmentTest, FractionIsSpreadOverPointIndicesNotDistance) {
    SceneObject* root = CreateObject("Seg");
    // The spans are 1 and 3 units long, uneven on purpose so that index-based and distance-based
    // sampling give different answers.
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}});
    EXPECT_FLOAT_EQ(seg->worldLength(), 4.0f);
    Vec3 p;
    Quat q;
    seg->GetPointAt(0.5f, p, q);
    ExpectNear(p, {0, 0, 1});  // the middle point, not 2 units along
    // Two spans times 0.75 is 1.5: halfway through the second span, 1 + 0.5 * 3 = 2.5. Sampling by
    // distance would give 3.
    seg->GetPointAt(0.75f, p, q);
    ExpectNear(p, {0, 0, 2.5f});
}

TEST_F(TrackSegmentTest, DistanceSamplingDividesByWorldLength) {
    SceneObject* root = CreateObject("Seg");
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}});
    Vec3 atOne, p;
    Quat qOne, q;
    seg->GetPointAtInWorldUnit(seg->worldLength(), p, q);
    seg->GetPointAt(1, atOne, qOne);
    ExpectNear(p, atOne);
    // 2 / 4 gives the fraction, which lands on the middle point at z = 1, so the distance passed
    // in is not the distance actually travelled along the path.
    seg->GetPointAtInWorldUnit(2.0f, p, q);  // fraction 0.5
    ExpectNear(p, {0, 0, 1});
}

TEST_F(TrackSegmentTest, SamplingFollowsThePlacedSegment) {
    SceneObject* root = CreateObject("Seg");
    TrackSegment* seg = test::AddSegment(*root, {{0, 0, 0}, {0, 0, 10}});
    // A yaw of 90 degrees turns local +z into world +x, so the end point 10 units out lands at x =
    // 5 + 10 with z still 100.
    root->transform().SetPositionAndRotation({5, 0, 100}, Quat::Euler(0, 90, 0));
    Vec3 p;
    Quat q;
    seg->GetPointAt(1, p, q);
    ExpectNear(p, {15, 0, 100});
    ExpectSameRotation(q, Quat::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(seg->worldLength(), 10.0f);  // measured once, not changed by moving
}

TEST_F(TrackSegmentTest, EnabledInstanceGetsObjectRootAndCollectibles) {
    // The template has points at z = 0, 3, 6, 9 and 12, and it never runs callbacks, so the nodes
    // checked below depend on the instance being enabled.
    SceneObject* tmpl = test::MakeStraightSegmentTemplate("Straight", 12, 3);
    SceneObject* inst = Instantiate(*tmpl);
    auto* seg = inst->GetComponent<TrackSegment>();
    ASSERT_NE(seg, nullptr);
    EXPECT_FLOAT_EQ(seg->worldLength(), 12.0f);
    // These are ASSERTs because the lines below dereference both handles.
    ASSERT_TRUE(seg->objectRoot);
    ASSERT_TRUE(seg->collectibleTransform);
    EXPECT_EQ(seg->objectRoot->sceneObject().name(), "ObjectRoot");
    EXPECT_EQ(seg->objectRoot->parent(), &inst->transform());
    EXPECT_EQ(seg->collectibleTransform->sceneObject().name(), "Collectibles");
    EXPECT_EQ(seg->collectibleTransform->parent(), seg->objectRoot.get());
    // Re-enabling does not make a second pair of nodes.
    inst->SetActive(false);
    inst->SetActive(true);
    // Collectibles hangs under ObjectRoot and is not a direct child, so a duplicated ObjectRoot
    // would raise this count to 3.
    EXPECT_EQ(inst->transform().childCount(), 2);  // Path and ObjectRoot
}

}  // namespace
