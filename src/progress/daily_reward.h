// DailyReward: a reason to come back every day. A calendar of seven days of
// rewards (coins, power-ups, premium currency on the seventh); each local
// calendar day the player may claim the next day of the calendar from the
// loadout. Kept in "daily.json" beside the save (SideFile): the save file
// stays version 12.
//
// Rules:
// - One claim per local calendar day. The day after a claim pays the next
//   calendar day; after day 7 the calendar starts again at day 1; a day
//   missed restarts it at day 1.
// - A clock turned back before the last claim pays nothing until the
//   calendar reaches a day after it again: no day is ever paid twice.
// - Claim() pays into the profile and saves it first (SaveMoment::
//   DailyRewardClaimed), then records the claim: a crash between the two
//   can at worst pay a day twice, never take one from the player.
#pragma once

#include <cstdint>
#include <string>

#include "character/consumable_type.h"
#include "platform/runtime/clock.h"
#include "progress/side_file.h"

namespace game {

class PlayerData;

class DailyReward {
public:
    static constexpr const char* k_FileName = "daily.json";
    static constexpr int k_Version = 1;  // written into the file
    static constexpr int k_Days = 7;     // days of the calendar

    // What one day of the calendar pays.
    struct Reward {
        std::int32_t coins = 0;
        ConsumableType powerup = ConsumableType::NONE;  // one of this kind, when not NONE
        std::int32_t premium = 0;
    };
    // The reward of calendar day `day` (1 to 7); day 1's for any other value.
    static const Reward& RewardOf(int day);
    // Local calendar days since 0001-01-01 (day 0) of `date`: the calendar counts whole days, not hours.
    static std::int64_t DayNumber(const platform::LocalDateTime& date);

    // Reads `path` (beside the save when empty): a missing file starts the
    // calendar at day 1; a damaged one is kept aside (SideFile) and it starts
    // over. False when the file existed but could not be loaded.
    bool Load(const std::string& path = {});

    // The calendar day (1 to 7) a claim on local day `today` pays, or 0 when
    // nothing can be claimed: already claimed today, or the clock shows a day
    // before the last claim.
    int ClaimableDay(std::int64_t today) const;
    // Pays today's reward into `profile` and records the claim (rules above);
    // the calendar day paid, or 0 when nothing was claimable.
    int Claim(std::int64_t today, PlayerData& profile);

    // Calendar days claimed in a row so far (0 to 7), and the local day of the last claim (-1 none).
    int streak() const { return m_Streak; }
    std::int64_t lastClaimDay() const { return m_LastDay; }
    const std::string& path() const { return m_File.path(); }

private:
    bool Save() const;

    SideFile m_File{k_FileName, "the daily reward"};
    int m_Streak = 0;
    std::int64_t m_LastDay = -1;
};

}  // namespace game
