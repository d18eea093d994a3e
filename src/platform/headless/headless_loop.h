// The headless backend: runs the engine with a fixed time step and no window,
// for tests, simulation and benchmarks. Input comes from scripts (see input/input_system.h).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/quantile_histogram.h"

namespace platform {

class Engine;

struct HeadlessRunStats {
    std::int64_t frames = 0;
    double gameSeconds = 0;   // scaled game time that passed
    double wallSeconds = 0;   // real time the run took
    // Measured cost of each engine frame, in microseconds (counted to the nanosecond).
    QuantileHistogram frameMicros{0.001};
    // Draw calls of each frame (RenderStats); nothing counted without a renderer.
    QuantileHistogram drawCalls{1.0};
};

class HeadlessLoop {
public:
    static constexpr float k_DefaultStep = 1.0f / 60.0f;  // seconds per frame
    // Passed as the step: each frame lasts 1 / Application::pacedFrameRate
    // (the --fps override, else the game's target, else 60 frames a second),
    // read anew every frame, as the window paces its frames.
    static constexpr float k_FollowFrameRate = 0.0f;

    // Seconds per frame at the game's paced frame rate (the step of k_FollowFrameRate).
    static float PacedStep();

    explicit HeadlessLoop(Engine& engine, float step = k_DefaultStep) : m_Engine(engine), m_Step(step) {}

    // Ticks until `seconds` of unscaled time have been simulated, the engine
    // asks to quit, or `stop` returns true (checked after each frame). An
    // infinite `seconds` runs until one of the other two; the statistics stay
    // in bounded memory however long the run.
    HeadlessRunStats Run(double seconds, const std::function<bool()>& stop = {});

private:
    // Seconds of the next frame.
    float Step() const;

    Engine& m_Engine;
    float m_Step;
};

}  // namespace platform
