// A normal run on the real scenes with scripted touches: deaths by running
// into obstacles (the character then lies in its "Death" state), the popup's
// premium second chance (3 premium spent, the run's premium display lowered
// by what it covered), a second death straight to the game-over screen, a
// name typed into the leaderboard row entered once, and back to the loadout;
// pausing and resuming during the countdown and while running; and how each
// run modifier ends its run.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>
#include <memory>

#include "autopilot/scene_paths.h"
#include "character/character.h"
#include "flow/limited_length_run.h"
#include "flow/seeded_run.h"
#include "flow/single_life_run.h"
#include "platform/animation/animator.h"
#include "platform/runtime/time.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class RunPlay : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WriteProfile([](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
            p.premium = 3;
        });
        LoadMainToLoadout();
    }
    // Runs straight on (no swipes) until the runner has no life left.
    // Runs straight on until the last life is gone; a hit that pauses the run
    // (before an interstitial, half of the time) is resumed from the pause menu.
    ::testing::AssertionResult RunIntoObstaclesUntilDead() {
        if (player->UntilDoing([&] { return controller->currentLife() <= 0; },
                               [&] {
                                   if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                               },
                               k_RunFrames))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "still " << controller->currentLife() << " lives at "
                                             << track->worldDistance();
    }
    // Heart i as the display shows it: white for a life, black for a lost one.
    static bool HeartFull(int i) {
        auto* img = Component<Image>(paths::run::k_Hearts[i]);
        return img && img->color.r > 0.5f;
    }
    static constexpr int k_GameOverWaitFrames = 2 * 60 + 10;  // the two-second wait, and a little
    // Plays each modifier's run (the seeded one alone when `seeded`) to its end in the loadout.
    void EndsInTheLoadout(bool seeded);
};

TEST_F(RunPlay, DeathPremiumSecondChanceSecondDeathGameOverNameInLeaderboardAndBackToLoadout) {
    StartRunFromLoadout();
    EXPECT_FALSE(run->isTutorial());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HeartFull(i));
    ASSERT_TRUE(RunIntoObstaclesUntilDead());
    player->Step();
    EXPECT_FALSE(IsShown(paths::run::k_PauseButton)) << "no pausing once dead";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(HeartFull(i));

    // Two seconds later: the popup with the premium second chance, over the
    // character lying in its "Death" state, where the death's "Dead" led it.
    EXPECT_FALSE(IsShown(paths::second_chance::k_Popup));
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::second_chance::k_Popup); }, k_GameOverWaitFrames));
    ASSERT_TRUE(controller->character && controller->character->animator);
    EXPECT_TRUE(controller->character->animator->GetBool("Dead"));
    EXPECT_TRUE(controller->character->animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    const int balance = game::PlayerData::instance()->premium();  // 3 and what this run picked up
    const int picked = controller->premium();
    EXPECT_EQ(balance, 3 + picked);
    EXPECT_EQ(TextAt(paths::second_chance::k_PremiumOwned), std::to_string(balance));
    const float distance = track->worldDistance();
    const int score = track->score();
    ASSERT_TRUE(player->Tap(paths::second_chance::k_PremiumForLife));
    EXPECT_EQ(game::PlayerData::instance()->premium(), balance - 3);
    EXPECT_FALSE(IsShown(paths::second_chance::k_Popup));
    player->Step();
    EXPECT_EQ(TextAt(paths::run::k_PremiumValue), std::to_string(std::max(0, picked - 3)));
    EXPECT_EQ(controller->currentLife(), 1);
    EXPECT_TRUE(HeartFull(0));
    EXPECT_FALSE(HeartFull(1));
    EXPECT_TRUE(track->isRerun());
    EXPECT_GE(track->worldDistance(), distance) << "the same run goes on";
    EXPECT_GE(track->score(), score);

    // The rerun's death goes straight to the game-over screen.
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    ASSERT_TRUE(RunIntoObstaclesUntilDead());
    ASSERT_TRUE(player->Until([&] { return TopState() == "GameOver"; }, k_GameOverWaitFrames));
    EXPECT_FALSE(IsShown(paths::second_chance::k_Popup)) << "a rerun gets no second popup";
    EXPECT_EQ(game::PlayerData::instance()->premium(), balance - 3) << "no second charge";
    EXPECT_TRUE(IsShown(paths::game_over::k_Canvas));
    const int finalScore = track->score();
    EXPECT_EQ(TextAt(paths::game_over::k_PlayerScore), std::to_string(finalScore));
    auto* field = Component<InputField>(paths::game_over::k_NameInput);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Zudaza") << "preset to the last name used";
    EXPECT_TRUE(SavedProfile().highscores().empty()) << "the score is entered when the screen is left";

    ASSERT_TRUE(player->TypeInto(paths::game_over::k_NameInput, "Ada"));
    EXPECT_EQ(field->text(), "Ada");
    ASSERT_TRUE(player->Tap(paths::game_over::k_Loadout));
    EXPECT_EQ(TopState(), "Loadout");
    game::PlayerData saved = SavedProfile();
    ASSERT_EQ(saved.highscores().size(), 1u);
    EXPECT_EQ(saved.highscores()[0].name, "Ada");
    EXPECT_EQ(saved.highscores()[0].score, finalScore);
    EXPECT_EQ(saved.previousName(), "Ada");
    EXPECT_EQ(saved.premium(), balance - 3);

    // The loadout's leaderboard lists that one entry.
    ASSERT_TRUE(WaitForRunButton());
    ASSERT_TRUE(player->Tap(paths::loadout::k_Leaderboard));
    EXPECT_TRUE(IsShown(paths::leaderboard::k_Popup));
    EXPECT_EQ(TextAt(paths::leaderboard::k_FirstName), "Ada");
    EXPECT_EQ(TextAt(paths::leaderboard::k_FirstScore), std::to_string(finalScore));
    EXPECT_FALSE(IsShown(paths::leaderboard::k_SecondRow));
    EXPECT_FALSE(IsShown(paths::leaderboard::k_PlayerRow));
    ASSERT_TRUE(player->Tap(paths::leaderboard::k_Close));
    EXPECT_FALSE(IsShown(paths::leaderboard::k_Popup));
}

TEST_F(RunPlay, PauseAndResumeDuringTheCountdownAndWhileRunning) {
    ASSERT_TRUE(player->Tap(paths::loadout::k_RunButton));
    ASSERT_TRUE(player->Until([&] { return track->timeToStart() > 0 && track->timeToStart() < 2.5f; }, k_LoadFrames));
    ASSERT_FALSE(track->isMoving());

    // During the countdown: the countdown stands still while paused.
    ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
    EXPECT_TRUE(IsShown(paths::pause::k_Menu));
    EXPECT_FALSE(IsShown(paths::run::k_WholeUI));
    EXPECT_FALSE(IsShown(paths::run::k_PauseButton));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float countdown = track->timeToStart();
    player->Step(120);
    EXPECT_EQ(track->timeToStart(), countdown);
    EXPECT_FALSE(track->isMoving());
    ASSERT_TRUE(player->Tap(paths::pause::k_Resume));
    EXPECT_FALSE(IsShown(paths::pause::k_Menu));
    EXPECT_TRUE(IsShown(paths::run::k_WholeUI));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(track->isMoving()) << "resume does not start the world before the countdown ends";
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames)) << "the countdown goes on";

    // While running: the world stops and starts again where it was.
    player->Step(30);
    ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
    EXPECT_FALSE(track->isMoving());
    const float distance = track->worldDistance();
    const std::string shown = TextAt(paths::run::k_Distance);
    player->Step(120);
    EXPECT_EQ(track->worldDistance(), distance);
    EXPECT_EQ(TextAt(paths::run::k_Distance), shown);
    ASSERT_TRUE(player->Tap(paths::pause::k_Resume));
    EXPECT_TRUE(track->isMoving());
    player->Step(30);
    EXPECT_GT(track->worldDistance(), distance);

    // The pause menu's quit asks first: keeping on playing goes back to the pause menu,
    // confirming leaves the run for the loadout, unpaused.
    ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
    ASSERT_TRUE(player->Tap(paths::pause::k_Quit));
    EXPECT_EQ(TopState(), "Game") << "one tap does not throw the run away";
    EXPECT_FALSE(IsShown(paths::pause::k_Panel));
    ASSERT_TRUE(player->Tap(paths::pause::k_KeepPlaying));
    EXPECT_TRUE(IsShown(paths::pause::k_Panel));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
    ASSERT_TRUE(player->Tap(paths::pause::k_Quit));
    ASSERT_TRUE(player->Tap(paths::pause::k_ConfirmQuit));
    EXPECT_EQ(TopState(), "Loadout");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(IsShown(paths::run::k_Canvas));
    EXPECT_TRUE(SavedProfile().highscores().empty()) << "a quit run enters no score";
}

// On the desktop Escape presses the pause button, and on the pause menu the
// resume button; one press does one of the two.
TEST_F(RunPlay, EscapePausesTheRunAndTheNextEscapeResumesIt) {
    StartRunFromLoadout();
    player->Step(30);
    auto press = [&] {
        InputSystem::Get().PushKeyDown(KeyCode::Escape);
        player->Step();
        InputSystem::Get().PushKeyUp(KeyCode::Escape);
        player->Step();
    };
    press();
    EXPECT_TRUE(IsShown(paths::pause::k_Menu)) << "Escape pauses";
    EXPECT_FALSE(IsShown(paths::run::k_PauseButton));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(track->isMoving());
    const float distance = track->worldDistance();
    player->Step(30);
    EXPECT_TRUE(IsShown(paths::pause::k_Menu)) << "holding nothing down keeps it paused";
    EXPECT_EQ(track->worldDistance(), distance);

    press();
    EXPECT_FALSE(IsShown(paths::pause::k_Menu)) << "the next Escape resumes";
    EXPECT_TRUE(IsShown(paths::run::k_PauseButton));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(track->isMoving());
    player->Step(10);
    EXPECT_GT(track->worldDistance(), distance);
}

// Each variant on its own is set through the loadout's public SetModifier
// before the run button is tapped (the challenge menu's play-through taps its
// own buttons); everything else is touches.
TEST_F(RunPlay, EachModifierEndsItsRunInTheLoadoutWithoutPopupOrScore) {
    EndsInTheLoadout(false);
}

// A hit that leaves lives schedules, half of the time, a pause with the pause
// menu shown (before an interstitial, whether or not one is ready); the player
// resumes from that menu, as a player would.
TEST_F(RunPlay, TheSeededRunEndsItsRunInTheLoadoutWithoutPopupOrScore) {
    EndsInTheLoadout(true);
}

void RunPlay::EndsInTheLoadout(bool seeded) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<game::Modifier>()> make;
        bool dodge;  // dodge the obstacles (the run must end by its own rule)
    };
    const Case cases[] = {
        {"LimitedLengthRun", [] { return std::make_unique<game::LimitedLengthRun>(60.0f); }, true},
        {"SingleLifeRun", [] { return std::make_unique<game::SingleLifeRun>(); }, false},
    };
    std::vector<Case> runs(std::begin(cases), std::end(cases));
    if (seeded) runs = {{"SeededRun", [] { return std::make_unique<game::SeededRun>(); }, false}};
    for (const Case& c : runs) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitForRunButton());
        loadout->SetModifier(c.make());
        StartRunFromLoadout();
        player->Step(2);
        if (std::string(c.name) == "SingleLifeRun") {
            EXPECT_TRUE(HeartFull(0));
            EXPECT_FALSE(HeartFull(1)) << "one life from the second frame";
            EXPECT_FALSE(HeartFull(2));
        }
        int livesAtDeath = -1;
        float distanceAtDeath = 0;
        const bool died = player->UntilDoing([&] { return controller->currentLife() <= 0; },
                                             [&] {
                                                 if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                                                 else if (c.dodge)
                                                     Do(DodgeMove());
                                             },
                                             k_RunFrames);
        ASSERT_TRUE(died) << controller->currentLife() << " lives at " << track->worldDistance() << ", moving "
                          << track->isMoving();
        livesAtDeath = controller->currentLife();
        distanceAtDeath = track->worldDistance();
        EXPECT_EQ(livesAtDeath, 0);
        if (c.dodge) { EXPECT_GE(distanceAtDeath, 60.0f); }
        if (std::string(c.name) == "LimitedLengthRun") { EXPECT_LT(distanceAtDeath, 60.0f + track->speed() * 0.1f); }
        ASSERT_TRUE(player->Until([&] { return TopState() == "Loadout"; }, k_GameOverWaitFrames));
        EXPECT_FALSE(IsShown(paths::second_chance::k_Popup));
        EXPECT_FALSE(IsShown(paths::game_over::k_Canvas));
        EXPECT_FALSE(track->isRerun());
        EXPECT_TRUE(SavedProfile().highscores().empty()) << "no score for a modified run";
        // The next run is a plain one again.
        EXPECT_NE(dynamic_cast<const game::Modifier*>(loadout->currentModifier()), nullptr);
        EXPECT_EQ(typeid(*loadout->currentModifier()), typeid(game::Modifier));
    }
}


// Closing the window (or the system ending the game) on the game-over screen
// still enters the run under the name shown; quitting mid-run keeps the coins
// picked up so far. Nothing earned since the last save is lost on quitting.
TEST_F(RunPlay, QuittingOnTheGameOverScreenEntersTheRunUnderTheNameShown) {
    StartRunFromLoadout();
    ASSERT_TRUE(RunIntoObstaclesUntilDead());
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::second_chance::k_Popup); }, k_GameOverWaitFrames));
    ASSERT_TRUE(player->Tap(paths::second_chance::k_GiveUp));
    ASSERT_TRUE(player->Until([&] { return TopState() == "GameOver"; }, k_GameOverWaitFrames));
    const int finalScore = track->score();
    ASSERT_TRUE(player->TypeInto(paths::game_over::k_NameInput, "Quitter"));
    ASSERT_TRUE(SavedProfile().highscores().empty());

    engine->NotifyApplicationQuit();  // the window is closed on the game-over screen
    game::PlayerData saved = SavedProfile();
    ASSERT_EQ(saved.highscores().size(), 1u);
    EXPECT_EQ(saved.highscores()[0].name, "Quitter");
    EXPECT_EQ(saved.highscores()[0].score, finalScore);
    EXPECT_EQ(saved.previousName(), "Quitter");
    engine->NotifyApplicationQuit();  // only the first notice counts
    EXPECT_EQ(SavedProfile().highscores().size(), 1u);
}

TEST_F(RunPlay, QuittingMidRunKeepsTheCoinsPickedUp) {
    StartRunFromLoadout();
    const int coinsBefore = SavedProfile().coins();
    // Running straight on; a hit that pauses the run is resumed from the pause menu.
    ASSERT_TRUE(player->UntilDoing([&] { return controller->coins() >= 3; },
                                   [&] {
                                       if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                                   },
                                   k_RunFrames))
        << "no coins picked up: " << controller->coins() << " coins, " << controller->currentLife() << " lives at "
        << track->worldDistance();
    EXPECT_EQ(SavedProfile().coins(), coinsBefore) << "nothing saved yet";
    engine->NotifyApplicationQuit();
    EXPECT_EQ(SavedProfile().coins(), game::PlayerData::instance()->coins());
    EXPECT_GE(SavedProfile().coins(), coinsBefore + 3);
    EXPECT_TRUE(SavedProfile().highscores().empty()) << "an unfinished run enters no score";
}

}  // namespace
