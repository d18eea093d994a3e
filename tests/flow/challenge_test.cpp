// Pins down the challenge runs: ChallengeRun plays by its variant's rules and
// reports once, before the return to the loadout, the distance and the game
// seconds the track moved (for the sprint, until its distance was reached);
// a sprint that dies early is not finished; the weekly track's days left and
// the menu's time and distance texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/challenge_menu.h"
#include "flow/challenge_run.h"
#include "flow/limited_length_run.h"
#include "flow/single_life_run.h"
#include "run_fixture.h"

using namespace platform;
using namespace game;

namespace {

using ChallengeRunTest = flow_test::RunFixture;

TEST_F(ChallengeRunTest, TheSprintReportsItsTimeOverTheDistanceBeforeTheLoadout) {
    std::vector<ChallengeResult> results;
    std::vector<std::string> topWhenReported;
    run->currentModifier =
        std::make_unique<ChallengeRun>(Challenge::SPRINT, std::make_unique<LimitedLengthRun>(25.0f),
                                       [&](const ChallengeResult& r) {
                                           results.push_back(r);
                                           topWhenReported.push_back(Top());
                                       });
    StartRunAndWaitForMoving();
    int movingFrames = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (tm->isMoving()) ++movingFrames;
        return run->isFinished();
    }, 1200));
    Step(static_cast<int>(2.0f / k_Step) + 2);
    ASSERT_EQ(results.size(), 1u) << "reported once";
    EXPECT_EQ(topWhenReported[0], "Game") << "reported before the loadout takes over";
    EXPECT_EQ(Top(), "Loadout");
    const ChallengeResult& r = results[0];
    EXPECT_TRUE(r.finished);
    EXPECT_GE(r.distance, 25.0f);
    EXPECT_LT(r.distance, 26.0f);
    // The clock runs from the first moving frame to the frame the distance is reached.
    EXPECT_NEAR(r.seconds, movingFrames * k_Step, 2 * k_Step);
    EXPECT_GT(r.seconds, 25.0f / tm->maxSpeed);
}

TEST_F(ChallengeRunTest, ASprintEndedByAHitIsNotFinishedAndOneLifeAlwaysCounts) {
    for (Challenge c : {Challenge::SPRINT, Challenge::ONE_LIFE}) {
        SCOPED_TRACE(ChallengeName(c));
        std::vector<ChallengeResult> results;
        std::unique_ptr<Modifier> rules;
        if (c == Challenge::SPRINT) rules = std::make_unique<LimitedLengthRun>(1000.0f);
        else rules = std::make_unique<SingleLifeRun>();
        run->currentModifier = std::make_unique<ChallengeRun>(
            c, std::move(rules), [&](const ChallengeResult& r) { results.push_back(r); });
        StartRunAndWaitForMoving();
        Step(30);
        const float distance = tm->worldDistance();
        DieAndWait();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].finished, c == Challenge::ONE_LIFE);
        EXPECT_NEAR(results[0].distance, distance, 1.0f);
        EXPECT_GT(results[0].seconds, 0.4f);
        EXPECT_EQ(Top(), "Loadout");
    }
}

TEST(ChallengeMenuText, WeeklyDaysLeftTimesAndDistances) {
    struct Case {
        int year, day, left;
    };
    // A track lasts from day 7k to 7k+6 (days 1-6 for the first); the last one ends with the year.
    for (Case c : {Case{2026, 1, 6}, Case{2026, 6, 1}, Case{2026, 7, 7}, Case{2026, 73, 4}, Case{2026, 364, 2},
                   Case{2026, 365, 1}, Case{2024, 365, 2}, Case{2024, 366, 1}})
        EXPECT_EQ(ChallengeMenu::WeeklyDaysLeft(c.year, c.day), c.left) << c.year << " day " << c.day;
    EXPECT_EQ(ChallengeMenu::FormatTime(62.46f), "1:02.5");
    EXPECT_EQ(ChallengeMenu::FormatTime(9.0f), "0:09.0");
    EXPECT_EQ(ChallengeMenu::FormatTime(599.96f), "10:00.0");
    EXPECT_EQ(ChallengeMenu::FormatDistance(640.9f), "640 m");
}

}  // namespace
