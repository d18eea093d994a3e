/*
 * Forwards frame time to the running engine, turns the system's local time into calendar values
 * and 100 ns ticks, and draws random numbers from one shared generator. A fixed clock value, once
 * set, takes precedence in both clock readers until it is cleared. Each random draw advances the
 * same sequence, so adding or removing one shifts the results that follow.
 */
#include "platform/core/time.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <random>

#include "platform/core/engine.h"

namespace platform {

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
double Time::time() { return Engine::Get().time(); }
double Time::unscaledTime() { return Engine::Get().unscaledTime(); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
std::int64_t Time::frameCount() { return Engine::Get().frameCount(); }

namespace {
std::optional<LocalDateTime> s_ClockOverride;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month indexes the table, so it must be 1 to 12. March 2000 gives 59 + 1 = 60.
int DaysBeforeMonth(int y, int m) {
    static const int cum[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return cum[m - 1] + (m > 2 && IsLeap(y) ? 1 : 0);
}
}  // namespace

LocalDateTime Clock::Now() {
    if (s_ClockOverride) return *s_ClockOverride;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.dayOfYear = tm.tm_yday + 1;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

std::int64_t Clock::ToTicks(const LocalDateTime& t) {
    std::int64_t y = t.year - 1;
    // Whole years before this one, plus their leap days, then the days within it: 2000-03-01 gives
    // 729635 + 499 - 19 + 4 + 60 + 0 = 730179.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth(t.year, t.month) + (t.day - 1);
    std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * 10'000'000;
}

std::int64_t Clock::NowTicks() {
    if (s_ClockOverride) return ToTicks(*s_ClockOverride);
    auto now = std::chrono::system_clock::now();
    // Calendar values stop at whole seconds, so the fraction comes from the system clock.
    auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
    return ToTicks(Now()) + sub / 100;
}

void Clock::Override(const LocalDateTime& t) {
    LocalDateTime fixed = t;
    // Both derived fields are recomputed, so whatever the caller put in them is ignored.
    fixed.dayOfYear = DaysBeforeMonth(t.year, t.month) + t.day;
    // 0001-01-01 was a Monday.
    std::int64_t days = ToTicks(fixed) / 10'000'000 / 86400;
    fixed.dayOfWeek = static_cast<int>((days + 1) % 7);
    s_ClockOverride = fixed;
}

void Clock::ClearOverride() { s_ClockOverride.reset(); }

namespace {
std::mt19937& Generator() {
    // Starts from a fixed seed, so runs that never call InitState draw the same sequence.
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
    // The divisor is the largest 24-bit value, which makes exactly 1 reachable.
    return static_cast<float>(bits) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, and keeps a zero span out of the modulo below.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    // rejection sampling keeps it unbiased and portable
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // For a span of 10 the limit is 4294967290; the six values from there up are redrawn.
    std::uint32_t r;
    do r = Generator()();
    while (r >= limit);
    return minInclusive + static_cast<int>(r % span);
}

float Random::Range(float min, float max) { return min + (max - min) * NextUnit(); }

}  // namespace platform
