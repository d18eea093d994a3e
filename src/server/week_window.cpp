#include "server/week_window.h"

#include <algorithm>

namespace server {

WeekKey WeekWindow::WeekAt(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const sys_days newYear{date.year() / January / 1};
    const int dayOfYear = static_cast<int>((day - newYear).count()) + 1;
    return {static_cast<int>(date.year()), dayOfYear / 7};
}

std::vector<WeekKey> WeekWindow::Current(std::chrono::system_clock::time_point now) {
    // A week changes only at midnight, and the window spans 28 hours, so the
    // two ends and every midnight between them name all the weeks in it.
    using namespace std::chrono;
    std::vector<WeekKey> weeks;
    const auto add = [&weeks](WeekKey key) {
        if (std::find(weeks.begin(), weeks.end(), key) == weeks.end()) weeks.push_back(key);
    };
    const auto first = now - k_Reach;
    const auto last = now + k_Reach;
    add(WeekAt(first));
    for (auto midnight = ceil<days>(first); midnight <= last; midnight += days{1}) add(WeekAt(midnight));
    add(WeekAt(last));
    return weeks;
}

bool WeekWindow::IsCurrent(WeekKey key, std::chrono::system_clock::time_point now) {
    const auto weeks = Current(now);
    return std::find(weeks.begin(), weeks.end(), key) != weeks.end();
}

}  // namespace server
