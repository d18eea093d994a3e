// Pins down game pads in the window: a pad plugged in while the game runs is
// opened at once and named in the log, its buttons and left stick reach the
// input service through GamepadInput, several pads play together, and
// pulling one out lets go of the key it held; on the game's own menus the
// D-pad shows and moves the focus ring and A presses the focused button.
// The pads are SDL's virtual ones, which come and go like real ones.
// Skipped when no display exists.
#include <gtest/gtest.h>

#include <SDL.h>

#include "autopilot/scene_paths.h"
#include "platform/core/log_capture.h"
#include "platform/input/gamepad_input.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui.h"
#include "support/game_window_fixture.h"
#include "support/test_window.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

// A virtual pad laid out like SDL's game controllers: the buttons and axes in SDL's order.
class VirtualPad {
public:
    VirtualPad() {
        m_Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (m_Index >= 0) m_Joystick = SDL_JoystickOpen(m_Index);
    }
    ~VirtualPad() { Unplug(); }
    bool ok() const { return m_Joystick != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(m_Joystick, b, down); }
    void Axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(m_Joystick, a, value); }
    void Unplug() {
        if (!m_Joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_Joystick);
        SDL_JoystickClose(m_Joystick);
        m_Joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int m_Index = -1;
    SDL_Joystick* m_Joystick = nullptr;
};

TEST(WindowPad, APadPluggedInPlaysAtOnceAndPullingItOutLetsGoOfItsKeys) {
    Engine engine;
    SdlWindow window;
    // The GUI tests share one virtual display, so another test's window may have
    // the keyboard focus; SDL drops pad events of a window without it unless told not to.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!window.Open(testing_support::TestWindowConfig(270, 480))) GTEST_SKIP() << "no display to open a window on";
    auto frame = [&] {
        window.PumpEvents();
        engine.Tick(1.0f / 60);
    };
    frame();
    LogCapture log;
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->ok() && second->ok()) << SDL_GetError();
    frame();
    EXPECT_EQ(GamepadInput::Get().padCount(), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "connected."), 2) << "each pad that comes is named in the log";

    // Start (Escape, the pause button's key) held on the first pad.
    first->Button(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    // The second pad's stick pushed right: a swipe right with the key-swipe finger.
    second->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_GT(Input::GetTouch(0).deltaPosition.x, 0);

    // Out with the first pad, Start still held: Escape goes up; the other pad stays.
    first->Unplug();
    frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << "no key stays stuck";
    EXPECT_EQ(GamepadInput::Get().padCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "disconnected."), 1);
    second.reset();
    frame();
    EXPECT_EQ(GamepadInput::Get().padCount(), 0);
    window.Close();
}

class WindowPadMenus : public testing_support::GameWindowFixture {};

TEST_F(WindowPadMenus, OnTheLicenceTheDPadShowsAndMovesTheFocusRingAndAAccepts) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // as above
    ASSERT_TRUE(SceneManager::LoadSceneNow("main"));
    ASSERT_TRUE(RunUntil([] { return Usable(paths::licence::k_Accept); }, 20));
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    Frames(2);  // the window opens the pad
    ASSERT_EQ(GamepadInput::Get().padCount(), 1);
    auto push = [&](SDL_GameControllerButton b) {
        pad.Button(b, true);
        Frames(2);
        pad.Button(b, false);
        Frames(2);
    };
    auto focused = [] {
        Selectable* f = UiSystem::Get().navigationFocus();
        return f ? f->sceneObject().name() : std::string("nothing");
    };
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(UiSystem::Get().focusRingShown()) << "the first push shows the ring";
    // Accept stands left of Refuse.
    push(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "Refuse");
    push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focused(), "Accept");
    SaveShot("pad_licence.png");
    push(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(Shown(paths::licence::k_Popup)) << "A pressed Accept";
    EXPECT_TRUE(Profile()->licenceAccepted());
}

}  // namespace
