/*
 * Turns frame times into a scale: AddFrame gathers frames into windows, and each full window
 * either lowers the scale or adds to the calm that raises it. A step down also lowers the ceiling,
 * which limits later climbs until it expires. A fixed scale ignores AddFrame and SetFloor.
 */
#include "platform/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace platform {

RenderScale RenderScale::Fixed(float scale) {
    RenderScale r;
    r.m_Adapts = false;
    r.m_Scale = std::isfinite(scale) ? std::clamp(scale, k_Min, k_Max) : k_Max;
    return r;
}

void RenderScale::SetFloor(float floor) {
    if (!m_Adapts) return;
    m_Floor = std::isfinite(floor) ? std::clamp(floor, k_LowestFloor, k_Min) : k_Min;
    m_Scale = std::max(m_Scale, m_Floor);
    m_Ceiling = std::max(m_Ceiling, m_Floor);
}

void RenderScale::AddFrame(float seconds, int framesPerSecond) {
    // The negated test also drops NaN, which would otherwise stick in the window's sum.
    if (!m_Adapts || !(seconds > 0) || seconds > 0.25f) return;
    const float period = 1.0f / static_cast<float>(framesPerSecond > 0 ? framesPerSecond : 60);
    m_WindowTime += seconds;
    ++m_WindowFrames;
    if (seconds > period * 1.25f) ++m_WindowLate;
    if (m_WindowTime < k_WindowSeconds) return;

    const float window = m_WindowTime;
    // Of 30 frames, 3 late ones pass and 4 do not.
    const bool late = static_cast<float>(m_WindowLate) > k_LateShare * static_cast<float>(m_WindowFrames);
    m_WindowTime = 0;
    m_WindowFrames = m_WindowLate = 0;
    m_CeilingAge += window;
    if (m_CeilingAge >= k_FailureMemorySeconds) m_Ceiling = k_Max;
    if (late) {
        m_Calm = 0;
        if (m_Scale > m_Floor) {
            // Rounding to twentieths keeps repeated steps from drifting.
            m_Ceiling = std::max(m_Floor, std::round((m_Scale - k_Down) * 20.0f) / 20.0f);
            m_CeilingAge = 0;
            m_Scale = m_Ceiling;
        }
        return;
    }
    m_Calm += window;
    // After a drop to 0.9 the ceiling is 0.9 too, so calm builds up without a step until the
    // ceiling expires; that same window then climbs to 0.95.
    if (m_Calm >= k_CalmSeconds && m_Scale < m_Ceiling) {
        m_Calm = 0;
        m_Scale = std::min(m_Ceiling, std::round((m_Scale + k_Up) * 20.0f) / 20.0f);
    }
}

}  // namespace platform
