/*
 * Keeps a level per upgradable power-up in one array and turns it into a price and a duration
 * factor. KeyOf decides which kinds take part, and its strings are also the keys in the JSON file.
 * Load has to come first: it sets the SideFile's path, and until then Save fails, so Buy refuses.
 * Buy, Forget and Restore each change the array and then write the whole of it through Save.
 */
#include "progress/powerup_upgrades.h"

#include <algorithm>

#include "progress/player_data.h"

namespace game {

namespace {

// Coins of each step, tuned with `tools/balance.py` (README, "The economy").
constexpr std::int32_t k_StepPrices[PowerupUpgrades::k_MaxLevel] = {1500, 3000, 6000, 12000};

// These strings are stored in players' files: renaming one makes Load reject a file that holds the
// old key.
const char* KeyOf(ConsumableType type) {
    switch (type) {
        case ConsumableType::COIN_MAG:
            return "magnet";
        case ConsumableType::SCORE_MULTIPLAYER:
            return "x2";
        case ConsumableType::INVINCIBILITY:
            return "invincible";
        default:
            return nullptr;
    }
}

}  // namespace

bool PowerupUpgrades::Upgradable(ConsumableType type) { return KeyOf(type) != nullptr; }

std::int32_t PowerupUpgrades::PriceOf(int level) {
    return level >= 1 && level <= k_MaxLevel ? k_StepPrices[level - 1] : 0;
}

bool PowerupUpgrades::Load(const std::string& path) {
    m_Levels.fill(0);
    nlohmann::json j;
    if (!m_File.Read(path, j)) return false;
    if (j.empty()) return true;
    std::int64_t version = 0;
    bool ok = SideFile::WholeNumberAt(j, "version", version) && version >= 1 && j.contains("levels") &&
              j["levels"].is_object();
    // Levels are gathered in a local array, so one bad entry leaves m_Levels at all zeros rather
    // than half filled.
    decltype(m_Levels) levels{};
    if (ok) {
        for (const auto& [key, value] : j["levels"].items()) {
            // 0 means no key matched, which is why the search below starts at 1.
            int kind = 0;
            for (int k = 1; k < static_cast<int>(ConsumableType::MAX_COUNT); ++k) {
                const char* name = KeyOf(static_cast<ConsumableType>(k));
                if (name && key == name) kind = k;
            }
            std::int64_t level = -1;
            if (kind == 0 || !SideFile::WholeNumber(value, level) || level < 0 || level > k_MaxLevel) ok = false;
            else levels[kind] = static_cast<int>(level);
        }
    }
    if (!ok) {
        m_File.Reject("it holds a damaged or unknown value");
        return false;
    }
    m_Levels = levels;
    return true;
}

bool PowerupUpgrades::Save() const {
    nlohmann::json levels = nlohmann::json::object();
    // Level 0 is left out of the file; Load reads a missing key as 0.
    for (int k = 1; k < static_cast<int>(ConsumableType::MAX_COUNT); ++k)
        if (const char* name = KeyOf(static_cast<ConsumableType>(k)); name && m_Levels[k] > 0)
            levels[name] = m_Levels[k];
    return m_File.Write({{"version", k_Version}, {"levels", levels}});
}

bool PowerupUpgrades::Forget() {
    m_Levels.fill(0);
    return Save();
}

bool PowerupUpgrades::Restore(ConsumableType type, int level) {
    if (Upgradable(type)) m_Levels[static_cast<int>(type)] = std::clamp(level, 0, k_MaxLevel);
    return Save();
}

int PowerupUpgrades::LevelOf(ConsumableType type) const {
    return Upgradable(type) ? m_Levels[static_cast<int>(type)] : 0;
}

float PowerupUpgrades::DurationFactor(ConsumableType type) const {
    return 1.0f + static_cast<float>(LevelOf(type)) * k_StepShare;
}

std::int32_t PowerupUpgrades::NextPrice(ConsumableType type) const {
    // At level 2 this asks for step 3, 6000 coins; at level 4 it asks for step 5, which PriceOf
    // prices at 0 and Buy refuses.
    return Upgradable(type) ? PriceOf(LevelOf(type) + 1) : 0;
}

bool PowerupUpgrades::Buy(ConsumableType type, PlayerData& profile) {
    const std::int32_t price = NextPrice(type);
    if (price <= 0 || profile.coins() < price) return false;
    // A positive price has already shown that the type has a slot and is below k_MaxLevel, so
    // neither the index nor the increment can go out of range.
    int& level = m_Levels[static_cast<int>(type)];
    ++level;
    if (!Save()) {
        --level;
        return false;
    }
    profile.Spend(price, 0);
    profile.SaveAt(SaveMoment::Purchase);
    return true;
}

}  // namespace game
