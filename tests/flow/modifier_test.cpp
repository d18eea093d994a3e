// Pins down the run modifiers: the plain one leaves the normal ending (see
// the run-state tests), LimitedLengthRun kills the character on reaching its distance
// and returns to the loadout without the popup, SingleLifeRun shows one heart
// from the second frame and ends at the first death, and SeededRun takes its
// seed from the week of the year, gives it to the track for that run only and
// ends in the loadout too.
#include <gtest/gtest.h>

#include <memory>

#include "flow/limited_length_run.h"
#include "flow/seeded_run.h"
#include "flow/single_life_run.h"
#include "platform/runtime/clock.h"
#include "run_fixture.h"
#include "track/track_manager_test_access.h"

using namespace platform;
using namespace game;

namespace {

using ModifierTest = flow_test::RunFixture;

TEST_F(ModifierTest, LimitedLengthRunEndsAtItsDistanceInTheLoadout) {
    run->currentModifier = std::make_unique<LimitedLengthRun>(25.0f);
    StartRunAndWaitForMoving();
    ASSERT_TRUE(StepUntil([&] { return run->isFinished(); }, 1200));
    EXPECT_GE(tm->worldDistance(), 25.0f);
    EXPECT_LT(tm->worldDistance(), 26.0f) << "the death follows the distance within a frame";
    EXPECT_EQ(ctrl->currentLife(), 0);
    const int loadoutVisits = loadout->entered;
    Step(static_cast<int>(2.0f / k_Step) + 2);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Top(), "Loadout");
    EXPECT_EQ(loadout->entered, loadoutVisits + 1);
    EXPECT_TRUE(profile->highscores().empty()) << "no game-over screen, no leaderboard entry";
}

TEST_F(ModifierTest, LimitedLengthRunEndsOnReachingItsDistanceNotBefore) {
    StartRunAndWaitForMoving();
    LimitedLengthRun limited(500.0f);
    struct Case {
        float distance;
        int lives;
    } cases[] = {{499.9f, 3}, {500.0f, 0}};
    for (const Case& c : cases) {
        ctrl->SetCurrentLife(3);
        TrackManagerTestAccess::SetWorldDistance(*tm, c.distance);
        limited.OnRunTick(*run);
        EXPECT_EQ(ctrl->currentLife(), c.lives) << c.distance;
    }
}

TEST_F(ModifierTest, SingleLifeRunShowsOneHeartAndEndsAtTheFirstDeath) {
    run->currentModifier = std::make_unique<SingleLifeRun>();
    gm->SwitchState("Game");
    EXPECT_EQ(ctrl->currentLife(), ctrl->maxLife) << "the run starts with the full lives";
    ASSERT_TRUE(StepUntil([&] { return tm->isLoaded; }));
    Step(2);
    EXPECT_EQ(ctrl->currentLife(), 1);
    EXPECT_EQ(hearts[0]->color, Color::White());
    EXPECT_EQ(hearts[1]->color, Color::Black());
    ctrl->SetCurrentLife(3);  // an extra life is capped again
    Step();
    EXPECT_EQ(ctrl->currentLife(), 1);
    ASSERT_TRUE(StepUntil([&] { return tm->isMoving(); }));
    DieAndWait();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Top(), "Loadout");
}

TEST_F(ModifierTest, SeededRunSeedIsTheWeekOfTheYear) {
    struct Case {
        int day, seed;
    };
    for (Case c : {Case{1, 0}, Case{6, 0}, Case{7, 1}, Case{13, 1}, Case{14, 2}, Case{366, 52}})
        EXPECT_EQ(SeededRun::SeedForDay(c.day), c.seed) << "day " << c.day;
    LocalDateTime seventh;
    seventh.year = 2024;
    seventh.day = 7;
    seventh.dayOfYear = 7;
    Clock::Override(seventh);
    EXPECT_EQ(SeededRun().seed(), 1);
    seventh.day = seventh.dayOfYear = 6;
    Clock::Override(seventh);
    EXPECT_EQ(SeededRun().seed(), 0);
}

TEST_F(ModifierTest, SeededRunGivesTheSameTrackForThatRunOnlyAndEndsInTheLoadout) {
    // The same seed makes the same track: the generator draws the same numbers after the set-up.
    auto runOnce = [&]() {
        run->currentModifier = std::make_unique<SeededRun>();
        gm->SwitchState("Game");
        EXPECT_NE(tm->trackSeed(), -1) << "the seed is the manager's while the run sets up";
        EXPECT_TRUE(StepUntil([&] { return tm->isLoaded && tm->isMoving(); }));
        Step();
        EXPECT_EQ(tm->trackSeed(), -1) << "later ordinary runs seed from the clock again";
        const float draw = Random::value();
        DieAndWait();
        EXPECT_EQ(Top(), "Loadout");
        EXPECT_FALSE(popup->activeSelf());
        return draw;
    };
    const float first = runOnce();
    const float second = runOnce();
    EXPECT_EQ(first, second) << "two runs of the same week draw the same numbers";
}

}  // namespace
