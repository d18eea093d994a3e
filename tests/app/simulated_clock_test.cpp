// The simulated local clock of --autoplay: calendar values from a count of
// seconds (leap days, day of year and of week), the same seconds back through
// the platform's ticks, and a clock that starts on a day chosen by the seed
// and moves with the engine's time.
#include <gtest/gtest.h>

#include "app/simulated_clock.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/engine.h"

namespace {

constexpr std::int64_t k_Day = 86400;
constexpr std::int64_t k_TicksPerSecond = 10000000;

}  // namespace

TEST(SimulatedClock, CalendarFromSeconds) {
    struct Row {
        int year, month, day, hour, minute, second, dayOfYear, dayOfWeek;
    };
    const Row rows[] = {
        {1, 1, 1, 0, 0, 0, 1, 1},          // the first day, a Monday
        {2024, 2, 29, 12, 34, 56, 60, 4},  // a leap day, a Thursday
        {2024, 12, 31, 23, 59, 59, 366, 2},
        {2030, 1, 1, 0, 0, 0, 1, 2},
        {2100, 3, 1, 6, 0, 0, 60, 1},      // 2100 is no leap year
    };
    for (const Row& r : rows) {
        platform::LocalDateTime want;
        want.year = r.year;
        want.month = r.month;
        want.day = r.day;
        want.hour = r.hour;
        want.minute = r.minute;
        want.second = r.second;
        const std::int64_t seconds = platform::Clock::ToTicks(want) / k_TicksPerSecond;
        const platform::LocalDateTime got = app::SimulatedClock::FromSeconds(seconds);
        EXPECT_EQ(got.year, r.year) << r.year;
        EXPECT_EQ(got.month, r.month) << r.year;
        EXPECT_EQ(got.day, r.day) << r.year;
        EXPECT_EQ(got.hour, r.hour) << r.year;
        EXPECT_EQ(got.minute, r.minute) << r.year;
        EXPECT_EQ(got.second, r.second) << r.year;
        EXPECT_EQ(got.dayOfYear, r.dayOfYear) << r.year;
        EXPECT_EQ(got.dayOfWeek, r.dayOfWeek) << r.year;
    }
}

TEST(SimulatedClock, StartsOnTheSeedsDayAndFollowsTheEngine) {
    std::int64_t startSeconds[2] = {};
    for (std::uint32_t seed : {0u, 3u}) {
        platform::Engine engine(platform::EngineConfig{{}, {}, true, seed});
        engine.System<app::SimulatedClock>();
        engine.Tick(0.5f);
        const std::int64_t t0 = platform::Clock::NowTicks() / k_TicksPerSecond;
        for (int i = 0; i < 4; ++i) engine.Tick(0.5f);  // the engine's time is now 2.5 s
        EXPECT_EQ(platform::Clock::NowTicks() / k_TicksPerSecond - t0, 2);
        startSeconds[seed == 0 ? 0 : 1] = t0;
    }
    EXPECT_EQ(startSeconds[1] - startSeconds[0], 3 * k_Day);
    const platform::LocalDateTime first = app::SimulatedClock::FromSeconds(startSeconds[0]);
    EXPECT_EQ(first.year, 2030);
    EXPECT_EQ(first.dayOfYear, 1);
}
