/*
 * Turns a local date into a running day number and compares it with the day of the last claim to
 * find which reward is due. ClaimableDay only decides; Claim asks it, pays the profile, then
 * stores the calendar day and the local day, the two values that Load restores.
 */
#include "progress/daily_reward.h"

#include "progress/player_data.h"

namespace game {

namespace {

// The calendar, tuned with `tools/balance.py` (README, "The economy"): a
// little more each day, a power-up on days 3 and 5, premium on the seventh.
const DailyReward::Reward k_Calendar[DailyReward::k_Days] = {
    {100, ConsumableType::NONE, 0},
    {150, ConsumableType::NONE, 0},
    {0, ConsumableType::COIN_MAG, 0},
    {250, ConsumableType::NONE, 0},
    {0, ConsumableType::SCORE_MULTIPLAYER, 0},
    {400, ConsumableType::NONE, 0},
    {0, ConsumableType::NONE, 5},
};

}  // namespace

const DailyReward::Reward& DailyReward::RewardOf(int day) {
    return k_Calendar[day >= 1 && day <= k_Days ? day - 1 : 0];
}

std::int64_t DailyReward::DayNumber(const platform::LocalDateTime& date) {
    const std::int64_t y = static_cast<std::int64_t>(date.year) - 1;
    // Adds a leap day for each fourth year, except centuries not divisible by 400. The count runs
    // on across New Year: 2023-12-31 gives 738884 and 2024-01-01 gives 738885, so a claim on each
    // counts as consecutive.
    return y * 365 + y / 4 - y / 100 + y / 400 + date.dayOfYear - 1;
}

bool DailyReward::Load(const std::string& path) {
    m_Streak = 0;
    m_LastDay = -1;
    nlohmann::json j;
    if (!m_File.Read(path, j)) return false;
    if (j.empty()) return true;
    std::int64_t version = 0, streak = 0, last = -1;
    const bool ok = SideFile::WholeNumberAt(j, "version", version) && version >= 1 &&
                    SideFile::WholeNumberAt(j, "streak", streak) && SideFile::WholeNumberAt(j, "lastDay", last);
    // Claim stores a day from 1 to 7, so a streak of 0 in the file counts as damage.
    if (!ok || streak < 1 || streak > k_Days || last < 0) {
        m_File.Reject("it holds a damaged or unknown value");
        return false;
    }
    m_Streak = static_cast<int>(streak);
    m_LastDay = last;
    return true;
}

bool DailyReward::Save() const {
    return m_File.Write({{"version", k_Version}, {"streak", m_Streak}, {"lastDay", m_LastDay}});
}

int DailyReward::ClaimableDay(std::int64_t today) const {
    if (m_LastDay < 0) return 1;
    if (today <= m_LastDay) return 0;
    // After day 3 this gives 3 % 7 + 1 = 4, and after day 7 it gives 7 % 7 + 1 = 1. A larger gap
    // falls through to day 1.
    if (today == m_LastDay + 1) return m_Streak % k_Days + 1;
    return 1;
}

int DailyReward::Claim(std::int64_t today, PlayerData& profile) {
    const int day = ClaimableDay(today);
    if (day == 0) return 0;
    const Reward& reward = RewardOf(day);
    if (reward.coins > 0) profile.EarnCoins(reward.coins);
    if (reward.premium > 0) profile.EarnPremium(reward.premium);
    if (reward.powerup != ConsumableType::NONE) profile.GrantPowerup(reward.powerup);
    profile.SaveAt(SaveMoment::DailyRewardClaimed);
    // Recorded in memory even when the file cannot be written: this process never pays the day again.
    m_Streak = day;
    m_LastDay = today;
    Save();
    return day;
}

}  // namespace game
