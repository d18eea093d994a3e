// The licence popup on the real scenes: a first launch shows it over the
// menu, which cannot be used meanwhile; Accept saves the acceptance and
// closes it, and the next launch does not show it again; Refuse asks the
// application to quit, and where it cannot (the browser) a plain screen says
// the game needs the licence and leads back to it.
#include <gtest/gtest.h>

#include "autopilot/scene_paths.h"
#include "menus/licence_displayer.h"
#include "platform/core/log_capture.h"
#include "platform/io/application.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class LicencePlay : public PlayFixture {};

TEST_F(LicencePlay, TheFirstLaunchAsksAcceptIsSavedAndTheNextLaunchDoesNotAskAgain) {
    LoadMainToLoadout();
    ASSERT_TRUE(IsShown(paths::licence::k_Popup));
    EXPECT_FALSE(player->Tap(paths::loadout::k_RunButton)) << "the licence covers the menu";
    EXPECT_FALSE(player->Tap(paths::loadout::k_Store));

    ASSERT_TRUE(player->Tap(paths::licence::k_Accept));
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
    EXPECT_TRUE(SavedProfile().licenceAccepted());
    EXPECT_TRUE(player->Tap(paths::loadout::k_RunButton));

    // The next launch.
    player.reset();
    RestartEngine();
    player = std::make_unique<testing_support::ScenePlayer>(*engine);
    LoadMainToLoadout();
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
}

TEST_F(LicencePlay, RefuseQuitsAndLeavesTheMenuBlocked) {
    LoadMainToLoadout();
    LogCapture log;
    ASSERT_TRUE(player->Tap(paths::licence::k_Refuse));
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "The licence was refused"));
    EXPECT_TRUE(IsShown(paths::licence::k_Popup)) << "the last frame still shows the licence";
    EXPECT_FALSE(IsShown(paths::licence::k_Refused));
    EXPECT_FALSE(SavedProfile().licenceAccepted());
}

TEST_F(LicencePlay, WhereTheGameCannotQuitRefusingSaysSoAndLeadsBackToTheLicence) {
    Application::SetCanQuit(false);
    LoadMainToLoadout();
    LogCapture log;
    ASSERT_TRUE(player->Tap(paths::licence::k_Refuse));
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "the game waits for it"));
    EXPECT_FALSE(IsShown(paths::licence::k_Popup)) << "no popup whose buttons seem to work and do not";
    ASSERT_TRUE(IsShown(paths::licence::k_Refused));
    EXPECT_EQ(TextAt(paths::licence::k_RefusedTitle), game::LicenceDisplayer::k_RefusedTitle);
    EXPECT_FALSE(player->Tap(paths::loadout::k_RunButton)) << "the menu stays out of reach";

    ASSERT_TRUE(player->Tap(paths::licence::k_ReadAgain));
    EXPECT_FALSE(IsShown(paths::licence::k_Refused));
    ASSERT_TRUE(IsShown(paths::licence::k_Popup));
    // Refused a second time, and then accepted.
    ASSERT_TRUE(player->Tap(paths::licence::k_Refuse));
    ASSERT_TRUE(player->Tap(paths::licence::k_ReadAgain));
    ASSERT_TRUE(player->Tap(paths::licence::k_Accept));
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
    EXPECT_FALSE(IsShown(paths::licence::k_Refused));
    EXPECT_TRUE(SavedProfile().licenceAccepted());
    EXPECT_TRUE(player->Tap(paths::loadout::k_RunButton));
}

TEST_F(LicencePlay, ADataDeletionKeepsTheAcceptance) {
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    LoadMainToLoadout();
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
    ASSERT_TRUE(player->Tap(paths::loadout::k_Settings));
    ASSERT_TRUE(player->Tap(paths::settings::k_DeleteData));
    ASSERT_TRUE(player->Tap(paths::data_deletion::k_Confirm));
    player.reset();
    RestartEngine();
    player = std::make_unique<testing_support::ScenePlayer>(*engine);
    LoadMainToLoadout();
    EXPECT_FALSE(IsShown(paths::licence::k_Popup));
}

}  // namespace
