// The daily reward and the power-up upgrades on the real scenes, through
// taps: a returning player's loadout says a day waits; the calendar claims
// day 1 (its coins saved at once), after which the button and the calendar
// say to come back tomorrow; on the next day day 2 is paid, and a clock
// turned back pays nothing. The shop's upgrade tab sells a magnet level for
// its coins (saved, kept in upgrades.json) and shows the next, dearer one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/scene_paths.h"
#include "menus/daily_reward_menu.h"
#include "menus/shop_item_list_item.h"
#include "menus/shop_list.h"
#include "platform/ui/text_pop.h"
#include "play_fixture.h"
#include "progress/daily_reward.h"
#include "progress/powerup_upgrades.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

class DailyRewardPlay : public e2e::PlayFixture {
protected:
    static void SetDay(int dayOfMonth) {
        LocalDateTime date;
        date.year = 2026, date.month = 3, date.day = dayOfMonth, date.hour = 12, date.dayOfYear = 59 + dayOfMonth;
        Clock::Override(date);
    }
    void ReturningPlayerAtLoadout(int coins) {
        WriteProfile([coins](game::PlayerData::Fields& p) {
            p.tutorialDone = true;
            p.ftueLevel = 2;
            p.coins = coins;
        });
        LoadMainToLoadout();
        player->Step(2);
    }
};

TEST_F(DailyRewardPlay, TheLoadoutPaysOneDayADayFromTheCalendar) {
    SetDay(14);
    ReturningPlayerAtLoadout(40);
    ASSERT_TRUE(IsShown(paths::daily_reward::k_Open));
    EXPECT_EQ(TextAt(paths::daily_reward::k_OpenLabel), "Daily!");
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Open));
    ASSERT_TRUE(IsShown(paths::daily_reward::k_Popup));
    const game::DailyReward::Reward& first = game::DailyReward::RewardOf(1);
    ASSERT_GT(first.coins, 0);
    EXPECT_EQ(TextAt(paths::daily_reward::k_Status), "Today: " + std::to_string(first.coins) + " coins");

    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Claim));
    EXPECT_EQ(SavedProfile().coins(), 40 + first.coins) << "the day's coins are saved as it is claimed";
    EXPECT_EQ(TextAt(paths::daily_reward::k_Status), "You won " + std::to_string(first.coins) + " coins!");
    auto* claim = Component<Button>(paths::daily_reward::k_Claim);
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->interactable) << "one claim a day";
    auto* pop = Component<TextPop>(paths::daily_reward::k_Day1);
    ASSERT_TRUE(pop);
    EXPECT_TRUE(pop->popping()) << "the claimed day pops";
    player->Step(60);
    EXPECT_FALSE(pop->popping());
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Close));
    player->Step(2);
    EXPECT_EQ(TextAt(paths::daily_reward::k_OpenLabel), "Daily") << "nothing more waits today";

    // The next day, while the loadout shows: the button says so, and day 2 pays.
    SetDay(15);
    player->Step(2);
    EXPECT_EQ(TextAt(paths::daily_reward::k_OpenLabel), "Daily!");
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Open));
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Claim));
    EXPECT_EQ(SavedProfile().coins(), 40 + first.coins + game::DailyReward::RewardOf(2).coins);
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Close));

    // The clock turned back a day pays nothing twice.
    SetDay(14);
    player->Step(2);
    EXPECT_EQ(TextAt(paths::daily_reward::k_OpenLabel), "Daily");
    ASSERT_TRUE(player->Tap(paths::daily_reward::k_Open));
    EXPECT_FALSE(claim->interactable);
}

TEST_F(DailyRewardPlay, TheShopSellsUpgradeLevelsForCoins) {
    const int first = game::PowerupUpgrades::PriceOf(1);
    ReturningPlayerAtLoadout(first + 100);
    ASSERT_TRUE(player->Until([&] { return !loadout->isLoadingCharacter(); }, k_LoadFrames));
    ASSERT_TRUE(player->Tap(paths::loadout::k_Store));
    ASSERT_TRUE(player->Until([] { return FindObject(paths::shop::k_UpgradesTab) != nullptr; }, k_LoadFrames));
    ASSERT_TRUE(player->Tap(paths::shop::k_UpgradesTab));
    auto entries = [] {
        std::vector<game::ShopItemListItem*> out;
        SceneObject* content = FindObject(paths::shop::k_UpgradesContent);
        auto* list = Component<game::ShopList>(paths::shop::k_UpgradesList);
        if (!content || !list || list->isLoading()) return out;
        for (int i = 0; i < content->transform().childCount(); ++i)
            if (auto* e = content->transform().GetChild(i)->sceneObject().GetComponent<game::ShopItemListItem>())
                if (!e->sceneObject().isDestroying()) out.push_back(e);
        return out;
    };
    ASSERT_TRUE(player->Until([&] { return entries().size() == 3u; }, k_LoadFrames)) << "magnet, x2, invincible";
    game::ShopItemListItem* magnet = entries()[0];
    EXPECT_EQ(magnet->nameText->text, "Magnet 15 s > 18.8 s") << "a quarter longer at level 1";
    EXPECT_EQ(magnet->countText->text, "0/4");
    EXPECT_EQ(magnet->pricetext->text, std::to_string(first));
    ASSERT_TRUE(player->TapButton(magnet->buyButton.get(), "the magnet upgrade's buy button"));
    EXPECT_EQ(SavedProfile().coins(), 100) << "the level's coins are saved as spent";
    ASSERT_TRUE(player->Until([&] { return entries().size() == 3u; }, k_LoadFrames));
    magnet = entries()[0];
    EXPECT_EQ(magnet->countText->text, "1/4");
    EXPECT_EQ(magnet->nameText->text, "Magnet 18.8 s > 22.5 s");
    EXPECT_EQ(magnet->pricetext->text, std::to_string(game::PowerupUpgrades::PriceOf(2)));
    EXPECT_FALSE(magnet->buyButton->interactable) << "100 coins do not pay for the next level";
    game::PowerupUpgrades saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.LevelOf(game::ConsumableType::COIN_MAG), 1);
}

}  // namespace
