// The shipped characters' stumble: on the shipped rig, running into an
// obstacle costs a life, stops the track and plays the "Hit" state; when the
// stumble ends the run goes on at the lowest speed, unless "Dead" was set
// meanwhile (then the character lies in "Death" and nothing restarts).
#include <gtest/gtest.h>

#include <string>

#include "content_rig.h"
#include "platform/animation/animator.h"

using namespace platform;
using namespace game;

namespace {

using StumbleContentTest = game::test::ContentRigFixture;

TEST_F(StumbleContentTest, TheRunRestartsAtTheLowestSpeedWhenTheStumbleEnds) {
    struct Case {
        bool dead;             // "Dead" set during the stumble, as the run state does at death
        bool restarts;         // the track moves again
        const char* endState;  // animator state at the end
    } cases[] = {{false, true, "Run"}, {true, false, "Death"}};
    int seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dead ? "dead" : "alive");
        BeginRun(seed++);
        Animator* animator = ctrl->character->animator.get();
        ASSERT_NE(animator, nullptr);
        Step(90);  // speed builds up beyond the lowest
        ASSERT_GT(tm->speed(), tm->minSpeed);
        const int lives = ctrl->currentLife();

        ASSERT_NO_FATAL_FAILURE(HitObstacleAhead());
        EXPECT_EQ(ctrl->currentLife(), lives - 1);
        Step(6);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
        if (c.dead) animator->SetBool("Dead", true);

        bool moved = false;
        for (int i = 0; i < 180 && !moved; ++i) {
            Step();
            moved = tm->isMoving();
        }
        EXPECT_EQ(moved, c.restarts);
        if (c.restarts) {
            EXPECT_FLOAT_EQ(tm->speed(), tm->minSpeed);
            EXPECT_TRUE(ctrl->isRunning());
        }
        Step(30);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.endState));
        tm->End();
        Step(2);
    }
}

}  // namespace
