// First launch on the real scenes with scripted touches: with no save the
// licence is accepted, then the loadout shows the tutorial blocker (the
// challenges hidden, the run button centred), the run button starts the
// tutorial run, each of its three lessons pauses at its first obstacle until
// the lesson's move is swiped, three clean passes end each lesson, the finish
// panel holds the run until its button saves tutorialDone, and back in the
// loadout the challenges stand beside the run button and the next run is
// normal.
#include <gtest/gtest.h>

#include "platform/runtime/time.h"
#include "play_fixture.h"

using namespace platform;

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
    static const char* Counter() { return "RunCanvas/TutorialCounter"; }
};

TEST_F(TutorialPlay, FirstLaunchRunsTheThreeLessonsToTheFinishAndThenANormalRun) {
    // No save on disk: the start scene's button leads into "main".
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    player->Step(2);
    ASSERT_TRUE(player->Tap("StartCanvas/StartButton"));
    player->Step(2);
    ASSERT_NE(SceneManager::GetSceneByName("main"), nullptr);
    Bind();
    ASSERT_TRUE(WaitForRunButton());
    // A first launch asks for the licence before anything else.
    ASSERT_TRUE(player->Tap("LicenceCanvas/LicencePopup/Panel/Accept"));
    EXPECT_TRUE(IsShown("LoadoutCanvas/TutorialBlocker"));
    EXPECT_TRUE(IsShown("LoadoutCanvas/TutorialPrompt"));
    EXPECT_EQ(TextAt("LoadoutCanvas/RunButton/Label"), "Run!");
    // The blocker covers the menu: its arrows and buttons cannot be pressed.
    EXPECT_FALSE(player->Tap("LoadoutCanvas/TopBar/Missions"));
    // The challenges wait for the tutorial: the run button stands alone in the middle of its row.
    EXPECT_FALSE(IsShown("LoadoutCanvas/Challenges"));
    EXPECT_NEAR(Player::CentreOf("LoadoutCanvas/RunButton").x, Screen::width() / 2.0f, 1.0f);

    ASSERT_TRUE(player->Tap("LoadoutCanvas/RunButton"));
    ASSERT_EQ(TopState(), "Game");
    EXPECT_TRUE(run->isTutorial());
    EXPECT_FALSE(IsShown("RunCanvas/PauseButton")) << "no pause button in the tutorial";
    EXPECT_EQ(TextAt(Counter()), "Lane changes 0/3");

    struct Lesson {
        const char* panel;
        Swipe move;
    };
    const Lesson lessons[] = {{"RunCanvas/SideSlideTuto", Swipe::Left},
                              {"RunCanvas/UpSlideTuto", Swipe::Up},
                              {"RunCanvas/DownSlideTuto", Swipe::Down}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(lessons[level].panel);
        ASSERT_TRUE(PlayUntilPanel(lessons[level].panel));
        EXPECT_EQ(controller->currentTutorialLevel, level);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the panel pauses the run";
        EXPECT_FALSE(IsShown("RunCanvas/PauseMenu")) << "without the pause menu";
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
    ASSERT_TRUE(player->Until([&] { return IsShown("RunCanvas/FinishTuto"); }, 10));
    EXPECT_EQ(controller->currentTutorialLevel, 3);
    player->Step(60);
    EXPECT_TRUE(IsShown("RunCanvas/FinishTuto"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(SavedProfile().tutorialDone());
    // ...which the keys can press too.
    ASSERT_TRUE(platform::UiSystem::Get().navigationActive());
    EXPECT_EQ(platform::UiSystem::Get().navigationFocus(),
              FindObject("RunCanvas/FinishTuto/Done")->GetComponent<platform::Button>());
    ASSERT_TRUE(player->Tap("RunCanvas/FinishTuto/Done"));
    EXPECT_TRUE(SavedProfile().tutorialDone()) << "tutorialDone is saved";
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Back in the loadout, without the blocker, the challenges beside the run
    // button again; the next run is a normal one.
    ASSERT_TRUE(WaitForRunButton());
    EXPECT_FALSE(IsShown("LoadoutCanvas/TutorialBlocker"));
    ASSERT_TRUE(IsShown("LoadoutCanvas/Challenges"));
    const Rect runButton = FindObject("LoadoutCanvas/RunButton")->GetComponent<RectTransform>()->screenRect();
    const Rect challenges = FindObject("LoadoutCanvas/Challenges")->GetComponent<RectTransform>()->screenRect();
    EXPECT_LT(runButton.center().x, Screen::width() / 2.0f);
    EXPECT_LE(runButton.xMax(), challenges.x) << "side by side in the row";
    StartRunFromLoadout();
    EXPECT_FALSE(run->isTutorial());
    EXPECT_FALSE(track->isTutorial());
    EXPECT_TRUE(IsShown("RunCanvas/PauseButton"));
    EXPECT_FALSE(IsShown(Counter()));
    EXPECT_EQ(SavedProfile().ftueLevel(), 2) << "the first run after the tutorial";
}

}  // namespace
