// Pins down the power-up upgrades: a few levels of each timed power-up, each
// a quarter longer and paid in coins (refused, nothing taken, when short or
// at the top; the extra life has none); bought levels are in "upgrades.json"
// beside the save across starts, with the coins saved as spent; a damaged
// file is kept aside and the upgrades start over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/io/files.h"
#include "progress/powerup_upgrades.h"
#include "support/damaged_file.h"
#include "support/game_fixture.h"

using namespace game;
using platform::LogCapture;
using platform::LogLevel;
using testing_support::ExpectKeptAside;
using testing_support::PlantDamagedFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

class PowerupUpgradesTest : public testing_support::GameFixture {};

TEST_F(PowerupUpgradesTest, LevelsAreBoughtWithCoinsUpToTheTop) {
    PlayerData::Create();
    PowerupUpgrades upgrades;
    ASSERT_TRUE(upgrades.Load());
    EXPECT_EQ(upgrades.path(), data.File("upgrades.json"));
    std::int32_t total = 0;
    for (int level = 1; level <= PowerupUpgrades::k_MaxLevel; ++level) total += PowerupUpgrades::PriceOf(level);
    // The price of every level plus 10, so buying all of them must leave exactly 10, and a wrong
    // charge at any step shows at the end of the loop too.
    Edit(*Profile()).coins = total + 10;

    const ConsumableType magnet = ConsumableType::COIN_MAG;
    EXPECT_FLOAT_EQ(upgrades.DurationFactor(magnet), 1.0f) << "never upgraded: its own time";
    for (int level = 1; level <= PowerupUpgrades::k_MaxLevel; ++level) {
        SCOPED_TRACE(level);
        // Read before the purchase, so each level's charge is measured on its own.
        const std::int32_t coins = Profile()->coins();
        EXPECT_EQ(upgrades.NextPrice(magnet), PowerupUpgrades::PriceOf(level));
        ASSERT_TRUE(upgrades.Buy(magnet, *Profile()));
        EXPECT_EQ(upgrades.LevelOf(magnet), level);
        EXPECT_EQ(coins - Profile()->coins(), PowerupUpgrades::PriceOf(level));
        // The quarter is added per level and does not compound: level 2 gives 1.5, not 1.25 * 1.25
        // = 1.5625.
        EXPECT_FLOAT_EQ(upgrades.DurationFactor(magnet), 1.0f + 0.25f * static_cast<float>(level));
        // Nothing in this loop calls SaveAt, so Buy has to save the profile itself.
        EXPECT_EQ(SavedProfile().coins(), Profile()->coins()) << "the coins are saved as spent at once";
    }
    EXPECT_EQ(Profile()->coins(), 10);
    // Far more than any level costs here, so the refusals below cannot come from a lack of coins.
    Edit(*Profile()).coins = 100000;
    // A price of 0 means there is nothing left to buy, not that the next level is free; Buy
    // refuses in that state.
    EXPECT_EQ(upgrades.NextPrice(magnet), 0) << "at the top";
    EXPECT_FALSE(upgrades.Buy(magnet, *Profile()));
    EXPECT_FALSE(upgrades.Buy(ConsumableType::EXTRALIFE, *Profile())) << "the extra life acts at once";
    EXPECT_FALSE(upgrades.Buy(ConsumableType::NONE, *Profile()));
    EXPECT_EQ(Profile()->coins(), 100000) << "a refused purchase takes nothing";

    // Short by one coin, then exactly enough.
    const std::int32_t first = PowerupUpgrades::PriceOf(1);
    // The two sides of the limit: one coin less is refused with level and coins untouched, the
    // exact price is accepted and leaves 0.
    Edit(*Profile()).coins = first - 1;
    EXPECT_FALSE(upgrades.Buy(ConsumableType::INVINCIBILITY, *Profile()));
    EXPECT_EQ(upgrades.LevelOf(ConsumableType::INVINCIBILITY), 0);
    EXPECT_EQ(Profile()->coins(), first - 1);
    Edit(*Profile()).coins = first;
    EXPECT_TRUE(upgrades.Buy(ConsumableType::INVINCIBILITY, *Profile()));
    EXPECT_EQ(Profile()->coins(), 0);

    RestartEngine();
    // A new object that has bought nothing, so its levels can come only from the file that the
    // purchases wrote.
    PowerupUpgrades again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.LevelOf(magnet), PowerupUpgrades::k_MaxLevel);
    EXPECT_EQ(again.LevelOf(ConsumableType::INVINCIBILITY), 1);
    EXPECT_EQ(again.LevelOf(ConsumableType::SCORE_MULTIPLAYER), 0) << "each power-up has its own levels";
}

TEST_F(PowerupUpgradesTest, ADamagedFileIsKeptAsideAndTheUpgradesStartOver) {
    // Each text breaks one rule: the first does not parse at all, the others are valid JSON with a
    // wrong, unknown or missing value. Any one of these makes Load refuse the file.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"levels\": {\"mag"},
        {"a level past the top", R"({"version": 1, "levels": {"magnet": 5}})"},
        {"a kind it does not know", R"({"version": 1, "levels": {"rocket": 1}})"},
        {"a level that is not a number", R"({"version": 1, "levels": {"x2": "two"}})"},
        {"no version", R"({"levels": {"x2": 1}})"},
        {"a version that is not a number", R"({"version": [1], "levels": {"x2": 1}})"},
        {"levels that are not an object", R"({"version": 1, "levels": [1, 2]})"},
    };
    PlayerData::Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File("upgrades.json");
        PlantDamagedFile(path, c.text);
        // Starts after the file is planted and before Load, so the messages of the load are
        // captured for the check that follows.
        LogCapture log;
        // Made anew for each case, so no level bought in an earlier pass can hide what this load
        // left behind.
        PowerupUpgrades upgrades;
        EXPECT_FALSE(upgrades.Load());
        ExpectKeptAside(log, path, c.text);
        // Load returned false, yet the object must stay usable, with levels at 0 and purchases
        // still possible.
        EXPECT_EQ(upgrades.LevelOf(ConsumableType::SCORE_MULTIPLAYER), 0);
        Edit(*Profile()).coins = PowerupUpgrades::PriceOf(1);
        EXPECT_TRUE(upgrades.Buy(ConsumableType::SCORE_MULTIPLAYER, *Profile()));
        // Reads from disk what Buy has just written, without any separate save call: the damaged
        // file must not block the path for the new one.
        PowerupUpgrades reread;
        EXPECT_TRUE(reread.Load()) << "the next purchase writes a readable file";
        EXPECT_EQ(reread.LevelOf(ConsumableType::SCORE_MULTIPLAYER), 1);
    }
}

}  // namespace
