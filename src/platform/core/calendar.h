// Proleptic Gregorian calendar arithmetic, shared by the local clock and by
// clocks that simulate one (the headless runs' simulated days).
#pragma once

#include <cstdint>

namespace platform::calendar {

// True for the leap years of the Gregorian calendar.
constexpr bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of `year` before the first day of `month` (1 to 12).
constexpr int DaysBeforeMonth(std::int64_t year, int month) {
    constexpr int k_Cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return k_Cumulative[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

}  // namespace platform::calendar
