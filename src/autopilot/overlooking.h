// Overlooking: the bot's lack of skill. A less skilled player does not dodge
// every obstacle; this decides, once per obstacle, whether the bot overlooks
// it, and takes the overlooked ones out of what the planner sees.
//
// Rules: call Filter once a frame with that frame's hazards (their `id`s say
// which obstacle is which). An obstacle is drawn when it first comes into view
// and keeps its draw while it stays in view, so a rate of 0.2 overlooks about
// one obstacle in five, however many frames each is seen for. The draws come
// from a generator of its own: one seed always overlooks the same obstacles,
// and the game's random draws are not disturbed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "autopilot/hazard.h"

namespace game {

class Overlooking {
public:
    // `rate`: share of obstacles overlooked, clamped to 0..1.
    void Set(float rate, std::uint32_t seed);
    float rate() const { return m_Rate; }
    // Removes this frame's overlooked obstacles from `hazards`, keeping the others in order.
    void Filter(std::vector<Hazard>& hazards);
    // Obstacles that came into view so far, and how many of them were overlooked.
    std::int64_t seen() const { return m_Seen; }
    std::int64_t overlooked() const { return m_Overlooked; }

private:
    struct Sighting {
        const void* id;
        bool overlooked;
    };
    float m_Rate = 0;
    std::mt19937 m_Generator;
    std::vector<Sighting> m_InView;  // last frame's obstacles with their draws
    std::vector<Sighting> m_Next;
    std::int64_t m_Seen = 0;
    std::int64_t m_Overlooked = 0;
};

}  // namespace game
