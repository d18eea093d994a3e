/*
 * Carries each obstacle's random draw from frame to frame by its id and compacts the hazard list
 * in place around the overlooked ones.
 */
#include "autopilot/overlooking.h"

namespace game {

void Overlooking::Set(float rate, std::uint32_t seed) {
    // A NaN rate fails the first comparison and becomes 0.
    m_Rate = rate > 0 ? (rate < 1 ? rate : 1.0f) : 0.0f;
    m_Generator.seed(seed ^ 0x5eed0b07u);
}

void Overlooking::Filter(std::vector<Hazard>& hazards) {
    m_Next.clear();
    std::size_t kept = 0;
    for (const Hazard& h : hazards) {
        const Sighting* known = nullptr;
        for (const Sighting& s : m_InView)
            if (s.id == h.id) known = &s;
        bool overlooked = known && known->overlooked;
        if (!known) {
            ++m_Seen;
            // 24 bits of the draw as a share in [0, 1): the same with every standard library.
            const float draw = static_cast<float>(m_Generator() >> 8) / 16777216.0f;
            overlooked = draw < m_Rate;
            if (overlooked) ++m_Overlooked;
        }
        m_Next.push_back({h.id, overlooked});
        if (!overlooked) hazards[kept++] = h;
    }
    hazards.resize(kept);
    // An id missing from this frame is dropped here, so it is drawn afresh if it returns.
    m_InView.swap(m_Next);
}

}  // namespace game
