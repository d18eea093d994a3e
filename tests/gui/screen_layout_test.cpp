// Every main screen laid out at today's phone shapes and on the desktop: a
// 16:9 phone (540x960), a 19.5:9 phone (540x1170), a 4:3 tablet (768x1024)
// and a 16:9 landscape window (1280x720). At each, the test plays to the
// screen through taps and checks that no two texts overlap (nor a text an
// icon, nor two buttons) and that every usable widget and every text is
// inside the window (support/layout_check.h). The pictures go to
// RUNNER_GUI_SHOTS/<W>x<H>/ when that is set. Skipped when no display exists
// (support/game_window_fixture.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "character/character_input_controller.h"
#include "flow/game_state.h"
#include "progress/player_data.h"
#include "track/track_manager.h"
#include "platform/runtime/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "support/game_window_fixture.h"
#include "support/layout_check.h"

using namespace platform;
using game::GameState;
using game::TrackManager;

namespace screen_layout {
namespace {

struct Size {
    int w, h;
};

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class ScreenLayoutTest : public testing_support::GameWindowFixture, public ::testing::WithParamInterface<Size> {
protected:
    std::pair<int, int> WindowSize() const override { return {GetParam().w, GetParam().h}; }
    std::string ShotsFolder() const override { return SizeName(GetParam()); }

    // Saves the screen as `name`.png and checks its layout.
    void Check(const std::string& name) {
        Frames(3);
        SaveShot(name + ".png");
        const Size s = GetParam();
        for (const std::string& fault : testing_support::LayoutFaults(static_cast<float>(s.w), static_cast<float>(s.h)))
            ADD_FAILURE() << SizeName(s) << " " << name << ": " << fault;
    }
};

TEST_P(ScreenLayoutTest, StartScreenAndConsent) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    // A first start asks for consent after a second.
    ASSERT_TRUE(RunUntil([] { return Shown("ConsentCanvas/ConsentPanel"); }, 10)) << "no consent screen";
    Check("consent");
    Tap("ConsentCanvas/ConsentPanel/Card/Agree");
    ASSERT_TRUE(RunUntil([] { return !Shown("ConsentCanvas/ConsentPanel"); }, 5));
    Check("start");
}

TEST_P(ScreenLayoutTest, FirstLaunchMenuAndLesson) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();
    // A first launch asks for the licence before anything else.
    Check("licence");
    Tap("LicenceCanvas/LicencePopup/Panel/Accept");
    Check("loadout_first");
    Tap("LoadoutCanvas/RunButton");
    ASSERT_TRUE(RunUntil(
        [] {
            return Shown("RunCanvas/SideSlideTuto") || Shown("RunCanvas/UpSlideTuto") ||
                   Shown("RunCanvas/DownSlideTuto");
        },
        60))
        << "no lesson panel appeared";
    Check("tutorial");

    // The panels a player meets rarely, shown as the game shows them: the tutorial's
    // finish (after three lessons) and the notice that progress cannot be saved.
    // The lesson's swipe (to the right, low on the screen) closes its panel first.
    const Size s = GetParam();
    const Vec2 from{s.w * 0.4f, s.h * 0.2f};
    InputSystem::Get().PushFingerDown(0, from);
    Frame();
    InputSystem::Get().PushFingerMove(0, from + Vec2{s.w * 0.3f, 0});
    Frame();
    InputSystem::Get().PushFingerUp(0, from + Vec2{s.w * 0.3f, 0});
    ASSERT_TRUE(RunUntil([] { return !Shown("RunCanvas/SideSlideTuto"); }, 5)) << "the swipe did not close the lesson";
    FindObject("RunCanvas/FinishTuto")->SetActive(true);
    Check("tutorial_finish");
    FindObject("RunCanvas/FinishTuto")->SetActive(false);
    SceneObject* notice = FindObject("PopupCanvas/SaveNotice/Panel");
    ASSERT_NE(notice, nullptr);
    FindObject("PopupCanvas/SaveNotice/Panel/Box/Reason")->GetComponent<Text>()->text =
        "The data folder is read-only. Your coins and scores from now on will be lost when the game closes.";
    notice->SetActive(true);
    Check("save_notice");
}

TEST_P(ScreenLayoutTest, ReturningPlayersScreens) {
    // A player who finished the tutorial at an earlier start of the game.
    WriteReturningPlayer([](game::PlayerData::Fields& p) {
        p.coins = 1200;
        p.premium = 3;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();
    Check("loadout");

    // The settings, the data deletion's confirmation, and the shop's power-up and accessory tabs.
    Tap("LoadoutCanvas/TopBar/Settings");
    ASSERT_TRUE(Shown("PopupCanvas/SettingPopup"));
    Check("settings");
    Tap("PopupCanvas/SettingPopup/Panel/DeleteData");
    ASSERT_TRUE(Shown("PopupCanvas/DataDeleteConfirmation"));
    Check("delete_data");
    Tap("PopupCanvas/DataDeleteConfirmation/Panel/Deny");
    Tap("PopupCanvas/SettingPopup/Panel/Close");
    auto entries = [](const char* list) {
        SceneObject* content = FindObject(std::string("ShopCanvas/Lists/") + list + "/Viewport/Content");
        return content && content->activeInHierarchy() ? content->transform().childCount() : 0;
    };
    Tap("LoadoutCanvas/TopBar/Store");
    ASSERT_TRUE(RunUntil([&] { return entries("Powerups") == 4; }, 10)) << "the shop's power-ups never showed";
    Check("shop");
    Tap("ShopCanvas/Tabs/AccessoriesTab");
    ASSERT_TRUE(RunUntil([&] { return entries("Accessories") == 8; }, 10)) << "the accessories never showed";
    Check("shop_accessories");
    Tap("ShopCanvas/TopBar/Close");
    ASSERT_TRUE(RunUntil([] { return !FindObject("ShopCanvas"); }, 10)) << "the shop stayed";

    Tap("LoadoutCanvas/TopBar/Missions");
    ASSERT_TRUE(RunUntil([] { return Shown("PopupCanvas/MissionPopup"); }, 10));
    Check("missions");
    Tap("PopupCanvas/MissionPopup/Panel/Close");
    Tap("LoadoutCanvas/TopBar/Leaderboard");
    ASSERT_TRUE(RunUntil([] { return Shown("PopupCanvas/Leaderboard"); }, 10));
    Check("leaderboard");
    Tap("PopupCanvas/Leaderboard/Panel/Close");
    Tap("LoadoutCanvas/Challenges");
    ASSERT_TRUE(RunUntil([] { return Shown("PopupCanvas/ChallengePopup"); }, 10));
    Check("challenges");
    Tap("PopupCanvas/ChallengePopup/Panel/Close");

    Tap("LoadoutCanvas/RunButton");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->timeToStart() > 0; }, 30))
        << "no countdown";
    Check("countdown");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance()->isMoving(); }, 30)) << "the run never got moving";
    Frames(60);
    Check("run");

    Tap("RunCanvas/PauseButton");
    ASSERT_TRUE(Shown("RunCanvas/PauseMenu"));
    Check("pause");
    Tap("RunCanvas/PauseMenu/Panel/Quit");
    ASSERT_TRUE(Shown("RunCanvas/PauseMenu/QuitConfirm"));
    Check("quit_confirm");
    Tap("RunCanvas/PauseMenu/QuitConfirm/KeepPlaying");
    Tap("RunCanvas/PauseMenu/Panel/Resume");

    TrackManager::instance()->characterController->SetCurrentLife(0);
    ASSERT_TRUE(RunUntil([] { return Shown("RunCanvas/GameOverPopup"); }, 10)) << "no second-chance popup";
    Check("out_of_lives");
    Tap("RunCanvas/GameOverPopup/Panel/GiveUp");
    ASSERT_TRUE(RunUntil([] { return Shown("GameOverCanvas"); }, 20)) << "no game-over screen";
    Check("game_over");
    // A long name typed into the leaderboard row scrolls inside its field.
    Tap("GameOverCanvas/MiniLeaderboard/Entries/Player/Input");
    InputSystem::Get().PushText("Bartholomew W");
    Frame();
    Check("game_over_typing");
    InputSystem::Get().PushKeyDown(KeyCode::Return);
    Frame();
    InputSystem::Get().PushKeyUp(KeyCode::Return);
    Frame();
    Tap("GameOverCanvas/OpenLeaderboard");
    ASSERT_TRUE(RunUntil([] { return Shown("PopupCanvas/Leaderboard"); }, 10));
    Check("game_over_leaderboard");
}

INSTANTIATE_TEST_SUITE_P(PhonesTabletAndDesktop, ScreenLayoutTest,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{768, 1024}, Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) { return SizeName(i.param); });

}  // namespace
}  // namespace screen_layout
