// The local clock: calendar date and time now, in ticks, and an override
// that fixes it for tests and simulations (for as long as their engine runs).
#pragma once

#include <cstdint>

namespace platform {

// Calendar values of the local clock (overridable per engine in tests).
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
    // Fixes the clock of the running engine at `t` (tests and simulations)
    // until ClearOverride or the end of that engine; needs a running engine.
    static void Override(const LocalDateTime& t);
    // Back to the real clock (nothing when no engine runs or none was fixed).
    static void ClearOverride();
};

}  // namespace platform
