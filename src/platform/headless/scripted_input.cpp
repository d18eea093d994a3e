/*
 * Keeps a queue of steps per frame and plays one entry into InputSystem or GamepadInput at each
 * BeginFrame. The scheduling calls write steps at m_Cursor plus an offset and then move the cursor
 * past them, so consecutive calls play one after another. Playback drops the front frame and moves
 * the cursor back by one, which keeps both counted from the next frame.
 */
#include "platform/headless/scripted_input.h"

#include <algorithm>

#include "platform/input/gamepad_input.h"
#include "platform/input/input_system.h"

namespace platform {

ScriptedInput& ScriptedInput::Get() { return Engine::Get().System<ScriptedInput>(); }

void ScriptedInput::OnStage(FrameStage stage) {
    // BeginFrame runs before Input, so this frame's steps become this frame's touches.
    if (stage != FrameStage::BeginFrame) return;
    // Counts down even when nothing is queued, because time set aside by Wait passes too. After
    // Wait(3) and two frames the cursor is 1, so a new step plays on the second BeginFrame from
    // then.
    if (m_Cursor > 0) --m_Cursor;
    if (m_Frames.empty()) return;
    InputSystem& input = InputSystem::Get();
    for (const Step& s : m_Frames.front()) {
        switch (s.kind) {
            case Kind::Down: input.PushFingerDown(s.finger, s.position); break;
            case Kind::Move: input.PushFingerMove(s.finger, s.position); break;
            case Kind::Up: input.PushFingerUp(s.finger, s.position); break;
            case Kind::PadDown: GamepadInput::Get().PressButton(s.finger, s.button); break;
            case Kind::PadUp: GamepadInput::Get().ReleaseButton(s.finger, s.button); break;
            case Kind::PadStick:
                GamepadInput::Get().MoveAxis(s.finger, PadAxis::LeftX, s.position.x);
                GamepadInput::Get().MoveAxis(s.finger, PadAxis::LeftY, s.position.y);
                break;
            case Kind::PadUnplug: GamepadInput::Get().Disconnect(s.finger); break;
        }
    }
    // The played frame's storage serves a later one: scripting a swipe in a
    // steady frame then allocates nothing.
    m_Frames.front().clear();
    m_Spare.push_back(std::move(m_Frames.front()));
    m_Frames.pop_front();
}

void ScriptedInput::At(int offset, Step step) {
    std::size_t index = static_cast<std::size_t>(m_Cursor + offset);
    // Frames skipped by Wait are added empty here. With two frames queued and index 5, four are
    // added.
    while (m_Frames.size() <= index) {
        if (m_Spare.empty()) {
            m_Frames.emplace_back();
        } else {
            m_Frames.push_back(std::move(m_Spare.back()));
            m_Spare.pop_back();
        }
    }
    m_Frames[index].push_back(step);
}

Vec2 ScriptedInput::LastPosition(int finger) const {
    for (const LastPos& p : m_LastPositions)
        if (p.finger == finger) return p.position;
    return {};
}

void ScriptedInput::SetLastPosition(int finger, Vec2 position) {
    for (LastPos& p : m_LastPositions)
        if (p.finger == finger) {
            p.position = position;
            return;
        }
    m_LastPositions.push_back({finger, position});
}

void ScriptedInput::Tap(Vec2 position, int fingerId) {
    At(0, {Kind::Down, fingerId, position});
    At(1, {Kind::Up, fingerId, position});
    SetLastPosition(fingerId, position);
    m_Cursor += 2;
}

void ScriptedInput::Press(Vec2 position, int fingerId) {
    At(0, {Kind::Down, fingerId, position});
    SetLastPosition(fingerId, position);
    m_Cursor += 1;
}

void ScriptedInput::MoveTo(Vec2 position, int fingerId) {
    At(0, {Kind::Move, fingerId, position});
    SetLastPosition(fingerId, position);
    m_Cursor += 1;
}

// The position is looked up when Release is scheduled, not when it plays, so calls must be made in
// the order they should happen. A finger with no recorded position goes up at a default Vec2.
void ScriptedInput::Release(int fingerId) {
    At(0, {Kind::Up, fingerId, LastPosition(fingerId)});
    m_Cursor += 1;
}

void ScriptedInput::Swipe(Vec2 from, Vec2 delta, int frames, int fingerId) {
    frames = std::max(frames, 1);
    At(0, {Kind::Down, fingerId, from});
    // Each point is computed from the start, so rounding does not add up and the last move lands
    // where the finger goes up. From y 400 with delta 200 over 3 frames the moves reach about 467,
    // 533 and 600.
    for (int i = 1; i <= frames; ++i)
        At(i, {Kind::Move, fingerId, from + delta * (static_cast<float>(i) / static_cast<float>(frames))});
    At(frames + 1, {Kind::Up, fingerId, from + delta});
    SetLastPosition(fingerId, from + delta);
    m_Cursor += frames + 2;
}

void ScriptedInput::PadPress(PadButton button, int pad) {
    At(0, {Kind::PadDown, pad, {}, button});
    m_Cursor += 1;
}

void ScriptedInput::PadRelease(PadButton button, int pad) {
    At(0, {Kind::PadUp, pad, {}, button});
    m_Cursor += 1;
}

void ScriptedInput::PadTap(PadButton button, int pad) {
    At(0, {Kind::PadDown, pad, {}, button});
    At(1, {Kind::PadUp, pad, {}, button});
    m_Cursor += 2;
}

void ScriptedInput::PadStick(Vec2 value, int pad) {
    At(0, {Kind::PadStick, pad, value});
    m_Cursor += 1;
}

void ScriptedInput::PadUnplug(int pad) {
    At(0, {Kind::PadUnplug, pad, {}});
    m_Cursor += 1;
}

// Queues nothing, so busy() does not count a wait at the end of the script.
void ScriptedInput::Wait(int frames) { m_Cursor += std::max(frames, 0); }

}  // namespace platform
