// ShopUI: the shop screen, the component of the "shop" scene. The loadout
// and the game-over screen load that scene on top of the game scene; its
// close button unloads it again. Five tabs (power-ups, characters,
// accessories, themes, power-up upgrades), one open at a time, and the coin and premium
// counters, which follow the profile every frame.
//
// Rules for users:
// - On start it reloads the profile from the save file (PlayerData::Create),
//   makes sure the catalogues are loaded and opens the power-up tab.
// - Every purchase saves; closing saves too (SaveMoment::ShopClosed), which
//   writes only when something changed since. Closing while the loadout is
//   on top of the game's states refreshes the loadout, so what was bought
//   shows at once. From game over the screen below stays as it was.
#pragma once

#include <string>

#include "menus/balance_counter.h"
#include "platform/scene/scene.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class ConsumableDatabase;
class ShopList;

class ShopUI : public platform::Behaviour {
public:
    static constexpr const char* k_ShopSceneName = "shop";

    platform::Ref<ConsumableDatabase> consumableDatabase;  // the power-up catalogue
    platform::Ref<ShopList> itemList;
    platform::Ref<ShopList> characterList;
    platform::Ref<ShopList> accessoriesList;
    platform::Ref<ShopList> themeList;
    platform::Ref<ShopList> upgradeList;  // the power-up upgrades (ShopUpgradeList)
    platform::Ref<platform::Text> coinCounter;
    platform::Ref<platform::Text> premiumCounter;
    platform::Ref<platform::Button> cheatButton;  // never usable

    // The tab buttons: close the open list, open their own.
    void OpenItemList();
    void OpenCharacterList();
    void OpenThemeList();
    void OpenAccessoriesList();
    void OpenUpgradeList();
    // The close button: unloads the "shop" scene; refreshes the loadout when it is on top.
    void CloseScene();
    // Loads `scene` in place of every loaded scene (for the screen's controls).
    void LoadScene(const std::string& scene);
    // Does nothing: the shop gives nothing away.
    void CheatCoin() {}

    // The tab currently shown.
    ShopList* openList() const { return m_OpenList.get(); }

    void Start() override;
    void Update() override;

    static void DescribeFields(platform::FieldList<ShopUI>& f);

private:
    void Switch(ShopList* list);

    platform::Ref<ShopList> m_OpenList;
    BalanceCounter m_Coins, m_Premium;
};

}  // namespace game
