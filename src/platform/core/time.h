// Frame time, the game-time scale, the local clock and the one global random
// generator. All values are those of the current frame of the running engine.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled seconds since the previous frame (0 while the time scale is 0).
    static float deltaTime();
    // Seconds since the previous frame, whatever the time scale.
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static double time();
    // Unscaled seconds since start-up.
    static double unscaledTime();
    // Multiplier of game time: 0 freezes it, 1 is normal. Negative values are clamped to 0.
    static float timeScale();
    static void SetTimeScale(float scale);
    // Frames ticked since start-up (the first frame is 1).
    static std::int64_t frameCount();
};

// Calendar values of the local clock (overridable in tests).
struct LocalDateTime {
    int year = 1, month = 1, day = 1;      // day of month, 1-based
    int hour = 0, minute = 0, second = 0;
    int dayOfYear = 1;                     // 1-based
    int dayOfWeek = 0;                     // 0 = Sunday
};

class Clock {
public:
    // The local date and time now (or the fixed value a test set).
    static LocalDateTime Now();
    // Local time in ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian).
    static std::int64_t NowTicks();
    // Ticks of a calendar value.
    static std::int64_t ToTicks(const LocalDateTime& t);
    // Fixes the clock at `t` (tests and simulations); ClearOverride restores the real clock.
    static void Override(const LocalDateTime& t);
    static void ClearOverride();
};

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
