// Pins down how each mission kind measures a run: what RunStart resets and
// keeps, and what each frame's Update adds (distance, coins, distance slid,
// all-lane barriers jumped over, multiplier), with progress carried across
// runs only by the kinds that count across runs.
#include <gtest/gtest.h>

#include <memory>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "platform/physics/physics.h"
#include "profile_fixture.h"
#include "progress/mission_base.h"
#include "track/obstacles/all_lane_obstacle.h"
#include "track/obstacles/missile.h"
#include "track/obstacles/patrolling_obstacle.h"
#include "track/obstacles/simple_barricade.h"
#include "track/track_manager.h"
#include "track/track_manager_test_access.h"

using namespace game;
using namespace platform;
using MT = MissionBase::MissionType;

namespace {

class MissionProgressTest : public progress_tests::RunValuesFixture {
protected:

    std::unique_ptr<MissionBase> Make(MT type, float max) {
        auto m = MissionBase::GetNewMissionFromType(type);
        m->max = max;
        return m;
    }

    // One frame of a run at `distance` units, `coins` collected and `multiplier`.
    void Frame(MissionBase& m, float distance, int coins = 0, int multiplier = 1) {
        TrackManagerTestAccess::SetWorldDistance(*track, distance);
        TrackManagerTestAccess::SetMultiplier(*track, multiplier);
        controller->SetCoins(coins);
        m.Update(track);
    }

    void StartRun(MissionBase& m) {
        TrackManagerTestAccess::SetWorldDistance(*track, 0);
        controller->SetCoins(0);
        m.RunStart(track);
    }
};

TEST_F(MissionProgressTest, SingleRunFollowsTheDistanceAndStartsAgainEachRun) {
    auto m = Make(MT::SINGLE_RUN, 500);
    StartRun(*m);
    Frame(*m, 260);
    EXPECT_FLOAT_EQ(m->progress, 260);
    Frame(*m, 520);
    EXPECT_TRUE(m->isComplete());

    StartRun(*m);  // not claimed: the completed distance is lost
    EXPECT_FLOAT_EQ(m->progress, 0);
    EXPECT_FALSE(m->isComplete());
}

TEST_F(MissionProgressTest, PickupAddsTheRunsCoinsAcrossRuns) {
    auto m = Make(MT::PICKUP, 1000);
    StartRun(*m);
    for (int coins : {100, 350, 600}) Frame(*m, 0, coins);
    EXPECT_FLOAT_EQ(m->progress, 600);
    EXPECT_FALSE(m->isComplete());

    StartRun(*m);  // the new run's counter starts at 0 again; nothing is counted twice
    EXPECT_FLOAT_EQ(m->progress, 600);
    Frame(*m, 0, 0);
    Frame(*m, 0, 400);
    EXPECT_FLOAT_EQ(m->progress, 1000);
    EXPECT_TRUE(m->isComplete());

    controller->SetPremium(5);  // premium pickups are not fishbones
    Frame(*m, 0, 400);
    EXPECT_FLOAT_EQ(m->progress, 1000);
}

TEST_F(MissionProgressTest, MultiplierKeepsTheBestOfTheRunOnly) {
    auto m = Make(MT::MULTIPLIER, 5);
    StartRun(*m);
    for (int multiplier : {1, 3, 4, 2, 1}) Frame(*m, 0, 0, multiplier);
    EXPECT_FLOAT_EQ(m->progress, 4);
    Frame(*m, 0, 0, 5);
    EXPECT_TRUE(m->isComplete());
    Frame(*m, 0, 0, 1);
    EXPECT_TRUE(m->isComplete());

    StartRun(*m);
    EXPECT_FLOAT_EQ(m->progress, 0);
}

TEST_F(MissionProgressTest, SlidingAddsOnlyTheDistanceSlidAcrossRuns) {
    auto m = Make(MT::SLIDING, 20);
    m->progress = 7;  // carried from earlier runs
    controller->trackManager = track;
    controller->StartMoving();  // accepts moves
    TrackManagerTestAccess::SetWorldDistance(*track, 40);
    m->RunStart(track);
    for (float d : {45.0f, 60.0f}) Frame(*m, d);
    EXPECT_FLOAT_EQ(m->progress, 7) << "running adds nothing";

    controller->Slide();
    ASSERT_TRUE(controller->isSliding());
    for (float d : {62.0f, 65.0f}) Frame(*m, d);
    EXPECT_FLOAT_EQ(m->progress, 12) << "5 units slid";
    controller->StopSliding();
    controller->Jump();
    Frame(*m, 80);
    EXPECT_FLOAT_EQ(m->progress, 12) << "jumping adds nothing";
    controller->StopJumping();

    controller->Slide();  // the 15 units run before this slide are not added
    Frame(*m, 83);
    EXPECT_FLOAT_EQ(m->progress, 15);

    // The next run starts from its own distance, and the slide goes on adding up.
    TrackManagerTestAccess::SetWorldDistance(*track, 0);
    m->RunStart(track);
    Frame(*m, 5);
    EXPECT_FLOAT_EQ(m->progress, 20);
    EXPECT_TRUE(m->isComplete());
}

// A jump over barriers: the body (a 0.5 x 1 x 0.5 box) in the air above
// whatever is placed at ground level under it.
class BarrierJumpTest : public MissionProgressTest {
protected:
    void SetUp() override {
        MissionProgressTest::SetUp();
        SceneObject* bodyObject = CreateObject("Body", &controller->transform());
        bodyObject->transform().SetPosition({0, 1.0f, 0});
        bodyObject->AddComponent<BoxCollider>()->size = {0.5f, 1.0f, 0.5f};
        controller->characterCollider = bodyObject->AddComponent<CharacterCollider>();
        controller->trackManager = track;
        controller->StartMoving();
    }
    // An obstacle of kind T at ground level, `z` units along the track from the character.
    template <class T>
    SceneObject* PlaceObstacle(const std::string& name, float z) {
        SceneObject* o = CreateObject(name);
        o->transform().SetPosition({0, 0.2f, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {3.0f, 0.4f, 0.25f};
        box->isTrigger = true;
        o->AddComponent<T>();
        return o;
    }
};

TEST_F(BarrierJumpTest, CountsEachAllLaneBarrierOnceWhileItIsUnderTheJumpAndNothingElse) {
    auto m = Make(MT::OBSTACLE_JUMP, 20);
    m->progress = 3;  // carried from earlier runs
    StartRun(*m);
    SceneObject* wall = PlaceObstacle<AllLaneObstacle>("Wall", 0);

    Frame(*m, 10);
    EXPECT_FLOAT_EQ(m->progress, 3) << "on the ground nothing is jumped over";
    controller->Jump();
    ASSERT_TRUE(controller->isJumping());
    for (float d : {10.1f, 10.2f, 10.3f, 10.4f}) Frame(*m, d);
    EXPECT_FLOAT_EQ(m->progress, 4) << "one barrier under the whole jump counts once";

    // The next barrier under a later jump counts again.
    controller->StopJumping();
    Destroy(wall);
    Step();
    SceneObject* nextWall = PlaceObstacle<AllLaneObstacle>("NextWall", 0);
    controller->Jump();
    Frame(*m, 20);
    Frame(*m, 20.1f);
    EXPECT_FLOAT_EQ(m->progress, 5);

    // A plain barricade, a missile or a patrolling obstacle under the jump counts nothing.
    controller->StopJumping();
    Destroy(nextWall);
    Step();
    PlaceObstacle<SimpleBarricade>("Barricade", 0);
    PlaceObstacle<Missile>("Missile", 0.1f);
    PlaceObstacle<PatrollingObstacle>("Patrol", -0.1f);
    controller->Jump();
    for (float d : {30.0f, 30.1f}) Frame(*m, d);
    EXPECT_FLOAT_EQ(m->progress, 5);

    StartRun(*m);  // barriers add up over runs
    EXPECT_FLOAT_EQ(m->progress, 5);
}

TEST_F(MissionProgressTest, ProfileDrivesEveryMissionInOrder) {
    PlayerData::Create();
    Edit(Data()).missions.clear();
    Edit(Data()).missions.push_back(Make(MT::SINGLE_RUN, 500));
    Edit(Data()).missions.push_back(Make(MT::PICKUP, 1000));
    Data().missions()[1]->progress = 900;
    TrackManagerTestAccess::SetWorldDistance(*track, 0);
    controller->SetCoins(0);
    Data().StartRunMissions(track);
    TrackManagerTestAccess::SetWorldDistance(*track, 510);
    controller->SetCoins(120);
    Data().UpdateMissions(track);
    EXPECT_TRUE(Data().missions()[0]->isComplete());
    EXPECT_FLOAT_EQ(Data().missions()[1]->progress, 1020);
    EXPECT_TRUE(Data().AnyMissionComplete());
}

}  // namespace
