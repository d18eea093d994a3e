/*
 * Fills a shop tab with one entry per power-up kind the database knows and sells copies of them.
 * Populate only requests the entries; the rest happens in the callback that runs when an entry has
 * loaded, which writes its texts and picture, wires the buy button and registers a refresh
 * handler. A click leads to Buy, which changes the profile and then reruns those handlers, so the
 * counts and buttons follow the new balance.
 */
#include "menus/shop_item_list.h"

#include <string>

#include "character/consumable.h"
#include "character/consumable_database.h"
#include "menus/menu_events.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

const std::array<ConsumableType, 6> ShopItemList::s_ConsumablesTypes = {
    ConsumableType::NONE,          ConsumableType::COIN_MAG,  ConsumableType::SCORE_MULTIPLAYER,
    ConsumableType::INVINCIBILITY, ConsumableType::EXTRALIFE, ConsumableType::MAX_COUNT};

void ShopItemList::Populate() {
    ClearEntries();
    for (ConsumableType type : s_ConsumablesTypes) {
        Consumable* c = ConsumableDatabase::GetConsumbale(type);
        if (!c) continue;
        AddEntry("Unable to load item shop list {0}.", [this, type](ShopItemListItem& entry) {
            // Looked up again because this runs after the loop has moved on; only the type is
            // carried over, not the pointer found there.
            Consumable* c = ConsumableDatabase::GetConsumbale(type);
            if (!c) return;
            entry.ShowPrices(c->GetPrice(), c->GetPremiumCost());
            if (entry.nameText) entry.nameText->text = c->GetConsumableName();
            if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(c->icon.get());
            if (entry.countText) entry.countText->sceneObject().SetActive(true);
            // The two handlers below outlive this call, so they hold a Ref and test it instead of
            // keeping the plain reference.
            Ref<ShopItemListItem> item(&entry);
            if (entry.buyButton)
                entry.buyButton->onClick.Subscribe([this, type, item] {
                    if (Buy(type)) Celebrate(item.get());
                });
            // AddRefresh also runs the handler at once, which gives a new entry its count and
            // button state.
            AddRefresh([this, item, type] {
                if (ShopItemListItem* e = item.get()) RefreshButton(*e, type);
            });
        });
    }
}

void ShopItemList::RefreshButton(ShopItemListItem& entry, ConsumableType type) {
    PlayerData* data = Profile();
    Consumable* c = ConsumableDatabase::GetConsumbale(type);
    if (!data || !c) return;
    auto owned = data->consumables().find(type);
    // A kind with no record in the profile counts as 0 owned.
    if (entry.countText) entry.countText->text = std::to_string(owned == data->consumables().end() ? 0 : owned->second);
    entry.RefreshAffordability(c->GetPrice(), c->GetPremiumCost(), data->coins(), data->premium());
}

bool ShopItemList::Buy(ConsumableType type) {
    PlayerData* data = Profile();
    Consumable* c = ConsumableDatabase::GetConsumbale(type);
    // Spend comes last in the chain: a missing profile or an unknown type returns before anything
    // is paid.
    if (!data || !c || !data->Spend(c->GetPrice(), c->GetPremiumCost())) return false;
    data->GrantPowerup(type);
    data->SaveAt(SaveMoment::Purchase);
    MenuEvents::Get().itemBought.Raise();
    // Refreshing keeps the entries in place, so the click handler still has one to celebrate after
    // Buy returns true.
    Refresh();
    return true;
}

RUNNER_REGISTER_TYPE(ShopItemList)

}  // namespace game
