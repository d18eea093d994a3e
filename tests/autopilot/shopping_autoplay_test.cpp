// The bot over half an hour of game time from a first launch with no save:
// it accepts the licence, and with the coins of its runs (saved for the next
// unlock) it shops, so the
// save ends up holding what it bought (a character, theme or accessory stays
// owned; power-ups are taken into runs and used).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/simulated_clock.h"
#include "autopilot/autopilot.h"
#include "platform/core/log_capture.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_manager.h"
#include "progress/player_data.h"
#include "support/temp_dir.h"

namespace {

constexpr float k_ShoppingStep = 1.0f / 60.0f;
constexpr int k_ShoppingFrames = 30 * 60 * 60;  // thirty game minutes

bool Owns(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(ShoppingAutoplay, HalfAnHourFromAFreshProfileAcceptsTheLicenceAndBuysWhatTheSaveThenHolds) {
    testing_support::TempDir dir;
    std::vector<std::string> bought;
    {
        platform::LogCapture quiet;
        platform::Engine engine(platform::EngineConfig{{}, dir.path(), true, 1});
        engine.System<app::SimulatedClock>();
        auto& bot = engine.System<game::Autopilot>();
        // Saving for the next unlock, as a player does: otherwise power-ups take every coin before an item is due.
        bot.SetSaving(true);
        ASSERT_TRUE(platform::SceneManager::LoadSceneNow("start"));
        for (int frame = 0; frame < k_ShoppingFrames; ++frame) engine.Tick(k_ShoppingStep);
        bought = bot.purchases();
    }
    game::PlayerData saved(dir.File("save.bin"));
    ASSERT_TRUE(saved.Read());
    EXPECT_TRUE(saved.licenceAccepted());
    ASSERT_FALSE(bought.empty()) << "nothing bought in half an hour";

    int kept = 0;
    for (const std::string& item : bought) {
        SCOPED_TRACE(item);
        const auto colon = item.find(':');
        const std::string kind = item.substr(0, colon), name = item.substr(colon + 1);
        if (kind == "power-up") continue;  // taken into a run and used
        ++kept;
        const std::vector<std::string>& owned = kind == "character" ? saved.characters()
                                                : kind == "theme"   ? saved.themes()
                                                                    : saved.characterAccessories();
        EXPECT_TRUE(Owns(owned, name));
    }
    EXPECT_GT(kept, 0) << "only power-ups were bought";
}

}  // namespace
