// Pins down what a run does to the profile through the run's and the track's
// events: the run is made of the player's choices (character, accessory,
// theme); a frame whose distance is past the next 300-unit milestone raises
// the rank by one and saves it (exactly on the milestone is not past it, and
// the tutorial's run counts nothing); the power-up still held in reserve when
// the run ends goes back to the stock and is saved; coins granted without a
// pickup reach the wallet like picked-up ones.
#include <gtest/gtest.h>

#include "character/character_input_controller.h"
#include "character/extra_life.h"
#include "character/run_events.h"
#include "profile_fixture.h"
#include "track/track_events.h"
#include "track/track_manager.h"
#include "track/track_manager_test_access.h"

using namespace game;
using namespace platform;

namespace run_progress_test {

class RunProgressTest : public progress_tests::RunValuesFixture {
protected:
    void SetUp() override {
        RunValuesFixture::SetUp();
        PlayerData::Create();
    }

    // One frame of the track at `distance` units from the run's start.
    void Frame(float distance) {
        TrackManagerTestAccess::SetWorldDistance(*track, distance);
        TrackEvents::Get().trackAdvanced.Raise(*track);
    }
};

TEST_F(RunProgressTest, TheRunIsMadeOfThePlayersChoices) {
    Edit(Data()).characters = {"Zudaza", "Raccoon"};
    Edit(Data()).themes = {"Day", "NightTime"};
    Data().SelectCharacter(1);
    Data().SelectTheme(1);
    Data().SelectAccessory(0);
    RunSetup setup;
    TrackEvents::Get().runSettingUp.Raise(setup);
    EXPECT_EQ(setup.characterName, "Raccoon");
    EXPECT_EQ(setup.themeName, "NightTime");
    EXPECT_EQ(setup.accessory, 0);
}

TEST_F(RunProgressTest, EachMilestonePassedRaisesTheRankByOneAndSavesIt) {
    struct Case {
        int rankBefore;
        float distance;
        bool tutorial;
        int rankAfter;
    } cases[] = {
        {0, 299.0f, false, 0},   // short of the first milestone
        {0, 300.0f, false, 0},   // on it is not past it
        {0, 300.5f, false, 1},   // past it
        {1, 600.0f, false, 1},   // the second milestone is at 600
        {1, 601.0f, false, 2},
        {0, 900.0f, false, 1},   // one milestone a frame, however far the run is
        {0, 1000.0f, true, 0},   // the tutorial's run counts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rankBefore << " at " << c.distance
                                        << (c.tutorial ? " (tutorial)" : ""));
        Edit(Data()).rank = c.rankBefore;
        ASSERT_TRUE(Data().SaveAt(SaveMoment::Quit));
        track->SetIsTutorial(c.tutorial);
        Frame(c.distance);
        EXPECT_EQ(Data().rank(), c.rankAfter);
        EXPECT_EQ(SavedProfile().rank(), c.rankAfter) << "a milestone is saved as it is passed";
    }
}

TEST_F(RunProgressTest, ThePowerupHeldInReserveGoesBackToTheStockWhenTheRunEnds) {
    ASSERT_EQ(Data().powerupCount(ConsumableType::EXTRALIFE), 0);
    controller->inventory = CreateObject("Life")->AddComponent<ExtraLife>();
    track->End();
    EXPECT_EQ(Data().powerupCount(ConsumableType::EXTRALIFE), 1);
    EXPECT_EQ(SavedProfile().powerupCount(ConsumableType::EXTRALIFE), 1);
    EXPECT_FALSE(controller->inventory) << "the reserve is empty";

    track->End();  // a second end has nothing left to return
    EXPECT_EQ(Data().powerupCount(ConsumableType::EXTRALIFE), 1);
}

TEST_F(RunProgressTest, CoinsGrantedWithoutAPickupReachTheWallet) {
    const int before = Data().coins();
    RunEvents::Get().coinCollected.Raise();
    RunEvents::Get().coinsGranted.Raise(10);  // an extra life at full lives
    EXPECT_EQ(Data().coins(), before + 11);
}

}  // namespace run_progress_test
