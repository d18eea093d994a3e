// ShopAccessoriesList: the shop's accessory tab. For every character of the
// catalogue that has accessories, a header with the character's name, then
// one entry per accessory with its icon, name and prices. An accessory is
// owned under the compound name "Character:Accessory" (the character's
// characterName, ":" and the accessoryName), the name the loadout looks
// for; an owned accessory shows "Owned" on a disabled button. Buying records
// it, saves and rebuilds the list. With no accessory in the whole catalogue
// the tab shows its `emptyMessage` instead.
#pragma once

#include <string>
#include <vector>

#include "menus/shop_list.h"

namespace game {

class Character;

class ShopAccessoriesList : public ShopList {
public:
    platform::AssetReference headerPrefab;              // the header above a character's accessories
    platform::Ref<platform::SceneObject> emptyMessage;  // shown when no character has accessories

    void Populate() override;

    // The entry of accessory `accessoryIndex` of m_CharacterList[characterIndex], once loaded.
    void LoadedAccessory(ShopItemListItem& entry, int characterIndex, int accessoryIndex);
    // Affordability and "Owned" of one accessory entry.
    void RefreshButton(ShopItemListItem& entry, int characterIndex, int accessoryIndex);
    // Pays `cost` and `premiumCost` and records the accessory `compoundName`; saves and rebuilds.
    // True when the purchase went through.
    bool Buy(const std::string& compoundName, int cost, int premiumCost);

    // "Character:Accessory" for an accessory of `character`.
    static std::string CompoundName(const Character& character, int accessoryIndex);

    static void DescribeFields(platform::FieldList<ShopAccessoriesList>& f);

private:
    // Names of the characters that have accessories, in catalogue order.
    std::vector<std::string> m_CharacterList;
};

}  // namespace game
