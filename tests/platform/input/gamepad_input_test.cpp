// Game pads played as touches and keys: in a run the D-pad, the left stick
// and A/B swipe once per push and Start pushes Escape; in a menu the same
// controls push the arrow keys, Return and Escape, a held direction repeats
// after 0.4 s and then every 0.15 s; the stick presses past 0.5 on its
// dominant axis and lets go under 0.3; a pad pulled out lets go of what it
// held, and a key several pads hold goes up with the last of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/headless/scripted_input.h"
#include "platform/input/gamepad_input.h"
#include "platform/input/input.h"
#include "platform/input/input_observer.h"
#include "platform/input/input_system.h"
#include "platform/input/key_swipe.h"
#include "platform/runtime/engine.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {
using testing_support::k_FrameStep;

const char* KeyName(int key) {
    switch (static_cast<KeyCode>(key)) {
        case KeyCode::LeftArrow: return "Left";
        case KeyCode::RightArrow: return "Right";
        case KeyCode::UpArrow: return "Up";
        case KeyCode::DownArrow: return "Down";
        case KeyCode::Return: return "Return";
        case KeyCode::Escape: return "Escape";
        default: return "?";
    }
}

// What the pads pushed into the input service, in words: "+Return" a key
// down, "-Return" a key up, "swipe left" a whole swipe of the made-up finger.
class Pushed final : public InputObserver {
public:
    void OnInputEvent(const InputEvent& e) override {
        switch (e.kind) {
            case InputEventKind::KeyDown: Say(std::string("+") + KeyName(e.id)); break;
            case InputEventKind::KeyUp: Say(std::string("-") + KeyName(e.id)); break;
            case InputEventKind::Down: m_From = e.position; break;
            case InputEventKind::Up: {
                const Vec2 d = e.position - m_From;
                const bool across = std::abs(d.x) > std::abs(d.y);
                Say(e.id != KeySwipe::k_Finger ? "finger?"
                    : across ? (d.x < 0 ? "swipe left" : "swipe right")
                             : (d.y > 0 ? "swipe up" : "swipe down"));
                break;
            }
            default: break;
        }
    }
    std::string words;

private:
    void Say(const std::string& w) { words += (words.empty() ? "" : " ") + w; }
    Vec2 m_From;
};

class GamepadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Get().SetObserver(&pushed);
        pads.SetMenuQuery([this] { return menu; });
    }
    void TearDown() override { InputSystem::Get().SetObserver(nullptr); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(k_FrameStep);
    }

    Engine engine;
    GamepadInput& pads = GamepadInput::Get();
    Pushed pushed;
    bool menu = false;
};

// One thing a player does with the pads.
struct Act {
    enum Kind { Press, Release, Stick, Unplug, Menu, Run } kind;
    PadButton button = PadButton::Count;
    float x = 0, y = 0;  // the stick (pad axes, y down)
    int pad = 0;
};
Act Press(PadButton b, int pad = 0) { return {Act::Press, b, 0, 0, pad}; }
Act Release(PadButton b, int pad = 0) { return {Act::Release, b, 0, 0, pad}; }
Act Stick(float x, float y, int pad = 0) { return {Act::Stick, PadButton::Count, x, y, pad}; }
Act Unplug(int pad = 0) { return {Act::Unplug, PadButton::Count, 0, 0, pad}; }
const Act k_MenuOpens{Act::Menu};
const Act k_RunStarts{Act::Run};

struct Case {
    const char* what;
    bool menu;
    std::vector<Act> acts;
    const char* pushed;
};

TEST_F(GamepadInputTest, WhatEachControlPushesInARunAndInAMenu) {
    using B = PadButton;
    const std::vector<Case> cases = {
        {"run: D-pad left", false, {Press(B::DpadLeft), Release(B::DpadLeft)}, "swipe left"},
        {"run: D-pad right", false, {Press(B::DpadRight), Release(B::DpadRight)}, "swipe right"},
        {"run: D-pad up jumps", false, {Press(B::DpadUp), Release(B::DpadUp)}, "swipe up"},
        {"run: D-pad down slides", false, {Press(B::DpadDown), Release(B::DpadDown)}, "swipe down"},
        {"run: A jumps", false, {Press(B::A), Release(B::A)}, "swipe up"},
        {"run: B slides", false, {Press(B::B), Release(B::B)}, "swipe down"},
        {"run: Start pauses", false, {Press(B::Start), Release(B::Start)}, "+Escape -Escape"},
        {"run: X and Y play no part", false, {Press(B::X), Release(B::X), Press(B::Y), Release(B::Y)}, ""},
        {"run: a press without a release swipes once", false, {Press(B::A), Press(B::A)}, "swipe up"},
        {"menu: D-pad moves the focus", true,
         {Press(B::DpadLeft), Release(B::DpadLeft), Press(B::DpadRight), Release(B::DpadRight),
          Press(B::DpadUp), Release(B::DpadUp), Press(B::DpadDown), Release(B::DpadDown)},
         "+Left -Left +Right -Right +Up -Up +Down -Down"},
        {"menu: A presses the focused button", true, {Press(B::A), Release(B::A)}, "+Return -Return"},
        {"menu: B goes back", true, {Press(B::B), Release(B::B)}, "+Escape -Escape"},
        {"menu: Start closes", true, {Press(B::Start), Release(B::Start)}, "+Escape -Escape"},
        {"A pressed in a menu that starts a run lets go of Return", true,
         {Press(B::A), k_RunStarts, Release(B::A)}, "+Return -Return"},
        {"Start pressed in a run that pauses lets go of Escape", false,
         {Press(B::Start), k_MenuOpens, Release(B::Start)}, "+Escape -Escape"},
        {"two pads hold one key: up with the last", true,
         {Press(B::DpadLeft, 0), Press(B::DpadLeft, 1), Release(B::DpadLeft, 0), Release(B::DpadLeft, 1)},
         "+Left -Left"},
        {"stick: inside the dead zone", false, {Stick(0.45f, 0), Stick(0, -0.45f)}, ""},
        {"stick: one swipe however long it is held", false,
         {Stick(0.6f, 0), Stick(1, 0), Stick(0.9f, 0.2f), Stick(0.35f, 0), Stick(0.6f, 0)}, "swipe right"},
        {"stick: let go under 0.3, pushed again", false,
         {Stick(0.6f, 0), Stick(0.25f, 0), Stick(0.6f, 0)}, "swipe right swipe right"},
        {"stick: up is negative on pads", false, {Stick(0, -0.8f), Stick(0, 0), Stick(0, 0.8f)},
         "swipe up swipe down"},
        {"stick: the dominant axis wins", false,
         {Stick(0.55f, -0.7f), Stick(0, 0), Stick(-0.7f, 0.6f)}, "swipe up swipe left"},
        {"stick: rolled from right to up", false, {Stick(0.9f, 0), Stick(0.2f, -0.9f)},
         "swipe right swipe up"},
        {"stick: the held axis counts, not the other one", false,
         {Stick(0.9f, 0), Stick(0.5f, -0.8f)}, "swipe right"},
        {"stick in a menu holds an arrow", true, {Stick(0, 0.8f), Stick(0, 0.1f)}, "+Down -Down"},
        {"unplugged: lets go of what the pad held", true,
         {Press(B::A), Stick(-1, 0), Press(B::DpadLeft, 1), Unplug(0), Unplug(1)},
         "+Return +Left -Return -Left"},
        {"unplugged: the pad's stick starts again from rest", false,
         {Stick(1, 0), Unplug(), Stick(1, 0)}, "swipe right swipe right"},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushed.words.clear();
        menu = c.menu;
        for (const Act& a : c.acts) {
            switch (a.kind) {
                case Act::Press: pads.PressButton(a.pad, a.button); break;
                case Act::Release: pads.ReleaseButton(a.pad, a.button); break;
                case Act::Stick:
                    pads.MoveAxis(a.pad, PadAxis::LeftX, a.x);
                    pads.MoveAxis(a.pad, PadAxis::LeftY, a.y);
                    break;
                case Act::Unplug: pads.Disconnect(a.pad); break;
                case Act::Menu: menu = true; break;
                case Act::Run: menu = false; break;
            }
            Tick();
        }
        EXPECT_EQ(pushed.words, c.pushed);
        // Each case starts from pads at rest.
        for (int pad : {0, 1}) pads.Disconnect(pad);
        Tick(8);
    }
}

TEST_F(GamepadInputTest, AHeldMenuDirectionRepeatsAfterADelayAndARunSwipesOnce) {
    struct Timing {
        float step;
        std::vector<int> keyDowns;  // frames, counted from 1, on which the arrow went down
    };
    // 0.4 s, then every 0.15 s, at 60 and 30 frames a second; a repeat is
    // seen the frame after it is due (the key goes up, then down again).
    for (const Timing& t : {Timing{1.0f / 60, {1, 25, 34, 43}}, Timing{1.0f / 30, {1, 13, 18, 22}}}) {
        SCOPED_TRACE(t.step);
        menu = true;
        pads.PressButton(0, PadButton::DpadDown);
        std::vector<int> downs;
        for (int frame = 1; frame <= 45; ++frame) {
            engine.Tick(t.step);
            if (Input::GetKeyDown(KeyCode::DownArrow)) downs.push_back(frame);
        }
        downs.resize(std::min(downs.size(), t.keyDowns.size()));
        EXPECT_EQ(downs, t.keyDowns);
        pads.ReleaseButton(0, PadButton::DpadDown);
        engine.Tick(t.step);
        EXPECT_FALSE(Input::GetKey(KeyCode::DownArrow));
    }

    // Held in a run: one swipe, nothing more.
    menu = false;
    pushed.words.clear();
    pads.PressButton(0, PadButton::DpadDown);
    Tick(60);
    EXPECT_EQ(pushed.words, "swipe down");

    // A menu that goes away stops the repeat; the key still goes up on release.
    menu = true;
    pushed.words.clear();
    pads.PressButton(0, PadButton::DpadLeft);
    Tick(10);
    menu = false;
    Tick(60);
    pads.ReleaseButton(0, PadButton::DpadLeft);
    EXPECT_EQ(pushed.words, "+Left -Left");
}

TEST_F(GamepadInputTest, PadsComingAndGoingAreLoggedAndScriptedPadsPlayThroughTheSameMapping) {
    LogCapture log;
    pads.Connect(3, "Test Pad");
    pads.Connect(3, "Test Pad");
    EXPECT_TRUE(pads.connected(3));
    ScriptedInput& script = ScriptedInput::Get();
    script.PadPress(PadButton::Start, 3);
    script.Wait(2);
    script.PadUnplug(3);
    Tick(2);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Tick(3);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "a pad pulled out leaves no key stuck";
    EXPECT_FALSE(pads.connected(3));
    EXPECT_EQ(log.Count(LogLevel::Info, "[input] Game pad 3 (Test Pad) connected."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "[input] Game pad 3 (Test Pad) disconnected."), 1);
    pads.Disconnect(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "disconnected"), 1) << "a pad unknown by now is not reported";

    pushed.words.clear();
    script.PadStick({0, -1});
    script.PadStick({0, 0});
    script.PadTap(PadButton::B);
    Tick(4);
    EXPECT_EQ(pushed.words, "swipe up swipe down");
}

}  // namespace
