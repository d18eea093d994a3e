/*
 * Drives the shop screen: it prepares the profile and catalogues, keeps one tab open and moves the
 * balance counters. Start sets everything up and opens the first tab; from then on the tab buttons
 * go through Switch, which relies on m_OpenList to know what to close. Update reads the profile
 * each frame, so purchases need not tell the counters. CloseScene saves, unloads and then
 * announces the closing.
 */
#include "menus/shop_ui.h"

#include "character/character_database.h"
#include "character/consumable_database.h"
#include "menus/menu_events.h"
#include "menus/shop_list.h"
#include "platform/runtime/coroutine_handler.h"
#include "platform/runtime/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/theme_database.h"

namespace game {

using namespace platform;

void ShopUI::Start() {
    // Comes first because the tab opened at the end of Start reads its balance and stock from the
    // profile.
    PlayerData::Create();
    if (ConsumableDatabase* db = consumableDatabase.get()) db->Load();
    // These two loads run as coroutines, unlike the direct Load call for the power-ups, which the
    // first tab needs at the end of Start.
    CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
    CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
    if (Button* cheat = cheatButton.get()) cheat->interactable = false;
    // The shop always starts on the power-up tab; the others start hidden.
    for (ShopList* list : {characterList.get(), accessoriesList.get(), themeList.get(), upgradeList.get()})
        if (list && list != itemList.get()) list->Close();
    // Stored before opening, so the first Switch finds this tab and closes it.
    m_OpenList = itemList;
    if (ShopList* list = m_OpenList.get()) list->Open();
}

void ShopUI::Update() {
    const PlayerData* data = PlayerData::instance();
    if (!data) return;
    // A purchase counts the balance down under a sign of its price.
    m_Coins.Follow(coinCounter.get(), data->coins(), Time::deltaTime());
    m_Premium.Follow(premiumCounter.get(), data->premium(), Time::deltaTime());
}

void ShopUI::Switch(ShopList* list) {
    // Closing comes before opening, which matters when the button of the current tab is pressed:
    // the tab is hidden, then rebuilt and shown. The other way round it would end up hidden.
    if (ShopList* open = m_OpenList.get()) open->Close();
    // A null list is accepted: the old tab closes and none is open until the next switch.
    m_OpenList = Ref<ShopList>(list);
    if (list) list->Open();
}

void ShopUI::OpenItemList() { Switch(itemList.get()); }
void ShopUI::OpenCharacterList() { Switch(characterList.get()); }
void ShopUI::OpenThemeList() { Switch(themeList.get()); }
void ShopUI::OpenAccessoriesList() { Switch(accessoriesList.get()); }
void ShopUI::OpenUpgradeList() { Switch(upgradeList.get()); }

void ShopUI::CloseScene() {
    // Saving needs a profile, but the unload and the event below happen with or without one.
    if (PlayerData* data = PlayerData::instance()) data->SaveAt(SaveMoment::ShopClosed);
    SceneManager::UnloadScene(k_ShopSceneName);
    // Raised last, after the unload has been requested, so listeners hear of it once the closing
    // is under way.
    MenuEvents::Get().shopClosed.Raise();
}

void ShopUI::LoadScene(const std::string& scene) { SceneManager::LoadScene(scene, LoadSceneMode::Single); }

void ShopUI::DescribeFields(FieldList<ShopUI>& f) {
    f.Inherit<Behaviour>();
    // The strings are registered names, separate from the C++ identifiers; renaming a member does
    // not change the name it is registered under.
    f.Add("consumableDatabase", &ShopUI::consumableDatabase);
    f.Add("itemList", &ShopUI::itemList);
    f.Add("characterList", &ShopUI::characterList);
    f.Add("accessoriesList", &ShopUI::accessoriesList);
    f.Add("themeList", &ShopUI::themeList);
    f.Add("upgradeList", &ShopUI::upgradeList);
    f.Add("coinCounter", &ShopUI::coinCounter);
    f.Add("premiumCounter", &ShopUI::premiumCounter);
    f.Add("cheatButton", &ShopUI::cheatButton);
    f.Operation("OpenItemList", &ShopUI::OpenItemList);
    f.Operation("OpenCharacterList", &ShopUI::OpenCharacterList);
    f.Operation("OpenThemeList", &ShopUI::OpenThemeList);
    f.Operation("OpenAccessoriesList", &ShopUI::OpenAccessoriesList);
    f.Operation("OpenUpgradeList", &ShopUI::OpenUpgradeList);
    f.Operation("CloseScene", &ShopUI::CloseScene);
    f.Operation("CheatCoin", &ShopUI::CheatCoin);
    f.Operation("LoadScene", &ShopUI::LoadScene);
}

RUNNER_REGISTER_TYPE(ShopUI)

}  // namespace game
