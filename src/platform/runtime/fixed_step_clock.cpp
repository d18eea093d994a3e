#include "platform/runtime/fixed_step_clock.h"

#include <cmath>

namespace platform {

int FixedStepClock::Advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    const double step = m_Step;
    // A frame within the snap of whole steps lasted exactly them: vsync's jitter is not time.
    const double whole = std::round(seconds / step);
    if (whole >= 1 && std::fabs(seconds - whole * step) <= k_SnapSeconds) seconds = whole * step;
    m_Owed += seconds;
    // (A float step is a hair longer than its fraction of a second: not a missed step.)
    const int steps = static_cast<int>(std::floor(m_Owed / step + 1e-5));
    if (steps > k_MaxStepsPerFrame) {
        m_Owed = 0;
        return k_MaxStepsPerFrame;
    }
    m_Owed -= steps * step;
    if (m_Owed < 0) m_Owed = 0;
    return steps;
}

}  // namespace platform
