// Every main screen laid out at today's phone shapes and on the desktop: the
// small, common and large phones in portrait (360x640, 390x844, 430x932), a
// 16:9 and a 19.5:9 phone (540x960, 540x1170), a phone held sideways
// (844x390), tablets (768x1024, 820x1180) and a 16:9 landscape window
// (1280x720); the last two wide ones take the menus' wide layout. At each, the test plays to the screen through taps and checks
// that no two texts overlap (nor a text an icon, nor two buttons), that every
// usable widget and every text is inside the window, and that every usable
// widget is at least 44x44 pixels (support/layout_check.h). The window's
// pixels stand for CSS pixels (a browser at a device pixel ratio of 1). The pictures go to
// RUNNER_GUI_SHOTS/<W>x<H>/ when that is set. Skipped when no display exists
// (support/game_window_fixture.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "autopilot/scene_paths.h"
#include "character/character_input_controller.h"
#include "character/run_events.h"
#include "flow/game_state.h"
#include "menus/reward_effects.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/io/application.h"
#include "platform/net/http.h"
#include "platform/net/scripted_http.h"
#include "platform/ui/ui.h"
#include "progress/board_client.h"
#include "progress/player_data.h"
#include "support/game_window_fixture.h"
#include "support/layout_check.h"
#include "track/track_manager.h"

using namespace platform;
using game::GameState;
using game::TrackManager;
namespace paths = game::scene_paths;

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

    static bool RewardEffectsRunning() {
        for (auto& root : SceneManager::GetActiveScene().roots()) {
            std::vector<game::RewardEffects*> effects;
            root->GetComponentsInChildren(effects, true);
            for (game::RewardEffects* e : effects)
                if (e->running() > 0) return true;
        }
        return false;
    }

    // Saves the screen as `name`.png and checks its layout.
    void Check(const std::string& name) {
        Frames(3);
        // A reward's sign or flying icons pass over the screen for a moment; the layout is what stays.
        RunUntil([] { return !RewardEffectsRunning(); }, 3);
        SaveShot(name + ".png");
        const Size s = GetParam();
        for (const std::string& fault : testing_support::LayoutFaults(static_cast<float>(s.w), static_cast<float>(s.h)))
            ADD_FAILURE() << SizeName(s) << " " << name << ": " << fault;
    }
};

TEST_P(ScreenLayoutTest, StartScreenAndConsent) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("start"));
    // A first start asks for consent after a second.
    ASSERT_TRUE(RunUntil([] { return Shown(paths::consent::k_Panel); }, 10)) << "no consent screen";
    Check("consent");
    Tap(paths::consent::k_Privacy);
    ASSERT_TRUE(Shown(paths::consent::k_PrivacyPopup));
    Check("consent_privacy");
    Tap(paths::consent::k_PrivacyClose);
    ASSERT_FALSE(Shown(paths::consent::k_PrivacyPopup));
    Tap(paths::consent::k_Agree);
    ASSERT_TRUE(RunUntil([] { return !Shown(paths::consent::k_Panel); }, 5));
    Check("start");
}

TEST_P(ScreenLayoutTest, FirstLaunchMenuAndLesson) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();
    // A first launch asks for the licence before anything else.
    Check("licence");
    // Where the game cannot quit (the browser), the refusal's plain screen.
    Application::SetCanQuit(false);
    Tap(paths::licence::k_Refuse);
    ASSERT_TRUE(Shown(paths::licence::k_Refused));
    Check("licence_refused");
    Tap(paths::licence::k_ReadAgain);
    Tap(paths::licence::k_Accept);
    Check("loadout_first");
    Tap(paths::loadout::k_RunButton);
    ASSERT_TRUE(RunUntil(
        [] {
            return Shown(paths::tutorial::k_SideSlideLesson) || Shown(paths::tutorial::k_UpSlideLesson) ||
                   Shown(paths::tutorial::k_DownSlideLesson);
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
    ASSERT_TRUE(RunUntil([] { return !Shown(paths::tutorial::k_SideSlideLesson); }, 5))
        << "the swipe did not close the lesson";
    FindObject(paths::tutorial::k_Finish)->SetActive(true);
    Check("tutorial_finish");
    FindObject(paths::tutorial::k_Finish)->SetActive(false);
    SceneObject* notice = FindObject(paths::save_notice::k_Panel);
    ASSERT_NE(notice, nullptr);
    FindObject(paths::save_notice::k_Reason)->GetComponent<Text>()->text =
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
    Tap(paths::loadout::k_Settings);
    ASSERT_TRUE(Shown(paths::settings::k_Popup));
    Check("settings");
    Tap(paths::settings::k_Privacy);
    ASSERT_TRUE(Shown(paths::settings::k_PrivacyPopup));
    Check("privacy");
    Tap(paths::settings::k_PrivacyClose);
    Tap(paths::settings::k_DeleteData);
    ASSERT_TRUE(Shown(paths::data_deletion::k_Popup));
    Check("delete_data");
    Tap(paths::data_deletion::k_Deny);
    Tap(paths::settings::k_Close);
    auto entries = [](const char* path) {
        SceneObject* content = FindObject(path);
        return content && content->activeInHierarchy() ? content->transform().childCount() : 0;
    };
    Tap(paths::loadout::k_Store);
    ASSERT_TRUE(RunUntil([&] { return entries(paths::shop::k_PowerupsContent) == 4; }, 10))
        << "the shop's power-ups never showed";
    Check("shop");
    Tap(paths::shop::k_AccessoriesTab);
    ASSERT_TRUE(RunUntil([&] { return entries(paths::shop::k_AccessoriesContent) == 20; }, 10))
        << "the accessories never showed";
    Check("shop_accessories");
    Tap(paths::shop::k_CharactersTab);
    ASSERT_TRUE(RunUntil([&] { return entries(paths::shop::k_CharactersContent) >= 2; }, 10))
        << "the characters never showed";
    Check("shop_characters");
    Tap(paths::shop::k_ThemesTab);
    ASSERT_TRUE(RunUntil([&] { return entries(paths::shop::k_ThemesContent) >= 2; }, 10))
        << "the themes never showed";
    Check("shop_themes");
    Tap(paths::shop::k_UpgradesTab);
    ASSERT_TRUE(RunUntil([&] { return entries(paths::shop::k_UpgradesContent) == 3; }, 10))
        << "the upgrades never showed";
    Check("shop_upgrades");
    Tap(paths::shop::k_Close);
    ASSERT_TRUE(RunUntil([] { return !FindObject(paths::shop::k_Canvas); }, 10)) << "the shop stayed";

    Tap(paths::loadout::k_Missions);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::missions::k_Popup); }, 10));
    Check("missions");
    Tap(paths::missions::k_Close);
    Tap(paths::loadout::k_Leaderboard);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::leaderboard::k_Popup); }, 10));
    Check("leaderboard");
    Tap(paths::leaderboard::k_Close);
    Tap(paths::loadout::k_Challenges);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::challenges::k_Popup); }, 10));
    Check("challenges");
    Tap(paths::challenges::k_Close);
    // With an online board: the rank beside the best, the Board button, the week's
    // top at its widest (long names, large scores) and the offline line.
    {
        platform::ScriptedHttp& server = *platform::Http::Scripted();
        const std::string week = "http://board.test/v1/board/*";
        server.Answer("GET", week, 200, R"({"year": 2026, "week": 10, "you": {"rank": 100}, "entries": [
            {"rank": 1, "name": "WWWWWWWWWWWWWWWW", "score": 99999999, "distance": 9999},
            {"rank": 2, "name": "MMMMMMMMMMMMMMMM", "score": 99999998, "distance": 9999},
            {"rank": 3, "name": "WWWWWWWWWWWWWWWW", "score": 99999997, "distance": 9999},
            {"rank": 4, "name": "MMMMMMMMMMMMMMMM", "score": 99999996, "distance": 9999},
            {"rank": 5, "name": "WWWWWWWWWWWWWWWW", "score": 99999995, "distance": 9999}]})");
        ASSERT_TRUE(game::BoardClient::Get().SetServer("http://board.test"));
        game::RunEvents::Get().weeklyRunRecorded.Raise(R"({"year": 2026, "week": 10})");  // no answer: offline
        Tap(paths::loadout::k_Challenges);
        ASSERT_TRUE(RunUntil([] { return Shown(paths::challenges::k_Board); }, 10));
        Check("challenges_board");
        Tap(paths::challenges::k_Board);
        ASSERT_TRUE(RunUntil([] { return Shown(paths::weekly_board::k_Popup); }, 10));
        Check("weekly_board");
        Tap(paths::weekly_board::k_Close);
        Tap(paths::challenges::k_Close);
        ASSERT_TRUE(game::BoardClient::Get().SetServer(""));
    }
    // The daily reward before and after the day is claimed.
    ASSERT_TRUE(Shown(paths::daily_reward::k_Open)) << "a returning player sees the daily reward";
    Tap(paths::daily_reward::k_Open);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::daily_reward::k_Popup); }, 10));
    Check("daily_reward");
    Tap(paths::daily_reward::k_Claim);
    Frames(20);
    Check("daily_reward_claimed");
    Tap(paths::daily_reward::k_Close);

    Tap(paths::loadout::k_RunButton);
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->timeToStart() > 0; }, 30))
        << "no countdown";
    Check("countdown");
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance()->isMoving(); }, 30)) << "the run never got moving";
    Frames(60);
    Check("run");

    Tap(paths::run::k_PauseButton);
    ASSERT_TRUE(Shown(paths::pause::k_Menu));
    Check("pause");
    Tap(paths::pause::k_Quit);
    ASSERT_TRUE(Shown(paths::pause::k_QuitConfirm));
    Check("quit_confirm");
    Tap(paths::pause::k_KeepPlaying);
    Tap(paths::pause::k_Resume);

    TrackManager::instance()->characterController->SetCurrentLife(0);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::second_chance::k_Popup); }, 10)) << "no second-chance popup";
    Check("out_of_lives");
    Tap(paths::second_chance::k_GiveUp);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::game_over::k_Canvas); }, 20)) << "no game-over screen";
    Frames(30);  // the score has counted up
    Check("game_over");
    // A long name typed into the leaderboard row scrolls inside its field.
    Tap(paths::game_over::k_NameInput);
    InputSystem::Get().PushText("Bartholomew W");
    Frame();
    Check("game_over_typing");
    InputSystem::Get().PushKeyDown(KeyCode::Return);
    Frame();
    InputSystem::Get().PushKeyUp(KeyCode::Return);
    Frame();
    Tap(paths::game_over::k_OpenLeaderboard);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::leaderboard::k_Popup); }, 10));
    Check("game_over_leaderboard");
}

INSTANTIATE_TEST_SUITE_P(PhonesTabletAndDesktop, ScreenLayoutTest,
                         ::testing::Values(Size{360, 640}, Size{390, 844}, Size{430, 932}, Size{540, 960},
                                           Size{540, 1170}, Size{844, 390}, Size{768, 1024}, Size{820, 1180},
                                           Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) { return SizeName(i.param); });

}  // namespace
}  // namespace screen_layout
