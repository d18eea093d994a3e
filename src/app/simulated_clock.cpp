/*
 * Gives the game a date and time that depend only on a start day and the engine's unscaled time.
 * Seconds are counted from 0001-01-01, while the calendar arithmetic counts days from 1970-01-01,
 * and k_EpochDays converts between the two.
 */
#include "app/simulated_clock.h"

#include "platform/core/calendar.h"

namespace app {

namespace {

constexpr std::int64_t k_SecondsPerDay = 86400;
constexpr std::int64_t k_SeedDayWrap = 10000;

// Days from 1970-01-01 to y-m-d and back, Gregorian (civil-date arithmetic on 400-year eras).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March, so that a leap day falls at the end of its year. 1970-01-01 becomes
    // year 1969, era 4, year 369 of the era, day 306, and the sum 584388 + 135080 - 719468 gives
    // 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Days from 0001-01-01 to 1970-01-01.
const std::int64_t k_EpochDays = -DaysFromCivil(1, 1, 1);

}  // namespace

SimulatedClock::SimulatedClock() {
    // The remainder picks the day: seed 7 starts on 2030-01-08, and so does seed 10007.
    const std::int64_t seedDays = static_cast<std::int64_t>(platform::Engine::Get().config().seed) % k_SeedDayWrap;
    m_StartSeconds = (DaysFromCivil(2030, 1, 1) + k_EpochDays + seedDays) * k_SecondsPerDay;
}

std::int64_t SimulatedClock::SecondsAt(int year, int month, int day) {
    return (DaysFromCivil(year, month, day) + k_EpochDays) * k_SecondsPerDay;
}

// Expects `seconds` to be zero or more, as division and remainder round towards zero.
platform::LocalDateTime SimulatedClock::FromSeconds(std::int64_t seconds) {
    platform::LocalDateTime t;
    const std::int64_t days = seconds / k_SecondsPerDay;
    const std::int64_t rest = seconds % k_SecondsPerDay;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // Sunday is 0: day 0 gives 1, a Monday.
    t.dayOfWeek = static_cast<int>((days + 1) % 7);  // 0001-01-01 was a Monday
    std::int64_t y = 1;
    CivilFromDays(days - k_EpochDays, y, t.month, t.day);
    t.year = static_cast<int>(y);
    t.dayOfYear = platform::calendar::DaysBeforeMonth(y, t.month) + t.day;
    return t;
}

void SimulatedClock::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::BeginFrame) return;
    // Drops the fraction, so the clock moves in whole seconds.
    const auto elapsed = static_cast<std::int64_t>(platform::Engine::Get().unscaledTime());
    platform::Clock::Override(FromSeconds(m_StartSeconds + elapsed));
}

}  // namespace app
