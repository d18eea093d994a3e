/*
 * Builds and sells items that a player can hold only once, leaving the catalogue and the ownership
 * record to the virtual methods. The catalogue key travels through the callbacks, and each step
 * calls Find again, so prices and names are read at the moment of use. Buy checks, charges,
 * records and saves, then refreshes the existing entries.
 */
#include "menus/shop_owned_once_list.h"

#include "menus/menu_events.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void ShopOwnedOnceList::Populate() {
    ClearEntries();
    for (const std::string& key : Keys()) {
        // The key is captured by value because the vector returned by Keys is gone by the time the
        // entry arrives.
        AddEntry(LoadWarning(), [this, key](ShopItemListItem& entry) {
            const std::optional<Item> item = Find(key);
            if (!item) return;
            entry.ShowPrices(item->cost, item->premiumCost);
            if (entry.nameText) entry.nameText->text = item->name;
            if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(item->icon);
            Ref<ShopItemListItem> shown(&entry);
            if (entry.buyButton)
                entry.buyButton->onClick.Subscribe([this, key, shown] {
                    if (Buy(key)) Celebrate(shown.get());
                });
            AddRefresh([this, shown, key] {
                if (ShopItemListItem* e = shown.get()) RefreshButton(*e, key);
            });
        });
    }
}

void ShopOwnedOnceList::RefreshButton(ShopItemListItem& entry, const std::string& key) {
    PlayerData* data = Profile();
    const std::optional<Item> item = Find(key);
    if (!data || !item) return;
    entry.RefreshAffordability(item->cost, item->premiumCost, data->coins(), data->premium());
    // Has to follow RefreshAffordability, whose red or black would otherwise cover the grey of a
    // paid price. Ownership is asked by name, not by key, since names are what Grant records.
    if (Owns(*data, item->name)) entry.ShowOwned();
}

bool ShopOwnedOnceList::Buy(const std::string& key) {
    PlayerData* data = Profile();
    const std::optional<Item> item = Find(key);
    // An owned item is never paid for twice.
    if (!data || !item || Owns(*data, item->name) || !data->Spend(item->cost, item->premiumCost)) return false;
    // Payment has been taken at this point, so the item is recorded before the save and both reach
    // it together.
    Grant(*data, item->name);
    data->SaveAt(SaveMoment::Purchase);
    MenuEvents::Get().itemBought.Raise();
    // The entries stay (the list does not jump back to its top): the bought one turns "Owned".
    Refresh();
    return true;
}

}  // namespace game
