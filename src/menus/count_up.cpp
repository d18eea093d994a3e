/*
 * Derives the shown number from the start, the target and the elapsed time, so rounding does not
 * build up from frame to frame.
 */
#include "menus/count_up.h"

#include <cmath>

namespace game {

void CountUp::Snap(std::int64_t value) { m_From = m_Target = m_Shown = value; }

void CountUp::SetTarget(std::int64_t value) {
    if (value == m_Target) return;
    // A new target in mid-count continues from the number on screen, without a jump.
    m_From = m_Shown;
    m_Target = value;
    m_Elapsed = 0;
}

bool CountUp::Advance(float seconds) {
    if (m_Shown == m_Target) return false;
    m_Elapsed += seconds;
    const std::int64_t before = m_Shown;
    if (m_Elapsed >= k_Seconds) {
        m_Shown = m_Target;
    } else {
        const double t = m_Elapsed / k_Seconds;
        // At half the time this is 0.75, so 0 to 100 shows 75.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t);  // fast first, settling on the value
        m_Shown = m_From + static_cast<std::int64_t>(std::llround(static_cast<double>(m_Target - m_From) * eased));
    }
    return m_Shown != before;
}

}  // namespace game
