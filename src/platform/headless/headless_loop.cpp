#include "platform/headless/headless_loop.h"

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/rendering_system.h"

namespace platform {

HeadlessRunStats HeadlessLoop::Run(double seconds, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    HeadlessRunStats stats;
    const std::int64_t frames = static_cast<std::int64_t>(std::ceil(seconds / m_Step - 1e-9));
    stats.frameMicros.reserve(static_cast<std::size_t>(frames > 0 ? frames : 0));
    stats.drawCalls.reserve(stats.frameMicros.capacity());
    const double startGame = m_Engine.time();
    const auto startWall = Clock::now();
    for (std::int64_t i = 0; i < frames && !m_Engine.quitRequested(); ++i) {
        auto t0 = Clock::now();
        m_Engine.Tick(m_Step);
        auto t1 = Clock::now();
        stats.frameMicros.push_back(std::chrono::duration<float, std::micro>(t1 - t0).count());
        // Looked up, not created: a scene that draws nothing has no renderer to ask.
        if (RenderingSystem* rendering = m_Engine.FindSystem<RenderingSystem>())
            stats.drawCalls.push_back(rendering->stats().drawCalls);
        ++stats.frames;
        if (stop && stop()) break;
    }
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - startWall).count();
    stats.gameSeconds = m_Engine.time() - startGame;
    return stats;
}

}  // namespace platform
