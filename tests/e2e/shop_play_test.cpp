// The shop on the real scenes, through taps: opened from the loadout's Store
// button, its power-up tab shows what a profile cannot afford in red on a
// disabled button, a purchase disables what has become too dear and the
// counters follow by the next frame; a bought theme and accessory show
// "Owned"; closing the shop refreshes the loadout, where the accessory is
// then selectable and worn by the runner in the run. From game over the shop
// closes back onto the game-over screen as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autopilot/scene_paths.h"
#include "character/character.h"
#include "character/character_accessories.h"
#include "menus/shop_item_list_item.h"
#include "menus/shop_list.h"
#include "menus/shop_ui.h"
#include "platform/render/sprite.h"
#include "platform/ui/scroll_rect.h"
#include "play_fixture.h"

using namespace platform;
namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;
using game::ShopItemListItem;

class ShopPlay : public PlayFixture {
protected:
    // A tab's list and the content its entries are laid out under.
    struct Tab {
        const char* list;
        const char* content;
    };
    static constexpr Tab k_Powerups{paths::shop::k_PowerupsList, paths::shop::k_PowerupsContent};
    static constexpr Tab k_Characters{paths::shop::k_CharactersList, paths::shop::k_CharactersContent};
    static constexpr Tab k_Accessories{paths::shop::k_AccessoriesList, paths::shop::k_AccessoriesContent};
    static constexpr Tab k_Themes{paths::shop::k_ThemesList, paths::shop::k_ThemesContent};

    // Once the loadout shows its character, taps the Store button and waits
    // for the power-up tab's entries.
    void OpenShopFromLoadout() {
        ASSERT_TRUE(player->Until(
            [&] { return loadout->previewCharacter() && !loadout->isLoadingCharacter(); }, k_LoadFrames));
        ASSERT_TRUE(player->Tap(paths::loadout::k_Store));
        ASSERT_TRUE(WaitForList(k_Powerups, 4));
    }
    game::ShopUI* Shop() const { return Component<game::ShopUI>("Shop"); }
    // Waits until the list of `tab` is shown with `count` entries.
    bool WaitForList(const Tab& tab, int count) {
        return player->Until(
            [&] {
                auto* list = Component<game::ShopList>(tab.list);
                return list && list->sceneObject().activeInHierarchy() && !list->isLoading() &&
                       static_cast<int>(Entries(tab).size()) == count;
            },
            k_LoadFrames);
    }
    // The entries of a tab, in the order they are shown.
    static std::vector<ShopItemListItem*> Entries(const Tab& tab) {
        std::vector<ShopItemListItem*> out;
        SceneObject* content = FindObject(tab.content);
        if (!content) return out;
        for (int i = 0; i < content->transform().childCount(); ++i)
            if (auto* e = content->transform().GetChild(i)->sceneObject().GetComponent<ShopItemListItem>())
                if (!e->sceneObject().isDestroying()) out.push_back(e);
        return out;
    }
    // The entry of a tab whose name reads `name`; fails the test when there is none.
    static ShopItemListItem* Entry(const Tab& tab, const std::string& name) {
        for (ShopItemListItem* e : Entries(tab))
            if (e->nameText && e->nameText->text == name) return e;
        ADD_FAILURE() << "no entry " << name << " in " << tab.list;
        return nullptr;
    }
    static bool PremiumShown(const ShopItemListItem& e) {
        return e.premiumText && e.premiumText->transform().parent()->sceneObject().activeInHierarchy();
    }
    static bool Red(const Ref<Text>& t) { return t && t->color.r == 1 && t->color.g == 0 && t->color.b == 0; }
    static bool Black(const Ref<Text>& t) { return t && t->color.r == 0 && t->color.g == 0 && t->color.b == 0; }
    static bool Usable(const ShopItemListItem& e) { return e.buyButton && e.buyButton->interactable; }
    static std::string Label(const ShopItemListItem& e) {
        const Text* t = e.buyButtonLabel();
        return t ? t->text : "";
    }
    static bool ShowsOwned(const ShopItemListItem& e) {
        const Image* picture = e.buyButton ? e.buyButton->GetComponent<Image>() : nullptr;
        return !Usable(e) && Label(e) == "Owned" && picture && picture->sprite == e.disabledButtonSprite;
    }
};

TEST_F(ShopPlay, PowerupPricesFollowTheCoinsAndAPurchaseDisablesWhatIsNowTooDear) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.coins = 1000;
        p.premium = 0;
    });
    LoadMainToLoadout();
    OpenShopFromLoadout();
    EXPECT_EQ(Shop()->openList(), Shop()->itemList.get()) << "the shop starts on the power-up tab";
    player->Step();
    EXPECT_EQ(TextAt(paths::shop::k_CoinsValue), "1000");
    EXPECT_EQ(TextAt(paths::shop::k_PremiumValue), "0");

    // Invincibility costs 1500 coins and 5 premium: both prices red, the button disabled.
    ShopItemListItem* invincible = Entry(k_Powerups, "Invincible");
    ASSERT_TRUE(invincible);
    EXPECT_EQ(invincible->pricetext->text, "1500");
    EXPECT_EQ(invincible->premiumText->text, "5");
    EXPECT_TRUE(PremiumShown(*invincible));
    EXPECT_TRUE(Red(invincible->pricetext));
    EXPECT_TRUE(Red(invincible->premiumText));
    EXPECT_FALSE(Usable(*invincible));
    // The coin magnet (750, no premium) is buyable and shows no premium block.
    ShopItemListItem* magnet = Entry(k_Powerups, "Magnet");
    ASSERT_TRUE(magnet);
    EXPECT_EQ(magnet->pricetext->text, "750");
    EXPECT_FALSE(PremiumShown(*magnet));
    EXPECT_TRUE(Black(magnet->pricetext));
    EXPECT_TRUE(Usable(*magnet));
    EXPECT_EQ(magnet->countText->text, "0");

    ASSERT_TRUE(player->TapButton(magnet->buyButton.get(), "the magnet's buy button"));
    EXPECT_EQ(SavedProfile().coins(), 250) << "the purchase is saved at once";
    EXPECT_EQ(SavedProfile().powerupCount(game::ConsumableType::COIN_MAG), 1);
    EXPECT_EQ(magnet->countText->text, "1");
    // Everything above 250 coins is now disabled, the magnet included.
    for (ShopItemListItem* e : Entries(k_Powerups)) {
        SCOPED_TRACE(e->nameText->text);
        EXPECT_FALSE(Usable(*e));
        EXPECT_TRUE(Red(e->pricetext));
    }
    // The balance counts down to the new amount, never past it, under a sign of the price.
    player->Step();
    platform::SceneObject* sign = platform::FindObject("ShopCanvas/RewardEffects/Sign");
    ASSERT_NE(sign, nullptr) << "the price is shown leaving the balance";
    EXPECT_EQ(sign->GetComponent<platform::Text>()->text, "-750");
    int lowest = 1000;
    EXPECT_TRUE(player->UntilDoing([&] { return TextAt(paths::shop::k_CoinsValue) == "250"; },
                                   [&] { lowest = std::min(lowest, std::stoi(TextAt(paths::shop::k_CoinsValue))); },
                                   60));
    EXPECT_GE(lowest, 250);
    EXPECT_TRUE(player->Until([] { return !platform::FindObject("ShopCanvas/RewardEffects/Sign"); }, 90))
        << "the sign goes by itself";
}

TEST_F(ShopPlay, ABoughtThemeAndAccessoryShowOwnedAndTheAccessoryIsWornInTheRun) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.coins = 8400;  // the theme's price, the party hat's and 500 more (assets' prices, tools/content/prices.py)
        p.premium = 25;
    });
    LoadMainToLoadout();
    EXPECT_FALSE(IsShown(paths::loadout::k_AccessorySelector)) << "no accessory owned yet";
    OpenShopFromLoadout();

    // Characters: the one owned shows "Owned" on a disabled button, whatever its price.
    ASSERT_TRUE(player->Tap(paths::shop::k_CharactersTab));
    ASSERT_TRUE(WaitForList(k_Characters, 6));
    ShopItemListItem* zudaza = Entry(k_Characters, "Zudaza");
    ASSERT_TRUE(zudaza);
    EXPECT_TRUE(ShowsOwned(*zudaza));
    EXPECT_FALSE(IsShown(paths::shop::k_PowerupsList)) << "one tab at a time";

    // Themes: buying NightTime (5500 coins, 20 premium) rebuilds the list, which then shows it owned.
    ASSERT_TRUE(player->Tap(paths::shop::k_ThemesTab));
    ASSERT_TRUE(WaitForList(k_Themes, 5));
    ShopItemListItem* night = Entry(k_Themes, "NightTime");
    ASSERT_TRUE(night);
    EXPECT_EQ(Label(*night), "Buy");
    ASSERT_TRUE(player->TapButton(night->buyButton.get(), "NightTime's buy button"));
    ASSERT_TRUE(WaitForList(k_Themes, 5));
    night = Entry(k_Themes, "NightTime");
    ASSERT_TRUE(night);
    EXPECT_TRUE(ShowsOwned(*night));
    EXPECT_EQ(SavedProfile().themes(), (std::vector<std::string>{"Day", "NightTime"}));
    EXPECT_EQ(SavedProfile().coins(), 2900);
    EXPECT_EQ(SavedProfile().premium(), 5);

    // Accessories: a header per character with accessories, then its accessories.
    ASSERT_TRUE(player->Tap(paths::shop::k_AccessoriesTab));
    ASSERT_TRUE(WaitForList(k_Accessories, 20));
    std::vector<std::string> shown;
    for (ShopItemListItem* e : Entries(k_Accessories)) shown.push_back(e->nameText->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Bolt", "Jet Pack", "Radar Dish", "Ember", "Aviator Goggles",
                                               "Hero Cape", "Hopper", "Flower Crown", "Carrot Satchel", "Raccoon",
                                               "Sunglasses", "Loot Backpack", "Baseball Cap", "Waddles", "Top Hat",
                                               "Bow Tie", "Zudaza", "Party Hat", "Headphones", "Winter Scarf"}));
    EXPECT_FALSE(IsShown(paths::shop::k_AccessoriesEmpty));
    ShopItemListItem* headphones = Entry(k_Accessories, "Headphones");  // 3000 coins and 3 premium
    ASSERT_TRUE(headphones);
    EXPECT_FALSE(Usable(*headphones)) << "2900 coins do not pay for it";
    ShopItemListItem* hat = Entry(k_Accessories, "Party Hat");  // 2400 coins
    ASSERT_TRUE(hat);
    // Zudaza's accessories come last: scrolled to the bottom of the list, as a finger would.
    platform::ScrollRect* scroll = Component<platform::ScrollRect>(paths::shop::k_AccessoriesList);
    ASSERT_TRUE(scroll);
    scroll->SetNormalizedPosition({0, 0});
    player->Step(2);
    ASSERT_TRUE(player->TapButton(hat->buyButton.get(), "the party hat's buy button"));
    ASSERT_TRUE(WaitForList(k_Accessories, 20));
    EXPECT_TRUE(ShowsOwned(*Entry(k_Accessories, "Party Hat")));
    EXPECT_EQ(SavedProfile().characterAccessories(), std::vector<std::string>{"Zudaza:Party Hat"});
    EXPECT_EQ(SavedProfile().coins(), 500);

    // Closing the shop refreshes the loadout: the accessory can now be chosen.
    ASSERT_TRUE(player->Tap(paths::shop::k_Close));
    player->Step(2);
    EXPECT_EQ(platform::SceneManager::GetSceneByName("shop"), nullptr);
    ASSERT_TRUE(player->Until([&] { return IsShown(paths::loadout::k_AccessorySelector); }, k_LoadFrames));
    ASSERT_TRUE(player->Until([&] { return !loadout->isLoadingCharacter(); }, k_LoadFrames));
    ASSERT_TRUE(IsShown(paths::loadout::k_ThemeSelect)) << "two themes owned now";
    ASSERT_TRUE(player->Tap(paths::loadout::k_AccessoryNext));
    EXPECT_EQ(TextAt(paths::loadout::k_AccessoryName), "Party Hat");

    // ...and the runner wears it in the run.
    StartRunFromLoadout();
    game::Character* runner = controller->character.get();
    ASSERT_TRUE(runner);
    int worn = 0;
    for (const auto& a : runner->accessories) {
        if (!a || !a->sceneObject().activeInHierarchy()) continue;
        ++worn;
        EXPECT_EQ(a->accessoryName, "Party Hat");
    }
    EXPECT_EQ(worn, 1);
}

TEST_F(ShopPlay, TheShopOpenedFromGameOverClosesBackOntoGameOver) {
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.ftueLevel = 2;
        p.coins = 800;
    });
    LoadMainToLoadout();
    StartRunFromLoadout();
    // No dodging: the runner loses its lives (a hit that pauses the run before an
    // interstitial is resumed) and gives up on the second chance.
    ASSERT_TRUE(player->UntilDoing([&] { return IsShown(paths::second_chance::k_Popup); },
                                   [&] {
                                       if (IsShown(paths::pause::k_Menu)) player->Tap(paths::pause::k_Resume);
                                   },
                                   k_RunFrames));
    ASSERT_TRUE(player->Tap(paths::second_chance::k_GiveUp));
    ASSERT_TRUE(player->Until([&] { return TopState() == "GameOver"; }, k_LoadFrames));
    ASSERT_TRUE(player->TypeInto(paths::game_over::k_NameInput, "Shopper"));

    ASSERT_TRUE(player->Tap(paths::game_over::k_Store));
    ASSERT_TRUE(WaitForList(k_Powerups, 4));
    ShopItemListItem* magnet = Entry(k_Powerups, "Magnet");
    ASSERT_TRUE(magnet);
    ASSERT_TRUE(player->TapButton(magnet->buyButton.get(), "the magnet's buy button"));
    ASSERT_TRUE(player->Tap(paths::shop::k_Close));
    player->Step(2);
    EXPECT_EQ(platform::SceneManager::GetSceneByName("shop"), nullptr);

    // The game-over screen is as it was, name included, and goes on as usual.
    EXPECT_EQ(TopState(), "GameOver");
    EXPECT_TRUE(IsShown(paths::game_over::k_Canvas));
    EXPECT_EQ(Component<platform::InputField>(paths::game_over::k_NameInput)->text(), "Shopper");
    ASSERT_TRUE(player->Tap(paths::game_over::k_Loadout));
    EXPECT_EQ(TopState(), "Loadout");
    EXPECT_EQ(SavedProfile().powerupCount(game::ConsumableType::COIN_MAG), 1);
    EXPECT_EQ(SavedProfile().highscores().front().name, "Shopper");
}

}  // namespace
