// Scripted touches for tests and the headless bot: taps, presses held over
// frames, and swipes spread over several frames, fed into the input service
// at the start of each frame (before FrameStage::Input turns them into touch
// phases). Positions are screen pixels, origin bottom-left, y up (input/input_system.h).
//
//     ScriptedInput& in = ScriptedInput::Get();
//     in.Tap({360, 640});                 // Began next frame, Ended the frame after
//     in.Swipe({360, 400}, {0, 200}, 3);  // Began, Moved x3, Ended on successive frames
//
// Everything scheduled is relative to the next Engine::Tick.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

class ScriptedInput final : public EngineSystem {
public:
    // Finger id used when a call does not name one.
    static constexpr int k_DefaultFinger = 0;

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
    // Waits `frames` frames before the next scheduled step (Press, Wait, Release = a hold).
    void Wait(int frames);
    // True while scheduled events remain.
    bool busy() const { return !m_Frames.empty(); }

private:
    enum class Kind { Down, Move, Up };
    struct Step {
        Kind kind;
        int finger;
        Vec2 position;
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
