// The headless backend: runs the engine with a fixed time step and no window,
// for tests, simulation and benchmarks. Input comes from scripts (see input/input_system.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Engine;

struct HeadlessRunStats {
    std::int64_t frames = 0;
    double gameSeconds = 0;   // scaled game time that passed
    double wallSeconds = 0;   // real time the run took
    std::vector<float> frameMicros;  // measured cost of each engine frame, in microseconds
    std::vector<int> drawCalls;      // draw calls of each frame (RenderStats); empty without a renderer
};

class HeadlessLoop {
public:
    static constexpr float k_DefaultStep = 1.0f / 60.0f;  // seconds per frame

    explicit HeadlessLoop(Engine& engine, float step = k_DefaultStep) : m_Engine(engine), m_Step(step) {}

    // Ticks until `seconds` of unscaled time have been simulated, the engine
    // asks to quit, or `stop` returns true (checked after each frame).
    HeadlessRunStats Run(double seconds, const std::function<bool()>& stop = {});

private:
    Engine& m_Engine;
    float m_Step;
};

}  // namespace platform
