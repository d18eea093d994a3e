// Scripted touches for tests and the headless bot: taps, presses held over
// frames, and swipes spread over several frames, fed into the input service
// at the start of each frame (before FrameStage::Input turns them into touch
// phases). Positions are screen pixels, origin bottom-left, y up (input/input_system.h).
//
//     ScriptedInput& in = ScriptedInput::Get();
//     in.Tap({360, 640});                 // Began next frame, Ended the frame after
//     in.Swipe({360, 400}, {0, 200}, 3);  // Began, Moved x3, Ended on successive frames
//     in.PadTap(PadButton::A);            // pad 0's A down next frame, up the frame after
//
// Pad steps go to GamepadInput as a real pad's events would, so a scripted
// pad swipes in a run and drives the focus in a menu.
//
// Everything scheduled is relative to the next Engine::Tick.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/pad_button.h"
#include "platform/runtime/engine.h"

namespace platform {

class ScriptedInput final : public EngineSystem {
public:
    // Finger id used when a call does not name one.
    static constexpr int k_DefaultFinger = 0;
    // Pad id used when a call does not name one.
    static constexpr int k_DefaultPad = 0;

    // The script of the running engine (created on first use).
    static ScriptedInput& Get();

    void OnStage(FrameStage stage) override;

    // Finger goes down at `position` next frame and up there the frame after.
    void Tap(Vec2 position, int fingerId = k_DefaultFinger);
    // Finger goes down next frame and stays (Stationary) until Release.
    void Press(Vec2 position, int fingerId = k_DefaultFinger);
    // Moves a pressed finger to `position` next frame.
    void MoveTo(Vec2 position, int fingerId = k_DefaultFinger);
    // Lifts a pressed finger next frame, at its last position.
    void Release(int fingerId = k_DefaultFinger);
    // Finger down at `from` next frame, then `frames` frames each moving an
    // equal part of `delta` (at least 1), then up at from + delta the frame after.
    void Swipe(Vec2 from, Vec2 delta, int frames, int fingerId = k_DefaultFinger);
    // Pad `pad`'s button goes down next frame (Press, Wait, Release = a hold).
    void PadPress(PadButton button, int pad = k_DefaultPad);
    // The button goes up next frame.
    void PadRelease(PadButton button, int pad = k_DefaultPad);
    // The button goes down next frame and up the frame after.
    void PadTap(PadButton button, int pad = k_DefaultPad);
    // The left stick moves to `value` next frame (pad axes: -1..1, y down).
    void PadStick(Vec2 value, int pad = k_DefaultPad);
    // The pad is pulled out next frame.
    void PadUnplug(int pad = k_DefaultPad);
    // Waits `frames` frames before the next scheduled step (Press, Wait, Release = a hold).
    void Wait(int frames);
    // True while scheduled events remain.
    bool busy() const { return !m_Frames.empty(); }

private:
    enum class Kind { Down, Move, Up, PadDown, PadUp, PadStick, PadUnplug };
    struct Step {
        Kind kind;
        int finger;      // the pad for pad steps
        Vec2 position;   // the stick's value for PadStick
        PadButton button = PadButton::Count;
    };
    // Adds a step `offset` frames after the current end of the script's cursor.
    void At(int offset, Step step);

    std::deque<std::vector<Step>> m_Frames;  // [0] is the next frame
    int m_Cursor = 0;                        // frame index where the next call starts
    std::vector<std::vector<Step>> m_Spare;  // emptied frames, reused
    struct LastPos {
        int finger;
        Vec2 position;
    };
    std::vector<LastPos> m_LastPositions;
    Vec2 LastPosition(int finger) const;
    void SetLastPosition(int finger, Vec2 p);
};

}  // namespace platform
