// The challenges on the real scene, played through taps: the loadout's
// Challenges button lists the three with the weekly track's days left, the
// sprint's distance and their bests; playing one life runs until the first
// hit, returns to the loadout and shows the result panel (distance, time,
// "New best!") until OK is tapped; the best is in "challenges.json" beside a
// save that is still version 12, is shown again after a new start, and the
// next ordinary run has the plain modifier again.
#include <gtest/gtest.h>

#include <typeinfo>

#include "autopilot/scene_paths.h"
#include "flow/challenge_menu.h"
#include "flow/challenge_run.h"
#include "flow/modifier.h"
#include "platform/io/files.h"
#include "play_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class ChallengePlay : public PlayFixture {
protected:
    void PlayProfile() {
        WriteProfile([](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
        });
    }
    // Runs without dodging, resuming from the pause menu a hit may open, until the loadout is back.
    bool RunUntilTheLoadout() {
        return player->UntilDoing([&] { return TopState() == "Loadout"; },
                                  [&] {
                                      if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                                  },
                                  k_RunFrames);
    }
};

TEST_F(ChallengePlay, OneLifeFromTheMenuShowsItsResultAndKeepsItsBest) {
    PlayProfile();
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    ASSERT_TRUE(IsShown(paths::challenges::k_Popup));
    // The fixture's clock stands on 14 March 2026, day 73: the track of days 70 to 76.
    EXPECT_EQ(TextAt(paths::challenges::k_WeeklyInfo), "One track for all, new in 4 days");
    EXPECT_EQ(TextAt(paths::challenges::k_SprintInfo), "Run 1000 m as fast as you can");
    EXPECT_EQ(TextAt(paths::challenges::k_OneLifeBest), "Best: none yet");
    ASSERT_TRUE(player->Tap(paths::challenges::k_Close));
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));

    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    ASSERT_TRUE(player->Tap(paths::challenges::k_OneLifePlay));
    ASSERT_EQ(TopState(), "Game");
    EXPECT_FALSE(IsShown(paths::challenges::k_Popup));
    auto* challenge = dynamic_cast<game::ChallengeRun*>(run->currentModifier.get());
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->challenge(), game::Challenge::ONE_LIFE);
    ASSERT_TRUE(player->Until([&] { return track->isMoving(); }, k_LoadFrames));
    ASSERT_TRUE(RunUntilTheLoadout());
    EXPECT_FALSE(IsShown(paths::second_chance::k_Popup)) << "a challenge has no second chance";

    ASSERT_TRUE(IsShown(paths::challenge_result::k_Popup));
    EXPECT_EQ(TextAt(paths::challenge_result::k_Title), "One life");
    EXPECT_EQ(TextAt(paths::challenge_result::k_Best), "New best!");
    const std::string distance = TextAt(paths::challenge_result::k_Distance);
    EXPECT_EQ(distance.rfind("Distance: ", 0), 0u) << distance;
    EXPECT_EQ(TextAt(paths::challenge_result::k_Time).rfind("Time: 0:", 0), 0u);
    player->Step(120);
    EXPECT_TRUE(IsShown(paths::challenge_result::k_Popup)) << "shown until dismissed";
    EXPECT_EQ(platform::UiSystem::Get().navigationFocus(), Component<platform::Button>(paths::challenge_result::k_Ok))
        << "its OK is what the keys press";
    ASSERT_TRUE(player->Tap(paths::challenge_result::k_Ok));
    EXPECT_FALSE(IsShown(paths::challenge_result::k_Popup));

    EXPECT_TRUE(Files::Exists(data.File("challenges.json")));
    const std::vector<std::uint8_t> save = testing_support::ReadBytes(data.File("save.bin"));
    ASSERT_GE(save.size(), 4u);
    EXPECT_EQ(save[0] | save[1] << 8 | save[2] << 16 | save[3] << 24, 12) << "the save stays version 12";
    EXPECT_NO_FATAL_FAILURE(SavedProfile());

    // The next ordinary run is plain again.
    StartRunFromLoadout();
    EXPECT_EQ(typeid(*run->currentModifier), typeid(game::Modifier));
    run->QuitToLoadout();

    // A new start of the game shows the best that was kept (the distance the panel showed).
    player.reset();
    RestartEngine();
    player = std::make_unique<testing_support::ScenePlayer>(*engine);
    LoadMainToLoadout();
    ASSERT_TRUE(player->Tap(paths::loadout::k_Challenges));
    EXPECT_EQ(TextAt(paths::challenges::k_OneLifeBest), "Best: " + distance.substr(10));
}

TEST_F(ChallengePlay, ChallengesWaitForTheTutorial) {
    LoadMainToLoadout();  // a first start: the tutorial is not done
    EXPECT_FALSE(player->Tap(paths::loadout::k_Challenges)) << "the tutorial's shade covers the challenges";
    game::ChallengeMenu* menu = Component<game::ChallengeMenu>("Game/Loadout");
    ASSERT_NE(menu, nullptr);
    menu->PlayChallenge(2);
    EXPECT_EQ(TopState(), "Loadout") << "the tutorial's first run stays the tutorial";
}

}  // namespace
