// Which weekly tracks the server takes runs of. A player's weekly track is
// chosen by the local date (the day of the year, 1-based, divided by seven),
// and local clocks run up to fourteen hours either side of UTC, so at any
// moment one or two (year, week) pairs are current somewhere.
#pragma once

#include <chrono>
#include <vector>

namespace server {

struct WeekKey {
    int year = 0;
    int week = 0;
    bool operator==(const WeekKey&) const = default;
};

class WeekWindow {
public:
    // Local clocks reach this far either side of UTC.
    static constexpr std::chrono::hours k_Reach{14};

    // The week of a UTC instant's calendar date (day of year / 7).
    static WeekKey WeekAt(std::chrono::system_clock::time_point instant);
    // The distinct weeks current within k_Reach of `now`, earliest first.
    static std::vector<WeekKey> Current(std::chrono::system_clock::time_point now);
    // True when (year, week) is one of Current(now).
    static bool IsCurrent(WeekKey key, std::chrono::system_clock::time_point now);
};

}  // namespace server
