// First launch on the real scenes with scripted touches: with no save the
// licence is accepted, then the loadout shows the tutorial blocker (the
// challenges hidden, the run button centred), the run button starts the
// tutorial run, each of its three lessons pauses at its first obstacle until
// the lesson's move is swiped, three clean passes end each lesson, the finish
// panel holds the run until its button saves tutorialDone, and back in the
// loadout the challenges stand beside the run button and the next run is
// normal.
#include <gtest/gtest.h>

#include "autopilot/scene_paths.h"
#include "platform/runtime/time.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;
using Player = testing_support::ScenePlayer;
using Swipe = Player::Swipe;

class TutorialPlay : public PlayFixture {
protected:
    // Plays (dodging with swipes) until the lesson panel at `path` waits for its move.
    ::testing::AssertionResult PlayUntilPanel(const char* path) {
        const bool shown = player->UntilDoing([&] { return IsShown(path); }, [&] { Do(DodgeMove()); }, k_RunFrames);
        if (!shown) return ::testing::AssertionFailure() << path << " never showed; counter " << TextAt(Counter());
        return ::testing::AssertionSuccess();
    }
    static const char* Counter() { return paths::tutorial::k_Counter; }
};

TEST_F(TutorialPlay, FirstLaunchRunsTheThreeLessonsToTheFinishAndThenANormalRun) {
    // No save on disk: the start scene's button leads into "main".
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    player->Step(2);
    ASSERT_TRUE(player->Tap(paths::start::k_StartButton));
    player->Step(2);
    ASSERT_NE(SceneManager::GetSceneByName("main"), nullptr);
    Bind();
    ASSERT_TRUE(WaitForRunButton());
    // A first launch asks for the licence before anything else.
    ASSERT_TRUE(player->Tap(paths::licence::k_Accept));
    EXPECT_TRUE(IsShown(paths::loadout::k_TutorialBlocker));
    EXPECT_TRUE(IsShown(paths::loadout::k_TutorialPrompt));
    EXPECT_EQ(TextAt(paths::loadout::k_RunButtonLabel), "Run!");
    // The blocker covers the menu: its arrows and buttons cannot be pressed.
    EXPECT_FALSE(player->Tap(paths::loadout::k_Missions));
    // The challenges wait for the tutorial: the run button stands alone in the middle of its row.
    EXPECT_FALSE(IsShown(paths::loadout::k_Challenges));
    EXPECT_NEAR(Player::CentreOf(paths::loadout::k_RunButton).x, Screen::width() / 2.0f, 1.0f);

    ASSERT_TRUE(player->Tap(paths::loadout::k_RunButton));
    ASSERT_EQ(TopState(), "Game");
    EXPECT_TRUE(run->isTutorial());
    EXPECT_FALSE(IsShown(paths::run::k_PauseButton)) << "no pause button in the tutorial";
    EXPECT_EQ(TextAt(Counter()), "Lane changes 0/3");

    struct Lesson {
        const char* panel;
        Swipe move;
    };
    const Lesson lessons[] = {{paths::tutorial::k_SideSlideLesson, Swipe::Left},
                              {paths::tutorial::k_UpSlideLesson, Swipe::Up},
                              {paths::tutorial::k_DownSlideLesson, Swipe::Down}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(lessons[level].panel);
        ASSERT_TRUE(PlayUntilPanel(lessons[level].panel));
        EXPECT_EQ(controller->currentTutorialLevel, level);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the panel pauses the run";
        EXPECT_FALSE(IsShown(paths::pause::k_Menu)) << "without the pause menu";
        EXPECT_FALSE(platform::UiSystem::Get().navigationActive()) << "a lesson is no menu: the arrows swipe";
        // The panel waits: nothing moves while the run stands still.
        const float distance = track->worldDistance();
        player->Step(30);
        EXPECT_TRUE(IsShown(lessons[level].panel));
        EXPECT_EQ(track->worldDistance(), distance);
        if (level == 1) {
            // A lane change is an earlier lesson's move: allowed, but the jump panel stays.
            player->SwipeScreen(Swipe::Right);
            player->Step(2);
            EXPECT_TRUE(IsShown(lessons[level].panel));
        }
        player->SwipeScreen(lessons[level].move);
        player->Step(2);
        EXPECT_FALSE(IsShown(lessons[level].panel)) << "the lesson's move closes its panel";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        ASSERT_TRUE(player->UntilDoing([&] { return TextAt(Counter()) == "Passed!"; }, [&] { Do(DodgeMove()); },
                                       k_RunFrames))
            << "counter stuck at " << TextAt(Counter());
    }

    // The finish panel holds the run until its button.
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::tutorial::k_Finish); }, 10));
    EXPECT_EQ(controller->currentTutorialLevel, 3);
    player->Step(60);
    EXPECT_TRUE(IsShown(paths::tutorial::k_Finish));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(SavedProfile().tutorialDone());
    // ...which the keys can press too.
    ASSERT_TRUE(platform::UiSystem::Get().navigationActive());
    EXPECT_EQ(platform::UiSystem::Get().navigationFocus(),
              FindObject(paths::tutorial::k_FinishDone)->GetComponent<platform::Button>());
    ASSERT_TRUE(player->Tap(paths::tutorial::k_FinishDone));
    EXPECT_TRUE(SavedProfile().tutorialDone()) << "tutorialDone is saved";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Back in the loadout, without the blocker, the challenges beside the run
    // button again; the next run is a normal one.
    ASSERT_TRUE(WaitForRunButton());
    EXPECT_FALSE(IsShown(paths::loadout::k_TutorialBlocker));
    ASSERT_TRUE(IsShown(paths::loadout::k_Challenges));
    const Rect runButton = FindObject(paths::loadout::k_RunButton)->GetComponent<RectTransform>()->screenRect();
    const Rect challenges = FindObject(paths::loadout::k_Challenges)->GetComponent<RectTransform>()->screenRect();
    EXPECT_LT(runButton.center().x, Screen::width() / 2.0f);
    EXPECT_LE(runButton.xMax(), challenges.x) << "side by side in the row";
    StartRunFromLoadout();
    EXPECT_FALSE(run->isTutorial());
    EXPECT_FALSE(track->isTutorial());
    EXPECT_TRUE(IsShown(paths::run::k_PauseButton));
    EXPECT_FALSE(IsShown(Counter()));
    EXPECT_EQ(SavedProfile().ftueLevel(), 2) << "the first run after the tutorial";
}

}  // namespace
