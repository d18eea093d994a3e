/*
 * Builds the accessory tab as one flat run of headers and entries, and sells from it. Populate
 * fixes the list of character names and asks for the entries; LoadedAccessory fills an entry and
 * hooks up its button and its refresh; Buy pays, records, saves and refreshes. The callbacks hold
 * indexes into that name list, not pointers, so character and accessory are looked up again when
 * an entry is filled or refreshed, and a failed lookup leaves the entry as it is.
 */
#include "menus/shop_accessories_list.h"

#include <algorithm>

#include "character/character.h"
#include "character/character_accessories.h"
#include "character/character_database.h"
#include "menus/menu_events.h"
#include "menus/shop_item_list_item.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

// The accessory at `index` of `character`, or null.
CharacterAccessories* AccessoryAt(const Character& character, int index) {
    // An index out of range counts as no accessory; the slot itself may also be null.
    if (index < 0 || index >= static_cast<int>(character.accessories.size())) return nullptr;
    return character.accessories[static_cast<std::size_t>(index)].get();
}

}  // namespace

// An accessory "Hat" of the character "Cat" gives "Cat:Hat". A missing accessory gives an empty
// string, which Buy refuses.
std::string ShopAccessoriesList::CompoundName(const Character& character, int accessoryIndex) {
    CharacterAccessories* accessory = AccessoryAt(character, accessoryIndex);
    return accessory ? character.characterName + ":" + accessory->accessoryName : std::string();
}

void ShopAccessoriesList::Populate() {
    ClearEntries();
    // The names are all in place before the first AddEntry, because the accessory callbacks find
    // their character by its index in this list.
    m_CharacterList.clear();
    if (const CharacterDatabase::Dictionary* characters = CharacterDatabase::dictionary())
        for (const auto& [name, ref] : *characters)
            if (ref && !ref->accessories.empty()) m_CharacterList.push_back(name);
    if (SceneObject* empty = emptyMessage.get()) empty->SetActive(m_CharacterList.empty());

    // Headers and entries share one running number: a first character with two accessories takes
    // 0, 1 and 2, and the next header gets 3.
    int order = 0;
    for (int ci = 0; ci < static_cast<int>(m_CharacterList.size()); ++ci) {
        const std::string name = m_CharacterList[static_cast<std::size_t>(ci)];
        AddEntry(
            "Unable to load header {0}.",
            [name](ShopItemListItem& header) {
                if (header.nameText) header.nameText->text = name;
            },
            &headerPrefab, order++);
        Character* character = CharacterDatabase::GetCharacter(name);
        const int count = character ? static_cast<int>(character->accessories.size()) : 0;
        for (int ai = 0; ai < count; ++ai)
            AddEntry(
                "Unable to load item shop list {0}.",
                [this, ci, ai](ShopItemListItem& entry) { LoadedAccessory(entry, ci, ai); }, nullptr, order++);
    }
}

void ShopAccessoriesList::LoadedAccessory(ShopItemListItem& entry, int characterIndex, int accessoryIndex) {
    if (characterIndex < 0 || characterIndex >= static_cast<int>(m_CharacterList.size())) return;
    Character* character = CharacterDatabase::GetCharacter(m_CharacterList[static_cast<std::size_t>(characterIndex)]);
    CharacterAccessories* accessory = character ? AccessoryAt(*character, accessoryIndex) : nullptr;
    if (!accessory) return;
    entry.ShowPrices(accessory->cost, accessory->premiumCost);
    if (entry.nameText) entry.nameText->text = accessory->accessoryName;
    // An icon that is not a Sprite casts to null, which leaves the entry's picture without a
    // sprite.
    if (entry.icon) entry.icon->sprite = dynamic_cast<Sprite*>(accessory->accessoryIcon.get());
    const std::string compound = CompoundName(*character, accessoryIndex);
    // Copied now, so a click charges the prices shown when the entry was filled.
    const int cost = accessory->cost, premiumCost = accessory->premiumCost;
    Ref<ShopItemListItem> item(&entry);
    if (entry.buyButton)
        entry.buyButton->onClick.Subscribe([this, compound, cost, premiumCost, item] {
            if (Buy(compound, cost, premiumCost)) Celebrate(item.get());
        });
    // The refresh holds the entry by Ref, so one destroyed in the meantime is skipped.
    AddRefresh([this, item, characterIndex, accessoryIndex] {
        if (ShopItemListItem* e = item.get()) RefreshButton(*e, characterIndex, accessoryIndex);
    });
}

void ShopAccessoriesList::RefreshButton(ShopItemListItem& entry, int characterIndex, int accessoryIndex) {
    PlayerData* data = Profile();
    if (!data || characterIndex < 0 || characterIndex >= static_cast<int>(m_CharacterList.size())) return;
    Character* character = CharacterDatabase::GetCharacter(m_CharacterList[static_cast<std::size_t>(characterIndex)]);
    CharacterAccessories* accessory = character ? AccessoryAt(*character, accessoryIndex) : nullptr;
    if (!accessory) return;
    entry.RefreshAffordability(accessory->cost, accessory->premiumCost, data->coins(), data->premium());
    const std::string compound = CompoundName(*character, accessoryIndex);
    const auto& owned = data->characterAccessories();
    // Comes after RefreshAffordability, so that owning the accessory has the last word over
    // whether the player could afford it.
    if (std::find(owned.begin(), owned.end(), compound) != owned.end()) entry.ShowOwned();
}

bool ShopAccessoriesList::Buy(const std::string& compoundName, int cost, int premiumCost) {
    PlayerData* data = Profile();
    if (!data || compoundName.empty()) return false;
    // The test below relies on `||` stopping early: Spend runs only for an accessory not yet
    // owned, and when Spend refuses, nothing is granted or saved.
    const auto& owned = data->characterAccessories();
    // An owned accessory is never paid for twice.
    if (std::find(owned.begin(), owned.end(), compoundName) != owned.end() || !data->Spend(cost, premiumCost)) return false;
    // Granted before the save, so that the payment and the accessory are saved together.
    data->GrantAccessory(compoundName);
    data->SaveAt(SaveMoment::Purchase);
    MenuEvents::Get().itemBought.Raise();
    // The entries stay (the list does not jump back to its top): the bought one turns "Owned".
    Refresh();
    // Tells the click handler to celebrate; the refusals above return false and show no effect.
    return true;
}

void ShopAccessoriesList::DescribeFields(FieldList<ShopAccessoriesList>& f) {
    f.Inherit<ShopList>();
    f.Add("headerPrefab", &ShopAccessoriesList::headerPrefab);
    f.Add("emptyMessage", &ShopAccessoriesList::emptyMessage);
}

RUNNER_REGISTER_TYPE(ShopAccessoriesList)

}  // namespace game
