// Which weekly tracks the board takes: those of any local date within 14
// hours of the server's UTC clock (day of the year / 7, the game's seed).
#include <gtest/gtest.h>

#include "server/week_window.h"

namespace {

using namespace std::chrono;
using server::WeekKey;
using server::WeekWindow;

TEST(WeekWindow, WeeksCurrentSomewhereOnEarth) {
    struct Case {
        sys_days day;
        hours hour;
        std::vector<WeekKey> weeks;
    };
    const Case cases[] = {
        // New Year's morning in London is still 31 December (day 365, week 52) in Hawaii.
        {year{2027} / January / 1, hours{5}, {{2026, 52}, {2027, 0}}},
        // Midday of 1 January: 22:00 the day before to 02:00 the day after, all week 0 of 2027 or 52 of 2026.
        {year{2027} / January / 1, hours{12}, {{2026, 52}, {2027, 0}}},
        // 3 January at noon: 2 to 4 January, days 2..4, week 0 only.
        {year{2027} / January / 3, hours{12}, {{2027, 0}}},
        // 7 January (day 7) starts week 1; at noon its eve (day 6) is still current too.
        {year{2027} / January / 7, hours{12}, {{2027, 0}, {2027, 1}}},
        // 9 January at noon: days 8..10, week 1 only.
        {year{2027} / January / 9, hours{12}, {{2027, 1}}},
        // A leap year's 31 December is day 366: week 52 too, and New Year is near.
        {year{2028} / December / 31, hours{12}, {{2028, 52}, {2029, 0}}},
    };
    for (const auto& c : cases) {
        const auto now = c.day + c.hour;
        EXPECT_EQ(WeekWindow::Current(now), c.weeks) << "day " << c.day.time_since_epoch().count() << " at " << c.hour.count() << "h";
    }
    EXPECT_TRUE(WeekWindow::IsCurrent({2026, 52}, sys_days{year{2027} / January / 1} + hours{5}));
    EXPECT_FALSE(WeekWindow::IsCurrent({2027, 1}, sys_days{year{2027} / January / 1} + hours{5}));
    // The last places still in 31 December (UTC-14) reach midnight at 14:00 UTC on 1 January.
    const auto newYear = sys_days{year{2027} / January / 1};
    EXPECT_TRUE(WeekWindow::IsCurrent({2026, 52}, newYear + hours{14} - seconds{1}));
    EXPECT_FALSE(WeekWindow::IsCurrent({2026, 52}, newYear + hours{14}));
    // The first places into 1 January (UTC+14) get there at 10:00 UTC on 31 December.
    EXPECT_FALSE(WeekWindow::IsCurrent({2027, 0}, newYear - hours{14} - seconds{1}));
    EXPECT_TRUE(WeekWindow::IsCurrent({2027, 0}, newYear - hours{14}));
}

}  // namespace
