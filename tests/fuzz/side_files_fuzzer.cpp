// Probe of the readers of the small files kept beside the save (the daily
// reward's calendar, the power-up upgrades): any bytes at all go through them
// without a throw, a crash or undefined behaviour; what a reader accepts is
// within the game's rules (a calendar day of 1 to 7, levels 0 to the top),
// and what one refuses leaves nothing of itself behind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "character/consumable_type.h"
#include "platform/core/log_capture.h"
#include "progress/daily_reward.h"
#include "progress/powerup_upgrades.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "side files fuzzer: %s\n", what);
    std::abort();
}

// A folder of this process's own: a rejected file is moved aside in it, so
// every input starts from an empty folder.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "side-files-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) Fail("cannot make a scratch folder");
        return std::filesystem::path(tmpl);
    }();
    return folder;
}

std::string Plant(const char* name, const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

constexpr std::array<game::ConsumableType, 4> k_Kinds{game::ConsumableType::COIN_MAG, game::ConsumableType::SCORE_MULTIPLAYER,
                                                       game::ConsumableType::INVINCIBILITY, game::ConsumableType::EXTRALIFE};

void ProbeDaily(const std::uint8_t* data, std::size_t size) {
    game::DailyReward daily;
    const bool accepted = daily.Load(Plant(game::DailyReward::k_FileName, data, size));
    if (!accepted) {
        if (daily.streak() != 0 || daily.lastClaimDay() != -1) Fail("a refused calendar left a claim behind");
        if (daily.ClaimableDay(0) != 1) Fail("a refused calendar does not start over at day 1");
        return;
    }
    if (daily.lastClaimDay() < 0) {
        if (daily.streak() != 0) Fail("a calendar without a claim has a streak");
        return;
    }
    if (daily.streak() < 1 || daily.streak() > game::DailyReward::k_Days) Fail("an accepted streak is out of 1..7");
    if (daily.ClaimableDay(daily.lastClaimDay()) != 0) Fail("the day of the last claim can be claimed again");
}

void ProbeUpgrades(const std::uint8_t* data, std::size_t size) {
    game::PowerupUpgrades upgrades;
    const bool accepted = upgrades.Load(Plant(game::PowerupUpgrades::k_FileName, data, size));
    for (std::size_t i = 0; i < k_Kinds.size(); ++i) {
        const int level = upgrades.LevelOf(k_Kinds[i]);
        if (level < 0 || level > game::PowerupUpgrades::k_MaxLevel) Fail("a level is out of range");
        if (!accepted && level != 0) Fail("a refused file left a level behind");
        if (!game::PowerupUpgrades::Upgradable(k_Kinds[i]) && level != 0) Fail("a power-up without time has a level");
        const float factor = upgrades.DurationFactor(k_Kinds[i]);
        if (!(factor >= 1.0f && factor <= 2.0f)) Fail("a duration factor is out of 1..2");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::LogCapture quiet;  // a refused file's warning per input would drown the fuzzer's own lines
    ProbeDaily(data, size);
    ProbeUpgrades(data, size);
    return 0;
}
