// The focus ring in the window, at the two phone shapes: the window's arrow
// keys move the focus in the menus instead of swiping (a swipe would be a
// touch, which hides the ring), and the ring is drawn in its bright colour
// around the focused button on the loadout, the popups, the shop's list, the
// second chance and game over, over light and dark buttons alike. The
// pictures go to RUNNER_GUI_SHOTS/<W>x<H>/focus_*.png when that is set.
// Skipped when no display exists.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>

#include <stb/stb_image.h>

#include "autopilot/scene_paths.h"
#include "character/character_input_controller.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "support/game_window_fixture.h"
#include "support/layout_check.h"
#include "track/track_manager.h"

using namespace platform;
using game::TrackManager;
namespace paths = game::scene_paths;

namespace focus_ring {
namespace {

struct Size {
    int w, h;
};

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class FocusRingTest : public testing_support::GameWindowFixture, public ::testing::WithParamInterface<Size> {
protected:
    std::pair<int, int> WindowSize() const override { return {GetParam().w, GetParam().h}; }
    std::string ShotsFolder() const override { return SizeName(GetParam()); }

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
    static std::string Focus() {
        Selectable* s = UiSystem::Get().navigationFocus();
        return s ? testing_support::PathOf(s->sceneObject()).substr(1) : std::string("none");
    }
    // Saves the screen as focus_`name`.png; checks the ring is drawn in its colour
    // on the four sides of the focused widget, and the screen's layout.
    void CheckRing(const std::string& name) {
        Frames(3);
        ASSERT_TRUE(UiSystem::Get().focusRingShown()) << name;
        const Rect ring = UiSystem::Get().focusRingRect();
        const std::string path = SaveShot("focus_" + name + ".png");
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

};

TEST_P(FocusRingTest, TheWindowsArrowsMoveAVisibleRingThroughTheMenus) {
    WriteReturningPlayer([](game::PlayerData::Fields& p) {
        p.coins = 1200;
        p.premium = 3;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    WaitForLoadout();

    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), paths::loadout::k_RunButton);
    Key(SDLK_UP);  // no swipe: the ring stays (a swipe's touch would hide it)
    EXPECT_NE(Focus(), paths::loadout::k_RunButton) << "the arrow moved the focus";
    CheckRing("loadout");

    Tap(paths::loadout::k_Settings);
    ASSERT_TRUE(Shown(paths::settings::k_Popup));
    EXPECT_FALSE(UiSystem::Get().focusRingShown()) << "the tap hid it";
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), paths::settings::k_MasterSlider);
    CheckRing("settings");
    Tap(paths::settings::k_Close);

    struct Popup {
        const char* name;  // of its screenshot
        const char* opener;
        const char* root;
    };
    for (const Popup& popup : {Popup{"MissionPopup", paths::loadout::k_Missions, paths::missions::k_Popup},
                               Popup{"ChallengePopup", paths::loadout::k_Challenges, paths::challenges::k_Popup}}) {
        Tap(popup.opener);
        ASSERT_TRUE(RunUntil([&] { return Shown(popup.root); }, 10)) << popup.name;
        Frames(5);
        Key(SDLK_DOWN);
        EXPECT_EQ(Focus().rfind(std::string(popup.root) + "/", 0), 0u) << Focus();
        CheckRing(popup.name);
        Key(SDLK_ESCAPE);
        EXPECT_FALSE(Shown(popup.root)) << "Escape closes it";
    }

    Tap(paths::loadout::k_Store);
    ASSERT_TRUE(RunUntil(
        [] {
            SceneObject* c = FindObject(paths::shop::k_PowerupsContent);
            return c && c->activeInHierarchy() && c->transform().childCount() == 4;
        },
        10));
    Frames(5);
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), paths::shop::k_PowerupsTab);
    for (int i = 0; i < 4; ++i) Key(SDLK_DOWN);
    EXPECT_NE(Focus().find("/Buy"), std::string::npos) << Focus();
    CheckRing("shop");  // on a light entry
    Tap(paths::shop::k_Close);
    ASSERT_TRUE(RunUntil([] { return !FindObject(paths::shop::k_Canvas); }, 10));

    for (int i = 0; i < 6 && Focus() != paths::loadout::k_RunButton; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(Focus(), paths::loadout::k_RunButton);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([] { return TrackManager::instance() && TrackManager::instance()->isMoving(); }, 30));
    EXPECT_FALSE(UiSystem::Get().navigationActive());
    TrackManager::instance()->characterController->SetCurrentLife(0);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::second_chance::k_Popup); }, 10));
    Key(SDLK_DOWN);
    CheckRing("out_of_lives");
    Tap(paths::second_chance::k_GiveUp);
    ASSERT_TRUE(RunUntil([] { return Shown(paths::game_over::k_Canvas); }, 20));
    Frames(5);
    Key(SDLK_DOWN);
    EXPECT_EQ(Focus(), paths::game_over::k_RunAgain);
    CheckRing("game_over");
}

INSTANTIATE_TEST_SUITE_P(Phones, FocusRingTest, ::testing::Values(Size{540, 960}, Size{540, 1170}),
                         [](const ::testing::TestParamInfo<Size>& i) { return SizeName(i.param); });

}  // namespace
}  // namespace focus_ring
