// Pins down the daily reward's clock and file rules: one claim per calendar
// day, the next day pays the next calendar day, a missed day restarts at day
// 1, a clock turned back pays nothing twice, day 7 pays premium and day 8
// starts again at day 1; the claim is paid into the saved profile and kept in
// "daily.json" beside the save across starts; a damaged file is kept aside
// and the calendar starts over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "progress/daily_reward.h"
#include "support/damaged_file.h"
#include "support/game_fixture.h"

using namespace game;
using platform::LocalDateTime;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ExpectKeptAside;
using testing_support::PlantDamagedFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Drives DailyReward with day numbers made from fixed dates instead of the real clock, so the
// cases repeat exactly. Day turns a date into such a number; ClaimableDay tells what that day
// would pay, and Claim pays it into the profile and moves the streak and the last claimed day on.
// The calendar tests need neither profile nor files and use plain TEST, while the DailyRewardTest
// cases create the profile first because Claim pays into it. A second DailyReward object reads
// daily.json back to show what was kept.
class DailyRewardTest : public testing_support::GameFixture {};

// Local day number of a date (the day of the year from the month's start).
std::int64_t Day(int year, int month, int day, int hour = 12) {
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    // The month's start plus the day gives the day of the year, and a leap year adds one only
    // after February. 1 March is 59 + 1 = 60 in 2027 and 61 in 2028, while 29 February 2028 is 31
    // + 29 = 60.
    t.dayOfYear = before[month - 1] + day + (leap && month > 2 ? 1 : 0);
    return DailyReward::DayNumber(t);
}

TEST(DailyRewardCalendar, DaysFollowTheCalendarAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(Day(2027, 3, 1) - Day(2027, 2, 28), 1);
    EXPECT_EQ(Day(2028, 3, 1) - Day(2028, 2, 28), 2) << "2028 has a 29 February";
    // The day of the year falls from 365 to 1 here, so DayNumber has to take the year into account
    // for the difference to be 1.
    EXPECT_EQ(Day(2027, 1, 1) - Day(2026, 12, 31), 1);
    EXPECT_EQ(Day(2027, 1, 1, 0), Day(2027, 1, 1, 23)) << "the hour does not change the day";
}

TEST(DailyRewardCalendar, PaysCoinsPowerupsAndPremiumOnTheSeventhDay) {
    int coinDays = 0, powerupDays = 0;
    for (int day = 1; day <= DailyReward::k_Days; ++day) {
        const DailyReward::Reward& r = DailyReward::RewardOf(day);
        // A comparison adds 1 when it is true, so these totals count days, not amounts.
        coinDays += r.coins > 0;
        powerupDays += r.powerup != ConsumableType::NONE;
        if (day < DailyReward::k_Days) {
            EXPECT_EQ(r.premium, 0) << "day " << day;
        }
    }
    EXPECT_GT(coinDays, 0);
    EXPECT_GT(powerupDays, 0);
    EXPECT_GT(DailyReward::RewardOf(7).premium, 0);
}

TEST_F(DailyRewardTest, OneClaimADayAndTheStreakFollowsTheClock) {
    PlayerData::Create();
    struct Row {
        const char* when;
        std::int64_t today;
        int pays;  // calendar day paid, 0 nothing
    };
    // The rows share one DailyReward and run in order, each from the state the row before left.
    // The claim on 4 March stays the latest while the clock shows 3 March, so that row pays 0 and
    // 5 March goes on with day 2 instead of starting over.
    const Row rows[] = {
        {"first day", Day(2027, 3, 1, 9), 1},
        {"same day, later", Day(2027, 3, 1, 23), 0},
        {"next day", Day(2027, 3, 2, 8), 2},
        {"a day skipped", Day(2027, 3, 4), 1},
        {"clock turned back a day", Day(2027, 3, 3), 0},
        {"clock back on the day claimed", Day(2027, 3, 4), 0},
        {"next day after the turned-back clock", Day(2027, 3, 5), 2},
        {"day 3", Day(2027, 3, 6), 3},
        {"day 4", Day(2027, 3, 7), 4},
        {"day 5", Day(2027, 3, 8), 5},
        {"day 6", Day(2027, 3, 9), 6},
        {"day 7", Day(2027, 3, 10), 7},
        {"day 8 starts again", Day(2027, 3, 11), 1},
        {"clock turned back a week", Day(2027, 3, 4), 0},
    };
    DailyReward daily;
    ASSERT_TRUE(daily.Load());
    EXPECT_EQ(daily.path(), data.File("daily.json"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.when);
        PlayerData& p = *Profile();
        // The balances are taken before the claim, and powerups is a copy, so the differences
        // below are what this one row paid.
        const std::int32_t coins = p.coins(), premium = p.premium();
        const auto powerups = p.consumables();
        EXPECT_EQ(daily.ClaimableDay(row.today), row.pays);
        EXPECT_EQ(daily.Claim(row.today, p), row.pays);
        EXPECT_EQ(daily.ClaimableDay(row.today), 0) << "nothing more today";
        const DailyReward::Reward& r = DailyReward::RewardOf(row.pays);
        EXPECT_EQ(p.coins() - coins, row.pays ? r.coins : 0);
        EXPECT_EQ(p.premium() - premium, row.pays ? r.premium : 0);
        if (row.pays && r.powerup != ConsumableType::NONE) {
            // A power-up the profile does not hold yet has no entry and counts as 0, so its first
            // reward must make it 1.
            EXPECT_EQ(p.consumables().at(r.powerup), (powerups.count(r.powerup) ? powerups.at(r.powerup) : 0) + 1);
        } else {
            EXPECT_EQ(p.consumables(), powerups);
        }
        // What was paid is in the save file as soon as it is claimed.
        const PlayerData saved = SavedProfile();
        EXPECT_EQ(saved.coins(), p.coins());
        EXPECT_EQ(saved.premium(), p.premium());
    }
}

TEST_F(DailyRewardTest, TheClaimIsKeptAcrossStartsBesideTheSave) {
    PlayerData::Create();
    {
        DailyReward daily;
        ASSERT_TRUE(daily.Load());
        ASSERT_EQ(daily.Claim(Day(2027, 5, 1), *Profile()), 1);
        ASSERT_EQ(daily.Claim(Day(2027, 5, 2), *Profile()), 2);
    }
    const std::vector<std::uint8_t> save = ReadBytes(data.File("save.bin"));
    ASSERT_GE(save.size(), 4u);
    // Puts the first four bytes together with the lowest first, so 12, 0, 0, 0 reads as 12. The
    // size check above keeps the indexing in range.
    EXPECT_EQ(save[0] | save[1] << 8 | save[2] << 16 | save[3] << 24, 12) << "the save file stays version 12";
    RestartEngine();
    PlayerData::Create();
    DailyReward again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.streak(), 2);
    EXPECT_EQ(again.ClaimableDay(Day(2027, 5, 2)), 0) << "a new start does not pay the day again";
    EXPECT_EQ(again.ClaimableDay(Day(2027, 5, 3)), 3);
}

TEST_F(DailyRewardTest, ADamagedFileIsKeptAsideAndTheCalendarStartsOver) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"streak\": 3, \"lastD"},
        {"a streak past the calendar", R"({"version": 1, "streak": 8, "lastDay": 739000})"},
        {"a day that is not a number", R"({"version": 1, "streak": 2, "lastDay": "monday"})"},
        {"no version", R"({"streak": 2, "lastDay": 739000})"},
        {"a version that is not a number", R"({"version": "1", "streak": 2, "lastDay": 739000})"},
        {"a day past 64 bits", R"({"version": 1, "streak": 2, "lastDay": 18446744073709551615})"},
        {"larger than such a file can be", "{\"version\": 1, \"pad\": \"" + std::string(70000, 'x') + "\"}"},
    };
    PlayerData::Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File("daily.json");
        PlantDamagedFile(path, c.text);
        LogCapture log;
        DailyReward daily;
        EXPECT_FALSE(daily.Load());
        ExpectKeptAside(log, path, c.text);
        // Nothing of the damaged file is used: in the cases with a streak of 2 the claim still
        // pays day 1. It also writes the file that the second object loads.
        EXPECT_EQ(daily.Claim(Day(2027, 6, 1), *Profile()), 1);
        DailyReward reread;
        EXPECT_TRUE(reread.Load()) << "the next claim writes a readable file";
        EXPECT_EQ(reread.lastClaimDay(), Day(2027, 6, 1));
    }
}

}  // namespace
