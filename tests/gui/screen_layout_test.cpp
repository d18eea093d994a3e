// Every main screen laid out at today's phone shapes and on the desktop: a
// 16:9 phone (540x960), a 19.5:9 phone (540x1170), a 4:3 tablet (768x1024)
// and a 16:9 landscape window (1280x720). At each, the test plays to the
// screen through taps and checks that no two texts overlap (nor a text an
// icon, nor two buttons) and that every usable widget and every text is
// inside the window (support/layout_check.h). The pictures go to
// RUNNER_GUI_SHOTS/<W>x<H>/ when that is set. Skipped when no display exists.
//
// As in game_screens_test.cpp, focus and minimise events from the shared
// virtual display are dropped: another test's window must not pause our run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "character/character_input_controller.h"
#include "flow/game_state.h"
#include "progress/player_data.h"
#include "track/track_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "support/layout_check.h"
#include "support/temp_dir.h"
#include "support/test_window.h"

using namespace platform;
using game::GameState;
using game::TrackManager;

namespace screen_layout {
namespace {

constexpr float k_Dt = 1.0f / 30;

int DropFocusChanges(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return 0;
        default:
            return 1;
    }
}

struct Size {
    int w, h;
};

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class ScreenLayoutTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        EngineConfig config;
        config.dataDir = data.path();
        config.headless = false;
        config.seed = 7;
        engine = std::make_unique<Engine>(config);
        window = WindowBackend::Create();
        const Size s = GetParam();
        if (!window || !window->Open(testing_support::TestWindowConfig(s.w, s.h)))
            GTEST_SKIP() << "no display to open a window on";
        SDL_SetEventFilter(&DropFocusChanges, nullptr);
        const char* keep = std::getenv("RUNNER_GUI_SHOTS");
        shots = std::filesystem::path(keep && *keep ? keep : data.path()) / SizeName(s);
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        window.reset();
        engine.reset();
    }
    void Frame() {
        window->PumpEvents();
        engine->Tick(k_Dt);
        window->Present();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += k_Dt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static bool Shown(std::string_view path) {
        SceneObject* o = FindObject(path);
        return o && o->activeInHierarchy();
    }
    static bool Usable(std::string_view path) {
        SceneObject* o = FindObject(path);
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable();
    }
    // A finger tap at the middle of the button at `path`; fails when a player could not reach it there.
    void Tap(std::string_view path) {
        SceneObject* o = FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        auto* rt = o->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        const Vec2 c = rt->screenRect().center();
        RectTransform* top = UiSystem::Get().Raycast(c);
        bool reached = false;
        for (Transform* t = top ? &top->transform() : nullptr; t && !reached; t = t->parent())
            reached = &t->sceneObject() == o;
        ASSERT_TRUE(reached) << path << " is covered by "
                             << (top ? testing_support::PathOf(top->sceneObject()) : std::string("nothing"));
        InputSystem::Get().PushFingerDown(0, c);
        Frame();
        InputSystem::Get().PushFingerUp(0, c);
        Frame();
    }
    // Saves the screen as `name`.png and checks its layout.
    void Check(const std::string& name) {
        for (int i = 0; i < 3; ++i) Frame();
        engine->Tick(k_Dt);
        EXPECT_TRUE(window->SaveScreenshot((shots / (name + ".png")).string()));
        window->Present();
        const Size s = GetParam();
        for (const std::string& fault : testing_support::LayoutFaults(static_cast<float>(s.w), static_cast<float>(s.h)))
            ADD_FAILURE() << SizeName(s) << " " << name << ": " << fault;
    }
    void WaitForLoadout() {
        ASSERT_TRUE(RunUntil([] { return Usable("LoadoutCanvas/RunButton"); }, 60)) << "the run button stayed unusable";
        ASSERT_TRUE(RunUntil(
            [] {
                SceneObject* place = FindObject("LoadoutPreview/CharPosition");
                return place && place->transform().childCount() > 0;
            },
            120))
            << "the character preview never arrived";
        for (int i = 0; i < 10; ++i) Frame();
    }

    testing_support::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowBackend> window;
    std::filesystem::path shots;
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
    // A player who finished the tutorial at an earlier start of the game (an engine of its own).
    {
        EngineConfig earlierStart;
        earlierStart.dataDir = data.path();
        earlierStart.seed = 7;
        Engine earlier(earlierStart);
        game::PlayerData::Create();
        game::PlayerData* p = game::PlayerData::instance();
        p->tutorialDone = true;
        p->licenceAccepted = true;
        p->coins = 1200;
        p->premium = 3;
        ASSERT_TRUE(p->Save());
    }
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
    for (int i = 0; i < 60; ++i) Frame();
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
