#include "platform/core/random.h"

#include <random>

namespace platform {

namespace {
std::mt19937& Generator() {
    static std::mt19937 g(0);
    return g;
}
// Uniform in [0, 1) from 24 random bits, identical on every standard library.
float NextUnit() { return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f); }
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

float Random::value() {
    // [0, 1] inclusive of both ends, like the engines the game was designed on.
    std::uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    // rejection sampling keeps it unbiased and portable
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t r;
    do r = Generator()();
    while (r >= limit);
    return minInclusive + static_cast<int>(r % span);
}

float Random::Range(float min, float max) { return min + (max - min) * NextUnit(); }

}  // namespace platform
