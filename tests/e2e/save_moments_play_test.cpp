// When the game writes the save, counted through the files service on the
// real scenes: a power-up purchase writes it once, and the file holds the
// purchase the moment it is made (what a start after a kill right then would
// read); a balance equal to the price buys and leaves nothing, and a tap the
// balance no longer covers buys and writes nothing; closing the settings,
// closing the shop and quitting each write once after a change and not at
// all without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autopilot/scene_paths.h"
#include "menus/shop_item_list.h"
#include "menus/shop_item_list_item.h"
#include "menus/shop_list.h"
#include "menus/shop_ui.h"
#include "platform/io/files.h"
#include "play_fixture.h"

using namespace platform;

namespace paths = game::scene_paths;

namespace {

using e2e::PlayFixture;
using game::SaveMoment;

class SaveMomentsPlay : public PlayFixture {
protected:
    std::uint64_t Writes() const { return Files::WritesOf(data.File("save.bin")); }

    // Taps the loadout's Store button and waits for the power-up tab's four entries.
    void OpenShop() {
        ASSERT_TRUE(
            player->Until([&] { return loadout->previewCharacter() && !loadout->isLoadingCharacter(); }, k_LoadFrames));
        ASSERT_TRUE(player->Tap(paths::loadout::k_Store));
        ASSERT_TRUE(player->Until(
            [&] {
                auto* list = PowerupList();
                return list && list->sceneObject().activeInHierarchy() && !list->isLoading() && Magnet() != nullptr;
            },
            k_LoadFrames));
    }
    static game::ShopItemList* PowerupList() { return Component<game::ShopItemList>(paths::shop::k_PowerupsList); }
    // The magnet's entry in the power-up tab, or null before it is shown.
    static game::ShopItemListItem* Magnet() {
        SceneObject* content = FindObject(paths::shop::k_PowerupsContent);
        if (!content) return nullptr;
        for (int i = 0; i < content->transform().childCount(); ++i)
            if (auto* e = content->transform().GetChild(i)->sceneObject().GetComponent<game::ShopItemListItem>())
                if (!e->sceneObject().isDestroying() && e->nameText && e->nameText->text == "Magnet") return e;
        return nullptr;
    }
};

TEST_F(SaveMomentsPlay, APowerupPurchaseWritesTheSaveOnceAndAtOnce) {
    // The magnet costs 750 coins: exactly what the player has.
    WriteProfile([](game::PlayerData::Fields& p) {
        p.tutorialDone = true;
        p.coins = 750;
    });
    LoadMainToLoadout();
    OpenShop();
    game::ShopItemListItem* magnet = Magnet();
    ASSERT_TRUE(magnet && magnet->buyButton && magnet->buyButton->interactable);

    const std::uint64_t before = Writes();
    ASSERT_TRUE(player->TapButton(magnet->buyButton.get(), "the magnet's buy button"));
    EXPECT_EQ(Writes(), before + 1) << "a purchase writes and fsyncs the save once";
    EXPECT_EQ(Profile()->lastSavedAt(), SaveMoment::Purchase);
    // The file as a start after a kill right now would read it.
    const game::PlayerData onDisk = SavedProfile();
    EXPECT_EQ(onDisk.coins(), 0) << "a balance equal to the price buys and leaves nothing";
    EXPECT_EQ(onDisk.powerupCount(game::ConsumableType::COIN_MAG), 1);

    // A tap that reaches the shop after the balance fell short (a stale button) buys and writes nothing.
    PowerupList()->Buy(game::ConsumableType::COIN_MAG);
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(Profile()->powerupCount(game::ConsumableType::COIN_MAG), 1);
    EXPECT_EQ(SavedProfile().powerupCount(game::ConsumableType::COIN_MAG), 1);
}

TEST_F(SaveMomentsPlay, ClosingTheSettingsOrTheShopAndQuittingWriteOnceAfterAChangeAndNotWithoutOne) {
    struct Case {
        const char* what;
        SaveMoment moment;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"closing the settings", SaveMoment::SettingsClosed,
         [&] { ASSERT_TRUE(player->Tap(paths::loadout::k_Settings)); },
         [&] { ASSERT_TRUE(player->Tap(paths::settings::k_Close)); }},
        {"closing the shop", SaveMoment::ShopClosed, [&] { OpenShop(); },
         [&] { ASSERT_TRUE(player->Tap(paths::shop::k_Close)); }},
        {"quitting", SaveMoment::Quit, [] {}, [&] { manager->OnApplicationQuit(); }},
    };
    WriteProfile([](game::PlayerData::Fields& p) { p.tutorialDone = true; });
    LoadMainToLoadout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        const std::int32_t coins = Profile()->coins() + 5;
        Profile()->EarnCoins(5);
        std::uint64_t before = Writes();
        c.close();
        player->Step();
        EXPECT_EQ(Writes(), before + 1);
        EXPECT_EQ(Profile()->lastSavedAt(), c.moment);
        EXPECT_EQ(SavedProfile().coins(), coins);

        c.open();
        before = Writes();
        c.close();
        player->Step();
        EXPECT_EQ(Writes(), before) << "nothing changed since the last write";
    }
}

}  // namespace
