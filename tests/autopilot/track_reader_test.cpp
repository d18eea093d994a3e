// How the bot sees one obstacle: its kind from the obstacle's class and the
// height of its box (a barrier across the lanes with a raised bottom is slid
// under, one standing on the ground is jumped), and its place and size in the
// runner's own frame, also when the track turns.
#include <gtest/gtest.h>

#include "autopilot/track_reader.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/simple_barricade.h"

using namespace platform;
using game::Hazard;
using game::HazardKind;
using game::TrackReader;

namespace {

class TrackReaderTest : public testing_support::EngineFixture {
protected:
    template <class T>
    SceneObject* MakeObstacle(Vec3 position, Vec3 size, Vec3 centre) {
        SceneObject* o = CreateObject("Obstacle");
        o->transform().SetPosition(position);
        o->AddComponent<T>();
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->center = centre;
        box->isTrigger = true;
        return o;
    }
    Hazard Read(SceneObject* o) {
        return TrackReader::Describe(*o->GetComponent<game::Obstacle>(), *o->GetComponent<BoxCollider>(),
                                     runner->transform());
    }
    void SetUp() override {
        EngineFixture::SetUp();
        runner = CreateObject("Runner");
        runner->transform().SetPosition({0, 0, 10});
    }
    SceneObject* runner = nullptr;
};

TEST_F(TrackReaderTest, BarriersAcrossTheLanesAreJumpedOrSlidUnderByTheirHeight) {
    struct Row {
        const char* what;
        float centreY, sizeY;
        HazardKind kind;
    };
    const Row rows[] = {
        {"low fence on the ground", 0.22f, 0.45f, HazardKind::Jump},
        {"high bar with its bottom at 0.675", 1.1f, 0.85f, HazardKind::Slide},
        {"bar just below the slide height", 0.6f, 0.65f, HazardKind::Jump},
    };
    for (const Row& r : rows) {
        SceneObject* o = MakeObstacle<game::AllLaneObstacle>({0, 0, 15}, {3.3f, r.sizeY, 0.25f}, {0, r.centreY, 0});
        const Hazard h = Read(o);
        EXPECT_EQ(h.kind, r.kind) << r.what;
        EXPECT_TRUE(h.allLanes) << r.what;
        EXPECT_NEAR(h.ahead, 5.0f, 1e-4f) << r.what;
        EXPECT_NEAR(h.halfDepth, 0.125f, 1e-4f) << r.what;
        Destroy(o);
    }
}

TEST_F(TrackReaderTest, ABarricadeBlocksItsLaneAndAMissileClosesIn) {
    SceneObject* barricade = MakeObstacle<game::SimpleBarricade>({-1, 0, 18}, {0.85f, 1, 0.3f}, {0, 0.5f, 0});
    const Hazard b = Read(barricade);
    EXPECT_EQ(b.kind, HazardKind::Block);
    EXPECT_FALSE(b.allLanes);
    EXPECT_NEAR(b.lateral, -1.0f, 1e-4f);
    EXPECT_NEAR(b.ahead, 8.0f, 1e-4f);
    EXPECT_NEAR(b.halfWidth, 0.425f, 1e-4f);
    EXPECT_EQ(b.approachSpeed, 0.0f);

    SceneObject* missile = MakeObstacle<game::Missile>({1, 0, 30}, {0.45f, 0.45f, 1.1f}, {0, 0.55f, 0});
    const Hazard m = Read(missile);
    EXPECT_EQ(m.kind, HazardKind::Block);
    EXPECT_NEAR(m.lateral, 1.0f, 1e-4f);
    EXPECT_EQ(m.approachSpeed, game::Missile::k_Speed);
}

TEST_F(TrackReaderTest, PositionsAreMeasuredInTheRunnersFrameOnATurn) {
    // The track turns right: the runner faces +x, so its right-hand side is -z.
    runner->transform().SetRotation(Quat::Euler({0, 90, 0}));
    SceneObject* o = MakeObstacle<game::SimpleBarricade>({4, 0, 9}, {0.85f, 1, 0.3f}, {0, 0.5f, 0});
    o->transform().SetRotation(Quat::Euler({0, 90, 0}));
    const Hazard h = Read(o);
    EXPECT_NEAR(h.ahead, 4.0f, 1e-4f);
    EXPECT_NEAR(h.lateral, 1.0f, 1e-4f);
    EXPECT_NEAR(h.halfWidth, 0.425f, 1e-4f);
    EXPECT_NEAR(h.halfDepth, 0.15f, 1e-4f);
}

}  // namespace
