// The sky behind a run is the theme's: the main camera clears to the sky
// gradient coloured from the theme's dome (so a night run is under a night
// sky, not the menu's day blue), and quitting the run gives the menus their
// own clearing back.
#include <gtest/gtest.h>

#include <cstdint>

#include "autopilot/scene_paths.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;

class RunSkyPlay : public PlayFixture {};

// "#rrggbb" as written in the themes' content.
Color Rgb(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, 1};
}

void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
}

TEST_F(RunSkyPlay, ANightRunIsUnderTheNightDomesColoursAndTheMenuGetsItsOwnBack) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.themes = {"Day", "NightTime"};
        p.usedTheme = 1;
    });
    LoadMainToLoadout();
    ASSERT_TRUE(WaitForRunButton());
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const CameraClearFlags menuClear = camera->clearFlags;
    const Color menuTop = RenderSettings::values().skyTopColor;
    ASSERT_NE(menuClear, CameraClearFlags::Skybox) << "the menus clear to their own colour";

    StartRunFromLoadout();
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
    // The night dome: "#06061a" straight up, "#3b1f4d" at the horizon, "#2a1838" below it.
    const RenderSettingsValues& sky = RenderSettings::values();
    ExpectColor(sky.skyTopColor, Rgb(0x06061a), "top");
    ExpectColor(sky.skyHorizonColor, Rgb(0x3b1f4d), "horizon");
    ExpectColor(sky.skyBottomColor, Rgb(0x2a1838), "bottom");

    ASSERT_TRUE(player->Tap(paths::run::k_PauseButton));
    ASSERT_TRUE(player->Tap(paths::pause::k_Quit));
    ASSERT_TRUE(player->Tap(paths::pause::k_ConfirmQuit));
    ASSERT_TRUE(WaitForRunButton());
    EXPECT_EQ(camera->clearFlags, menuClear);
    ExpectColor(RenderSettings::values().skyTopColor, menuTop, "the gradient is given back");
}

}  // namespace
