#include "platform/headless/headless_loop.h"

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/rendering_system.h"

namespace platform {

HeadlessRunStats HeadlessLoop::Run(double seconds, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    HeadlessRunStats stats;
    // Kept as a double: an endless run has an infinite number of frames, and a
    // NaN count runs none.
    const double frames = std::ceil(seconds / m_Step - 1e-9);
    const double startGame = m_Engine.time();
    const auto startWall = Clock::now();
    for (std::int64_t i = 0; static_cast<double>(i) < frames && !m_Engine.quitRequested(); ++i) {
        auto t0 = Clock::now();
        m_Engine.Tick(m_Step);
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
