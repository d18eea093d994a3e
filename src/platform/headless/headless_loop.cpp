#include "platform/headless/headless_loop.h"

#include <chrono>
#include <cmath>

#include "platform/io/application.h"
#include "platform/render/rendering_system.h"
#include "platform/runtime/engine.h"

namespace platform {

float HeadlessLoop::Step() const { return m_Step > 0 ? m_Step : PacedStep(); }

float HeadlessLoop::PacedStep() {
    const int rate = Application::pacedFrameRate(static_cast<int>(std::lround(1.0f / k_DefaultStep)));
    return 1.0f / static_cast<float>(rate);
}

HeadlessRunStats HeadlessLoop::Run(double seconds, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    HeadlessRunStats stats;
    const double startGame = m_Engine.time();
    const auto startWall = Clock::now();
    // An endless run (infinite seconds) never stops by time, and a NaN runs none.
    double simulated = 0;  // unscaled seconds
    while (simulated < seconds - 1e-9 && !m_Engine.quitRequested()) {
        const float step = Step();
        auto t0 = Clock::now();
        m_Engine.Tick(step);
        simulated += step;
        auto t1 = Clock::now();
        stats.frameMicros.Record(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Looked up, not created: a scene that draws nothing has no renderer to ask.
        if (RenderingSystem* rendering = m_Engine.FindSystem<RenderingSystem>())
            stats.drawCalls.Record(rendering->stats().drawCalls);
        ++stats.frames;
        if (stop && stop()) break;
    }
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - startWall).count();
    stats.gameSeconds = m_Engine.time() - startGame;
    return stats;
}

}  // namespace platform
