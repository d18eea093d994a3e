// GamepadInput: game pads played as the touches and keys the game already
// reads. A backend (the SDL window, a scripted pad) says which pads come and
// go and what their buttons and sticks do; this decides what each push means
// at that moment and pushes it into the input service:
//
//                       in a run                       in a menu (navigation on)
//   D-pad, left stick   swipe: left/right change lane, arrow keys (the focus moves),
//                       up jumps, down slides           repeating while held
//   A                   swipe up (jump)                Return (press the focused button)
//   B                   swipe down (slide)             Escape (back, close)
//   Start               Escape (the pause button)      Escape (back, close, resume)
//
// A swipe is made once per push, however long it is held (KeySwipe). The
// stick is read once a frame, when both of its axes have arrived: it is
// pushed when its dominant axis passes k_StickPress and let go when the axis
// it was pushed along falls under k_StickRelease, so a stick resting near the
// edge of the dead zone does not chatter. What a push does is
// decided when it is pushed: a key it holds down goes up when that button is
// let go or its pad is pulled out, even if a run started or a menu opened
// meanwhile, so no key is left stuck. A key held by several buttons or pads
// goes up when the last of them lets go.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key_code.h"
#include "platform/input/pad_axis.h"
#include "platform/input/pad_button.h"
#include "platform/runtime/engine.h"

namespace platform {

class GamepadInput final : public EngineSystem {
public:
    // Stick travel (0..1 along an axis) that counts as a push, and under which a push ends.
    static constexpr float k_StickPress = 0.5f;
    static constexpr float k_StickRelease = 0.3f;
    // Seconds a menu direction is held before it repeats, and between repeats.
    static constexpr float k_RepeatDelay = 0.4f;
    static constexpr float k_RepeatInterval = 0.15f;

    GamepadInput();
    // The pads of the running engine (created on first use).
    static GamepadInput& Get();

    // BeginFrame: sticks that moved are read, and held menu directions that
    // are due repeat (real time, so a paused game's menus repeat too).
    void OnStage(FrameStage stage) override;

    // A pad came: `pad` is the backend's id for it, stable until Disconnect;
    // `name` is logged. Connecting a known pad again does nothing.
    void Connect(int pad, std::string_view name);
    // The pad went: whatever it held is let go. Unknown pads are ignored.
    void Disconnect(int pad);
    // A button went down / up. Events of a pad never connected connect it.
    void PressButton(int pad, PadButton button);
    void ReleaseButton(int pad, PadButton button);
    // An axis moved to `value` (see pad_axis.h; clamped, NaN counts as 0),
    // read at the start of the next frame. Only the left stick plays.
    void MoveAxis(int pad, PadAxis axis, float value);

    int padCount() const { return static_cast<int>(m_Pads.size()); }
    bool connected(int pad) const;

    // Whether a menu is being navigated now (the D-pad then moves the focus
    // instead of swiping): by default the UI's navigationActive(); tests set their own.
    void SetMenuQuery(std::function<bool()> query) { m_MenuQuery = std::move(query); }
    bool menuActive() const { return m_MenuQuery && m_MenuQuery(); }

private:
    enum class Direction { None, Left, Right, Up, Down };
    // What one source (a button, or the left stick) is doing.
    struct Hold {
        bool down = false;
        KeyCode key = KeyCode::None;  // the key it holds down, if any
        float repeatIn = -1;          // seconds to its next repeat; < 0: it does not repeat
    };
    static constexpr int k_StickSource = static_cast<int>(PadButton::Count);
    struct Pad {
        int id = 0;
        std::string name;
        std::array<Hold, k_StickSource + 1> holds{};
        Vec2 stick;                         // left stick, pad axes (y down)
        Direction stickPush = Direction::None;
        bool stickMoved = false;            // read at the next BeginFrame
    };

    Pad* FindPad(int id);
    Pad& FindOrAddPad(int id);
    void Press(Pad& pad, int source, PadButton as);
    void Release(Pad& pad, int source);
    void ReadStick(Pad& pad);
    void Repeat(Hold& hold, float dt, int& menuQuery);
    void HoldKey(KeyCode key);
    void LetGoKey(KeyCode key);

    std::vector<Pad> m_Pads;
    std::array<int, static_cast<int>(KeyCode::Count)> m_KeyHolds{};  // sources holding each key
    std::function<bool()> m_MenuQuery;
};

}  // namespace platform
