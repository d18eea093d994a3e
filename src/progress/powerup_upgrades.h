// PowerupUpgrades: coins spent in the shop lengthen a power-up's time, in a
// few steps. Kept in "upgrades.json" beside the save (SideFile), as the daily
// reward is: the save file stays version 12.
//
// Rules:
// - The magnet, the x2 and invincibility can be upgraded, each from level 0
//   to k_MaxLevel; every level adds k_StepShare of the power-up's own time
//   (the extra life acts at once, so it has none).
// - Buy() records the new level and writes this file before the coins are
//   taken and the profile saved (SaveMoment::Purchase): a crash between the
//   two can at worst give the upgrade unpaid, never take coins for nothing.
// - The run asks DurationFactor() for each power-up it starts.
// - Deleting the player's progress forgets the upgrades with the coins
//   (Forget); the daily reward's calendar stays, as the leaderboard does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "character/consumable_type.h"
#include "progress/side_file.h"

namespace game {

class PlayerData;

class PowerupUpgrades {
public:
    static constexpr const char* k_FileName = "upgrades.json";
    static constexpr int k_Version = 1;          // written into the file
    static constexpr int k_MaxLevel = 4;         // steps of each power-up
    static constexpr float k_StepShare = 0.25f;  // of the power-up's own time, added by each level

    // True for the kinds whose time an upgrade lengthens.
    static bool Upgradable(ConsumableType type);
    // Coins the step to `level` (1 to k_MaxLevel) costs; 0 for any other level.
    static std::int32_t PriceOf(int level);

    // Reads `path` (beside the save when empty): a missing file means no
    // upgrades; a damaged one is kept aside (SideFile) and they start over.
    // False when the file existed but could not be loaded.
    bool Load(const std::string& path = {});

    // The level of `type` (0 when never upgraded or not upgradable).
    int LevelOf(ConsumableType type) const;
    // What the power-up's own time is multiplied by at its level: 1 + level x k_StepShare.
    float DurationFactor(ConsumableType type) const;
    // Coins the next level of `type` costs, or 0 when it is at the top or not upgradable.
    std::int32_t NextPrice(ConsumableType type) const;
    // Buys the next level of `type` from `profile`'s coins (rules above):
    // false, nothing taken, when it is at the top, not upgradable, short of
    // coins or when this file cannot be written.
    bool Buy(ConsumableType type, PlayerData& profile);

    // Back to no upgrades, written at once: the player's progress was deleted
    // (the settings' data deletion). False when the file cannot be written.
    bool Forget();
    // Sets the level of `type` outright (clamped to 0..k_MaxLevel; nothing for
    // a kind without levels) and writes the file: a replayed run's loadout in
    // its throw-away folder. False when the file cannot be written.
    bool Restore(ConsumableType type, int level);

    const std::string& path() const { return m_File.path(); }

private:
    bool Save() const;

    SideFile m_File{k_FileName, "the power-up upgrades"};
    std::array<int, static_cast<int>(ConsumableType::MAX_COUNT)> m_Levels{};
};

}  // namespace game
