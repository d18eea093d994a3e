// The one global random generator of the game.
#pragma once

#include <cstdint>

namespace platform {

// The global generator: one sequence for the whole game, reseedable.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Uniform float in [0, 1].
    static float value();
    // Integer in [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
};

}  // namespace platform
