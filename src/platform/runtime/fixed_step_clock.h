// FixedStepClock: turns the display's frame times into whole simulation
// steps of one fixed length, so that the game simulates the same steps on
// every machine whatever its display does; the windowed loops draw once per
// displayed frame and simulate the steps this clock gives for it.
//
// Rules: a frame that lasted within k_SnapSeconds of a whole number of steps
// counts as exactly that (vsync's jitter around 1/60 s would otherwise give no
// step now and two later, and the run would judder; a display a hair off
// 60 Hz then runs the game a hair off real time, which nobody sees); at most
// k_MaxStepsPerFrame steps are given for one frame and the rest of a stall is
// dropped, so a slow machine falls behind the wall clock instead of spiralling.
#pragma once

namespace platform {

class FixedStepClock {
public:
    static constexpr float k_Step = 1.0f / 60.0f;   // seconds a step simulates
    static constexpr int k_MaxStepsPerFrame = 4;
    static constexpr double k_SnapSeconds = 0.002;

    explicit FixedStepClock(float step = k_Step) : m_Step(step) {}

    // Adds a displayed frame's `seconds` of wall time (negative counts as 0)
    // and returns the steps to simulate for it (0 to k_MaxStepsPerFrame).
    int Advance(double seconds);
    float step() const { return m_Step; }

private:
    float m_Step;
    double m_Owed = 0;  // wall seconds not simulated yet, less than a step between frames
};

}  // namespace platform
