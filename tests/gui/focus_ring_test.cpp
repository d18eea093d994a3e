// The focus ring in the window, at the two phone shapes: the window's arrow
// keys move the focus in the menus instead of swiping (a swipe would be a
// touch, which hides the ring), and the ring is drawn in its bright colour
// around the focused button on the loadout, the popups, the shop's list, the
// second chance and game over, over light and dark buttons alike. The
// pictures go to RUNNER_GUI_SHOTS/<W>x<H>/focus_*.png when that is set.
// Skipped when no display exists.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <stb/stb_image.h>

#include "character/character_input_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/layout_check.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "track/track_manager.h"

using namespace platform;
using game::TrackManager;

namespace focus_ring {
namespace {

constexpr float k_Dt = 1.0f / 30;

// Focus and minimise events of the shared virtual display must not pause our run.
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

class FocusRingTest : public ::testing::TestWithParam<Size> {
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
    // A key pressed and let go on the window's keyboard.
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        Frame();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        Frame();
    }
    void Tap(std::string_view path) {
        SceneObject* o = FindObject(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        const Vec2 c = o->GetComponent<RectTransform>()->screenRect().center();
        InputSystem::Get().PushFingerDown(0, c);
        Frame();
        InputSystem::Get().PushFingerUp(0, c);
        Frame();
    }
    static std::string Focus() {
        Selectable* s = UiSystem::Get().navigationFocus();
        return s ? testing_support::PathOf(s->sceneObject()) : std::string("none");
    }
    // Saves the screen as focus_`name`.png; checks the ring is drawn in its colour
    // on the four sides of the focused widget, and the screen's layout.
    void CheckRing(const std::string& name) {
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_TRUE(UiSystem::Get().focusRingShown()) << name;
        const Rect ring = UiSystem::Get().focusRingRect();
        engine->Tick(k_Dt);
        const std::string path = (shots / ("focus_" + name + ".png")).string();
        ASSERT_TRUE(window->SaveScreenshot(path));
        window->Present();
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        // The middle of the bright band on each side (the band is inside the ring's rectangle).
        const Vec2 k = UiSystem::Get().navigationFocus()->rectTransform()->screenScale();
        const float inX = FocusNavigator::k_RingWidth * 0.5f * k.x, inY = FocusNavigator::k_RingWidth * 0.5f * k.y;
        const Vec2 sides[] = {{ring.xMin() + inX, ring.center().y},
                              {ring.xMax() - inX, ring.center().y},
                              {ring.center().x, ring.yMin() + inY},
                              {ring.center().x, ring.yMax() - inY}};
        for (const Vec2& p : sides) {
            const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);  // PNG rows run from the top
            ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << name << " ring side off the screen";
            const unsigned char* c = px + (static_cast<std::size_t>(y) * w + x) * 4;
            EXPECT_TRUE(c[0] > 200 && c[1] > 170 && c[2] < 120)
                << name << ": at " << x << "," << y << " the ring should be bright yellow, not " << int(c[0]) << ","
                << int(c[1]) << "," << int(c[2]) << " (focus " << Focus() << ")";
        }
        stbi_image_free(px);
        const Size s = GetParam();
        for (const std::string& fault : testing_support::LayoutFaults(static_cast<float>(s.w), static_cast<float>(s.h)))
            ADD_FAILURE() << SizeName(s) << " " << name << ": " << fault;
    }

    testing_support::TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<WindowBackend> window;
    std::filesystem::path shots;
};

TEST_P(FocusRingTest, TheWindowsArrowsMoveAVisibleRingThroughTheMenus) {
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
    ASSERT_TRUE(RunUntil(
        [] {
            SceneObject* place = FindObject("LoadoutPreview/CharPosition");
            auto* run = FindObject("LoadoutCanvas/RunButton")->GetComponent<Button>();
            return run->IsInteractable() && place && place->transform().childCount() > 0;
        },
        120));
    for (int i = 0; i < 10; ++i) Frame();

    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), "/LoadoutCanvas/RunButton");
    Key(SDLK_UP);  // no swipe: the ring stays (a swipe's touch would hide it)
    EXPECT_NE(Focus(), "/LoadoutCanvas/RunButton") << "the arrow moved the focus";
    CheckRing("loadout");

    Tap("LoadoutCanvas/TopBar/Settings");
    ASSERT_TRUE(Shown("PopupCanvas/SettingPopup"));
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "the tap hid it";
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), "/PopupCanvas/SettingPopup/Panel/MasterSlider");
    CheckRing("settings");
    Tap("PopupCanvas/SettingPopup/Panel/Close");

    for (const char* popup : {"MissionPopup", "ChallengePopup"}) {
        Tap(std::string("LoadoutCanvas/") + (popup == std::string("MissionPopup") ? "TopBar/Missions" : "Challenges"));
        ASSERT_TRUE(RunUntil([&] { return Shown(std::string("PopupCanvas/") + popup); }, 10)) << popup;
        for (int i = 0; i < 5; ++i) Frame();
        Key(SDLK_DOWN);
        EXPECT_EQ(Focus().rfind(std::string("/PopupCanvas/") + popup + "/", 0), 0u) << Focus();
        CheckRing(popup);
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(Shown(std::string("PopupCanvas/") + popup)) << "Escape closes it";
    }

    Tap("LoadoutCanvas/TopBar/Store");
    ASSERT_TRUE(RunUntil(
        [] {
            SceneObject* c = FindObject("ShopCanvas/Lists/Powerups/Viewport/Content");
            return c && c->activeInHierarchy() && c->transform().childCount() == 4;
        },
        10));
    for (int i = 0; i < 5; ++i) Frame();
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), "/ShopCanvas/Tabs/PowerupsTab");
    for (int i = 0; i < 4; ++i) Key(SDLK_DOWN);
    EXPECT_NE(Focus().find("/Buy"), std::string::npos) << Focus();
    CheckRing("shop");  // on a light entry
    Tap("ShopCanvas/TopBar/Close");
    ASSERT_TRUE(RunUntil([] { return !FindObject("ShopCanvas"); }, 10));

    for (int i = 0; i < 6 && Focus() != "/LoadoutCanvas/RunButton"; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(Focus(), "/LoadoutCanvas/RunButton");
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30));
    EXPECT_FALSE(UiSystem::Get().navigationActive());
    TrackManager::instance()->characterController->SetCurrentLife(0);
    ASSERT_TRUE(RunUntil([] { return Shown("RunCanvas/GameOverPopup"); }, 10));
    Key(SDLK_DOWN);
    CheckRing("out_of_lives");
    Tap("RunCanvas/GameOverPopup/Panel/GiveUp");
    ASSERT_TRUE(RunUntil([] { return Shown("GameOverCanvas"); }, 20));
    for (int i = 0; i < 5; ++i) Frame();
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), "/GameOverCanvas/RunAgain");
    CheckRing("game_over");
}

INSTANTIATE_TEST_SUITE_P(Phones, FocusRingTest, ::testing::Values(Size{540, 960}, Size{540, 1170}),
                         [](const ::testing::TestParamInfo<Size>& i) { return SizeName(i.param); });

}  // namespace
}  // namespace focus_ring
