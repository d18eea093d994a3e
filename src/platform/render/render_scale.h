// RenderScale: the share of the screen's pixels the 3D scene is drawn at
// (per axis), the interface staying at the full resolution. Fixed, or
// adapting to hold the frame rate the game is paced to: frames that come
// late (a quarter of a frame past their time) lower it at once; a long calm
// raises it again, but not back to a level that failed until that failure
// is old. Frames of more than a quarter second are loading stalls, not the
// drawing's fault, and are not counted.
//
// The floor of an adapting scale is k_Min unless set lower, down to
// k_LowestFloor: a screen of many pixels per point (a phone's 3x) may go down
// to the pixels of a 1x screen, where the scene still looks as it does on one.
//
// Rules for users: always within [floor, k_Max]; a fixed scale stays within
// [k_Min, k_Max] and never moves.
#pragma once

namespace platform {

class RenderScale {
public:
    static constexpr float k_Min = 0.5f;
    static constexpr float k_Max = 1.0f;
    static constexpr float k_LowestFloor = 0.25f;
    static constexpr float k_Down = 0.1f;           // a step down after a window with late frames
    static constexpr float k_Up = 0.05f;            // a step up after a calm
    static constexpr float k_WindowSeconds = 0.5f;  // frames judged together
    static constexpr float k_LateShare = 0.1f;      // more than this share late: step down
    static constexpr float k_CalmSeconds = 3.0f;    // on time this long: step up
    static constexpr float k_FailureMemorySeconds = 20.0f;

    // Adapting from k_Max.
    RenderScale() = default;
    // Fixed at `scale` (clamped into the bounds).
    static RenderScale Fixed(float scale);

    // One frame took `seconds` while the game was paced to `framesPerSecond` (<= 0: 60).
    void AddFrame(float seconds, int framesPerSecond);
    // Where an adapting scale stops going down: `floor` clamped into
    // [k_LowestFloor, k_Min]. A scale below a raised floor comes up to it.
    void SetFloor(float floor);
    float floor() const { return m_Floor; }
    float scale() const { return m_Scale; }
    bool adapts() const { return m_Adapts; }

private:
    bool m_Adapts = true;
    float m_Scale = k_Max;
    float m_Floor = k_Min;
    float m_Ceiling = k_Max;      // the highest level not known to fail
    float m_CeilingAge = 0;       // seconds since the ceiling was lowered
    float m_WindowTime = 0;
    int m_WindowFrames = 0, m_WindowLate = 0;
    float m_Calm = 0;             // seconds of windows without late frames
};

}  // namespace platform
