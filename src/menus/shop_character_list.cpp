#include "menus/shop_character_list.h"

#include <algorithm>

#include "character/character.h"
#include "character/character_database.h"
#include "menus/menu_events.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

bool OwnsCharacter(const PlayerData& data, const std::string& name) {
    return std::find(data.characters().begin(), data.characters().end(), name) != data.characters().end();
}

}  // namespace

void ShopCharacterList::Populate() {
    ClearEntries();
    const CharacterDatabase::Dictionary* characters = CharacterDatabase::dictionary();
    if (!characters) return;
    for (const auto& [key, ref] : *characters) {
        if (!ref) continue;
        const std::string name = key;
        AddEntry("Unable to load character shop list {0}.", [this, name](ShopItemListItem& entry) {
            Character* c = CharacterDatabase::GetCharacter(name);
            if (!c) return;
            entry.ShowPrices(c->cost, c->premiumCost);
            if (entry.nameText) entry.nameText->text = c->characterName;
            if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(c->icon.get());
            Ref<ShopItemListItem> item(&entry);
            if (entry.buyButton)
                entry.buyButton->onClick.Subscribe([this, name, item] {
                    if (Buy(name)) Celebrate(item.get());
                });
            AddRefresh([this, item, name] {
                if (ShopItemListItem* e = item.get()) RefreshButton(*e, name);
            });
        });
    }
}

void ShopCharacterList::RefreshButton(ShopItemListItem& entry, const std::string& name) {
    PlayerData* data = Profile();
    Character* c = CharacterDatabase::GetCharacter(name);
    if (!data || !c) return;
    entry.RefreshAffordability(c->cost, c->premiumCost, data->coins(), data->premium());
    if (OwnsCharacter(*data, c->characterName)) entry.ShowOwned();
}

bool ShopCharacterList::Buy(const std::string& name) {
    PlayerData* data = Profile();
    Character* c = CharacterDatabase::GetCharacter(name);
    // An owned character is never paid for twice.
    if (!data || !c || OwnsCharacter(*data, c->characterName) || !data->Spend(c->cost, c->premiumCost)) return false;
    data->GrantCharacter(c->characterName);
    data->SaveAt(SaveMoment::Purchase);
    MenuEvents::Get().itemBought.Raise();
    // The entries stay (the list does not jump back to its top): the bought one turns "Owned".
    Refresh();
    return true;
}

RUNNER_REGISTER_TYPE(ShopCharacterList)

}  // namespace game
