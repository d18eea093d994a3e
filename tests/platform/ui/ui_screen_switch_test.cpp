// ScreenSwitch: one panel of several shown at a time; showing the switch's
// object again brings the first panel back; a bad index is an error that
// changes nothing.
#include <gtest/gtest.h>

#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui.h"
#include "support/ui_builders.h"

using namespace platform;

TEST(UiScreenSwitch, ShowsOnePanelAndReopensOnTheFirst) {
    Engine engine;
    Canvas* canvas = testing_ui::MakeCanvas();
    SceneObject* menu = CreateObject("PauseMenu", &canvas->transform());
    SceneObject* panel = CreateObject("Panel", &menu->transform());
    SceneObject* confirm = CreateObject("QuitConfirm", &menu->transform());
    // Set up hidden, as a scene file does, then shown.
    menu->SetActive(false);
    auto* sw = menu->AddComponent<ScreenSwitch>();
    sw->screens = {Ref<SceneObject>(panel), Ref<SceneObject>(confirm)};
    menu->SetActive(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(confirm->activeSelf());

    sw->ShowOnly(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(confirm->activeSelf());

    menu->SetActive(false);
    menu->SetActive(true);
    EXPECT_TRUE(panel->activeSelf()) << "a menu never reopens on its question";
    EXPECT_FALSE(confirm->activeSelf());

    LogCapture capture;
    sw->ShowOnly(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(sw->current(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ScreenSwitch has no screen 2"));
}
