#include "platform/input/gamepad_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/key_swipe.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// What pushing a button does: a key it holds down, a swipe, or both.
struct Action {
    KeyCode key = KeyCode::None;
    Vec2 swipe;
    bool repeats = false;  // a menu direction: repeats while held
};

Action ActionFor(PadButton button, bool menu) {
    auto direction = [menu](KeyCode arrow, Vec2 swipe) { return menu ? Action{arrow, {}, true} : Action{KeyCode::None, swipe, false}; };
    switch (button) {
        case PadButton::DpadLeft: return direction(KeyCode::LeftArrow, {-1, 0});
        case PadButton::DpadRight: return direction(KeyCode::RightArrow, {1, 0});
        case PadButton::DpadUp: return direction(KeyCode::UpArrow, {0, 1});
        case PadButton::DpadDown: return direction(KeyCode::DownArrow, {0, -1});
        case PadButton::A: return menu ? Action{KeyCode::Return, {}, false} : Action{KeyCode::None, {0, 1}, false};
        case PadButton::B: return menu ? Action{KeyCode::Escape, {}, false} : Action{KeyCode::None, {0, -1}, false};
        case PadButton::Start: return Action{KeyCode::Escape, {}, false};
        default: return Action{};
    }
}

// A time compared against zero after many float steps: 0.4 s in twelve
// 1/30 s steps must count as reached.
constexpr float k_TimeEpsilon = 1e-4f;

std::string PadText(int id, std::string_view name) {
    return "[input] Game pad " + std::to_string(id) + (name.empty() ? std::string() : " (" + std::string(name) + ")");
}
}  // namespace

GamepadInput::GamepadInput() {
    m_Pads.reserve(4);
    // The UI knows whether a menu can be navigated (no run going on).
    m_MenuQuery = [] {
        const UiSystem* ui = Engine::Get().FindSystem<UiSystem>();
        return ui && ui->navigationActive();
    };
}

GamepadInput& GamepadInput::Get() { return Engine::Get().System<GamepadInput>(); }

bool GamepadInput::connected(int pad) const {
    return std::any_of(m_Pads.begin(), m_Pads.end(), [pad](const Pad& p) { return p.id == pad; });
}

GamepadInput::Pad* GamepadInput::FindPad(int id) {
    for (Pad& p : m_Pads)
        if (p.id == id) return &p;
    return nullptr;
}

GamepadInput::Pad& GamepadInput::FindOrAddPad(int id) {
    if (Pad* p = FindPad(id)) return *p;
    Connect(id, {});
    return m_Pads.back();
}

void GamepadInput::Connect(int pad, std::string_view name) {
    if (FindPad(pad)) return;
    m_Pads.push_back(Pad{});
    m_Pads.back().id = pad;
    m_Pads.back().name = std::string(name);
    Log::Info(PadText(pad, name) + " connected.");
}

void GamepadInput::Disconnect(int pad) {
    Pad* p = FindPad(pad);
    if (!p) return;
    for (int source = 0; source <= k_StickSource; ++source) Release(*p, source);
    Log::Info(PadText(pad, p->name) + " disconnected.");
    m_Pads.erase(m_Pads.begin() + (p - m_Pads.data()));
}

void GamepadInput::PressButton(int pad, PadButton button) {
    if (button == PadButton::Count) return;
    Press(FindOrAddPad(pad), static_cast<int>(button), button);
}

void GamepadInput::ReleaseButton(int pad, PadButton button) {
    if (button == PadButton::Count) return;
    Release(FindOrAddPad(pad), static_cast<int>(button));
}

void GamepadInput::MoveAxis(int pad, PadAxis axis, float value) {
    if (axis != PadAxis::LeftX && axis != PadAxis::LeftY) return;
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, -1.0f, 1.0f);
    Pad& p = FindOrAddPad(pad);
    (axis == PadAxis::LeftX ? p.stick.x : p.stick.y) = value;
    p.stickMoved = true;
}

void GamepadInput::ReadStick(Pad& pad) {
    pad.stickMoved = false;
    const Vec2 s = pad.stick;
    if (pad.stickPush != Direction::None) {
        float along = 0;
        switch (pad.stickPush) {
            case Direction::Left: along = -s.x; break;
            case Direction::Right: along = s.x; break;
            case Direction::Up: along = -s.y; break;
            case Direction::Down: along = s.y; break;
            case Direction::None: break;
        }
        if (along >= k_StickRelease) return;
        Release(pad, k_StickSource);
        pad.stickPush = Direction::None;
    }
    // Rolled straight on from one direction to another, the stick may already be past the press line.
    const float ax = std::fabs(s.x), ay = std::fabs(s.y);
    if (std::max(ax, ay) < k_StickPress) return;
    PadButton as;
    if (ax >= ay) {
        pad.stickPush = s.x < 0 ? Direction::Left : Direction::Right;
        as = s.x < 0 ? PadButton::DpadLeft : PadButton::DpadRight;
    } else {
        pad.stickPush = s.y < 0 ? Direction::Up : Direction::Down;  // pads count y downwards
        as = s.y < 0 ? PadButton::DpadUp : PadButton::DpadDown;
    }
    Press(pad, k_StickSource, as);
}

void GamepadInput::Press(Pad& pad, int source, PadButton as) {
    Hold& h = pad.holds[static_cast<std::size_t>(source)];
    if (h.down) return;  // a second down without an up
    h.down = true;
    const Action a = ActionFor(as, menuActive());
    if (a.swipe.SqrLength() > 0) KeySwipe::Push(InputSystem::Get(), a.swipe);
    if (a.key != KeyCode::None) {
        h.key = a.key;
        h.repeatIn = a.repeats ? k_RepeatDelay : -1;
        HoldKey(a.key);
    }
}

void GamepadInput::Release(Pad& pad, int source) {
    Hold& h = pad.holds[static_cast<std::size_t>(source)];
    if (!h.down) return;
    if (h.key != KeyCode::None) LetGoKey(h.key);
    h = Hold{};
}

void GamepadInput::HoldKey(KeyCode key) {
    if (m_KeyHolds[static_cast<std::size_t>(key)]++ == 0) InputSystem::Get().PushKeyDown(key);
}

void GamepadInput::LetGoKey(KeyCode key) {
    int& holds = m_KeyHolds[static_cast<std::size_t>(key)];
    if (holds > 0 && --holds == 0) InputSystem::Get().PushKeyUp(key);
}

void GamepadInput::OnStage(FrameStage stage) {
    if (stage != FrameStage::BeginFrame || m_Pads.empty()) return;
    const float dt = Engine::Get().unscaledDeltaTime();
    int menuQuery = -1;  // the menu is asked once a frame, and only when something repeats
    for (Pad& pad : m_Pads) {
        for (Hold& h : pad.holds) Repeat(h, dt, menuQuery);
        if (pad.stickMoved) ReadStick(pad);
    }
}

void GamepadInput::Repeat(Hold& h, float dt, int& menuQuery) {
    if (h.repeatIn < 0) return;
    if (menuQuery < 0) menuQuery = menuActive() ? 1 : 0;
    if (menuQuery == 0) {
        h.repeatIn = -1;  // the menu went: the held key stays down, it no longer repeats
        return;
    }
    h.repeatIn -= dt;
    if (h.repeatIn > k_TimeEpsilon) return;
    h.repeatIn = std::max(h.repeatIn + k_RepeatInterval, 0.0f);
    // Up now, down again in the next frame: a new key-down for the menu to act on.
    InputSystem& input = InputSystem::Get();
    input.PushKeyUp(h.key);
    input.PushKeyDown(h.key);
}

}  // namespace platform
