// Pins down the shop's lists where the shipped content cannot show it: a
// catalogue without a single accessory (the tab says so), rebuilds and
// closes that overlap entries still on their way (never two sets), an entry
// template that fails (a warning per entry, the rest of the shop goes on),
// and purchases the profile cannot pay for or has made already (refused,
// nothing charged).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/character_database.h"
#include "menus/menu_events.h"
#include "menus/shop_accessories_list.h"
#include "menus/shop_character_list.h"
#include "menus/shop_item_list_item.h"
#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "support/game_fixture.h"

using namespace game;
using namespace platform;

namespace {

class ShopListsTest : public testing_support::GameFixture {
protected:
    std::string AssetsDir() const override { return testing_support::TestDir() + "/menus/fixtures/shop"; }
    void SetUp() override {
        GameFixture::SetUp();
        PlayerData::Create();  // also loads the character catalogue
        ASSERT_TRUE(StepUntil([] { return CharacterDatabase::loaded(); }));
    }
    // A list of type T on a panel of its own, with its entries' container.
    template <class T>
    T* MakeList(const char* name) {
        SceneObject* panel = CreateObject(name);
        T* list = panel->AddComponent<T>();
        list->prefabItem.address = "ShopEntry";
        list->listRoot = CreateObject("Content", &panel->transform())->AddComponent<RectTransform>();
        return list;
    }
    // The entries of a list that are not on their way out, by the name they show.
    static std::vector<std::string> Shown(const ShopList& list) {
        std::vector<std::string> out;
        Transform& t = list.listRoot->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            SceneObject& o = t.GetChild(i)->sceneObject();
            auto* item = o.GetComponent<ShopItemListItem>();
            if (!o.isDestroying() && item) out.push_back(item->nameText->text);
        }
        return out;
    }
    PlayerData& Data() { return *PlayerData::instance(); }
};

TEST_F(ShopListsTest, WithoutAnyAccessoryTheTabShowsItsMessageAndNoHeader) {
    auto* list = MakeList<ShopAccessoriesList>("Accessories");
    list->headerPrefab.address = "ShopHeader";
    list->emptyMessage = CreateObject("Empty", &list->transform());
    list->emptyMessage->SetActive(false);
    list->Open();
    Step(3);
    EXPECT_TRUE(list->emptyMessage->activeSelf());
    EXPECT_TRUE(Shown(*list).empty());
}

TEST_F(ShopListsTest, OverlappingRebuildsAndACloseNeverLeaveASecondSetOfEntries) {
    auto* list = MakeList<ShopCharacterList>("Characters");
    list->Populate();
    list->Populate();  // before the first build's entries arrive
    Step(3);
    EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Other", "Plain"}));
    list->Populate();
    Step(1);
    list->Populate();  // the previous build arrived meanwhile
    Step(3);
    EXPECT_EQ(Shown(*list).size(), 2u);

    list->Populate();
    list->Close();  // closed while its entries load
    Step(3);
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(Assets::PendingCount(), 0);
}

TEST_F(ShopListsTest, AFailingEntryTemplateIsReportedForEachEntry) {
    auto* list = MakeList<ShopCharacterList>("Characters");
    Assets::FailAddress("ShopEntry");
    LogCapture log;
    list->Populate();
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unable to load character shop list ShopEntry."), 2);
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_FALSE(list->isLoading());
}

TEST_F(ShopListsTest, APurchaseThatCannotBePaidOrIsOwnedAlreadyChargesNothing) {
    auto* list = MakeList<ShopCharacterList>("Characters");
    int purchases = 0;  // what the purchase sound answers to
    platform::Subscription heard = MenuEvents::Get().purchased.Listen([&] { ++purchases; });
    struct Case {
        int coins, premium;
        bool bought;
    };
    // "Other" costs 500 coins and 2 premium.
    for (Case c : {Case{499, 5, false}, Case{900, 1, false}, Case{500, 2, true}, Case{900, 9, true}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.premium) + " premium");
        Edit(Data()).characters = {"Plain"};
        Edit(Data()).coins = c.coins;
        Edit(Data()).premium = c.premium;
        purchases = 0;
        list->Buy("Other");
        EXPECT_EQ(purchases, c.bought ? 1 : 0);
        EXPECT_EQ(Data().characters().size(), c.bought ? 2u : 1u);
        EXPECT_EQ(Data().coins(), c.bought ? c.coins - 500 : c.coins);
        EXPECT_EQ(Data().premium(), c.bought ? c.premium - 2 : c.premium);
        // Owned now or before: a second purchase is refused.
        Edit(Data()).characters = {"Plain", "Other"};
        const int coins = Data().coins();
        list->Buy("Other");
        EXPECT_EQ(Data().coins(), coins);
        EXPECT_EQ(Data().characters().size(), 2u);
        EXPECT_EQ(purchases, c.bought ? 1 : 0) << "a refused purchase is not celebrated";
    }
}

}  // namespace
