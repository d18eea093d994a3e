// Pins down the tutorial run: the three lessons (lane change, jump, slide)
// each paused at their first obstacle until the lesson's move is made, three
// clean passes per lesson with a touched obstacle not counted, the next lesson
// starting on the first segment of the next zone, the finish panel stopping a
// slide and holding the
// run paused until its control saves tutorialDone, and the normal run after it.
#include <gtest/gtest.h>

#include "run_fixture.h"

using namespace platform;
using namespace game;

namespace {

class TutorialTest : public flow_test::RunFixture {
protected:
    bool TutorialDone() const override { return false; }

    // Runs until the lesson panel `index` shows (the run paused there).
    void WaitForPanel(int index) {
        ASSERT_TRUE(StepUntil([&] { return panels[index]->activeSelf(); }, 4000)) << "panel " << index;
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(ctrl->tutorialWaitingForValidation);
        EXPECT_FALSE(pauseMenu->sceneObject().activeSelf()) << "a lesson pauses without the pause menu";
    }
    // The character's move check for `level`, as the controller runs it before each move.
    void Move(int level) { ctrl->TutorialMoveCheck(level); }
    void WaitForText(const std::string& text) {
        ASSERT_TRUE(StepUntil([&] { return counter->text == text; }, 4000)) << "counter never read " << text;
    }
};

TEST_F(TutorialTest, ThreeLessonsToTheFinishPanelThenANormalRun) {
    gm->SwitchState("Game");
    ASSERT_TRUE(StepUntil([&] { return tm->isLoaded; }));
    EXPECT_TRUE(run->isTutorial());
    EXPECT_TRUE(tm->isTutorial());
    EXPECT_FALSE(pauseButton->sceneObject().activeSelf());
    EXPECT_TRUE(counter->sceneObject().activeSelf());
    EXPECT_EQ(counter->text, "Lane changes 0/3") << "the counter names what it counts";

    // Lesson 1: change lane.
    WaitForPanel(0);
    Move(0);
    Step();
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    WaitForText("Lane changes 1/3");
    Step(5);
    EXPECT_EQ(counter->text, "Lane changes 1/3") << "an obstacle passed counts once";
    WaitForText("Passed!");
    EXPECT_EQ(tm->currentZone(), 1);
    EXPECT_EQ(ctrl->currentTutorialLevel, 0) << "the next lesson waits for the next zone's first segment";

    // Lesson 2: jump. A lane change is allowed but does not close the panel.
    WaitForPanel(1);
    EXPECT_EQ(ctrl->currentTutorialLevel, 1);
    EXPECT_EQ(counter->text, "Jumps 0/3");
    Move(0);
    Step(5);
    EXPECT_TRUE(panels[1]->activeSelf());
    Move(1);
    Step();
    EXPECT_FALSE(panels[1]->activeSelf());
    // The lesson's first obstacle is touched: it does not count.
    collider->SetTutorialHitObstacle(true);
    ASSERT_TRUE(StepUntil([&] { return !collider->tutorialHitObstacle(); }, 2000));
    EXPECT_EQ(counter->text, "Try again! Jumps 0/3") << "a touched obstacle says so and does not count";
    WaitForText("Jumps 1/3");
    WaitForText("Passed!");
    EXPECT_EQ(tm->currentZone(), 2);

    // Lesson 3: slide; the zones then wrap round and the finish panel shows.
    WaitForPanel(2);
    Move(2);
    Step();
    EXPECT_FALSE(panels[2]->activeSelf());
    // Sliding into the end of the lesson: the finish panel stops the slide.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (counter->text == "Passed!") return true;
            ctrl->Slide();
            return false;
        },
        4000));
    EXPECT_FALSE(ctrl->isSliding());
    EXPECT_EQ(tm->currentZone(), 0);
    EXPECT_EQ(ctrl->currentTutorialLevel, 3);
    EXPECT_TRUE(panels[3]->activeSelf());
    for (int level = 0; level < 3; ++level) Move(level);  // no move leaves the finish panel
    Step(120);
    EXPECT_TRUE(panels[3]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    run->FinishTutorial();
    EXPECT_EQ(Top(), "Loadout");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    PlayerData::Create();  // read back what was saved
    profile = PlayerData::instance();
    EXPECT_TRUE(profile->tutorialDone());

    gm->SwitchState("Game");
    EXPECT_FALSE(run->isTutorial());
    EXPECT_FALSE(tm->isTutorial());
    EXPECT_TRUE(pauseButton->sceneObject().activeSelf());
    EXPECT_FALSE(counter->sceneObject().activeSelf());
}

TEST_F(TutorialTest, APauseBeforeTheFirstPromptIsUndoneAndCancelsThatPrompt) {
    gm->SwitchState("Game");
    ASSERT_TRUE(StepUntil([&] { return tm->isLoaded && tm->isMoving(); }));
    run->Pause(true);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no panel is waiting, so the tutorial resumes";
    // The lesson's prompt was cancelled: the first obstacle passes without a panel.
    ASSERT_TRUE(StepUntil([&] { return counter->text == "Lane changes 1/3"; }, 2000));
    EXPECT_FALSE(panels[0]->activeSelf());
}

TEST_F(TutorialTest, AnAbandonedTutorialStartsAgainAtTheFirstLesson) {
    gm->SwitchState("Game");
    WaitForPanel(0);
    Move(0);
    WaitForText("Passed!");
    WaitForPanel(1);
    run->QuitToLoadout();
    gm->SwitchState("Game");
    EXPECT_EQ(ctrl->currentTutorialLevel, 0);
    EXPECT_EQ(counter->text, "Lane changes 0/3");
    WaitForPanel(0);
    EXPECT_FALSE(panels[1]->activeSelf());
}

}  // namespace
