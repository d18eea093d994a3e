// Pins down how each mission kind measures a run: what RunStart resets and
// keeps, and what each frame's Update adds (distance, coins, multiplier), with
// progress carried across runs only by the kinds that count across runs.
#include <gtest/gtest.h>

#include <memory>

#include "character/character_input_controller.h"
#include "profile_fixture.h"
#include "progress/mission_base.h"
#include "track/track_manager.h"
#include "track/track_manager_test_access.h"

using namespace game;
using namespace platform;
using MT = MissionBase::MissionType;

namespace {

class MissionProgressTest : public progress_tests::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The manager stays inactive: the test plays its run values by hand.
        SceneObject* trackObject = CreateObject("Track");
        trackObject->SetActive(false);
        track = trackObject->AddComponent<TrackManager>();
        controller = CreateObject("Rig")->AddComponent<CharacterInputController>();
        track->characterController = controller;
    }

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

    TrackManager* track = nullptr;
    CharacterInputController* controller = nullptr;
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

TEST_F(MissionProgressTest, SlidingCountsNothingWhileRunning) {
    auto m = Make(MT::SLIDING, 20);
    m->progress = 7;  // carried from earlier runs
    TrackManagerTestAccess::SetWorldDistance(*track, 40);
    m->RunStart(track);
    for (float d : {45.0f, 60.0f, 90.0f}) Frame(*m, d);
    EXPECT_FLOAT_EQ(m->progress, 7);
}

TEST_F(MissionProgressTest, BarrierJumpCountsNothingOnTheGround) {
    auto m = Make(MT::OBSTACLE_JUMP, 20);
    m->progress = 3;
    StartRun(*m);
    Frame(*m, 10);
    EXPECT_FLOAT_EQ(m->progress, 3);
}

TEST_F(MissionProgressTest, ProfileDrivesEveryMissionInOrder) {
    PlayerData::Create();
    Data().missions.clear();
    Data().missions.push_back(Make(MT::SINGLE_RUN, 500));
    Data().missions.push_back(Make(MT::PICKUP, 1000));
    Data().missions[1]->progress = 900;
    TrackManagerTestAccess::SetWorldDistance(*track, 0);
    controller->SetCoins(0);
    Data().StartRunMissions(track);
    TrackManagerTestAccess::SetWorldDistance(*track, 510);
    controller->SetCoins(120);
    Data().UpdateMissions(track);
    EXPECT_TRUE(Data().missions[0]->isComplete());
    EXPECT_FLOAT_EQ(Data().missions[1]->progress, 1020);
    EXPECT_TRUE(Data().AnyMissionComplete());
}

}  // namespace
