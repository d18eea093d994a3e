// CharacterAccessories: marks a switchable part of a character model (a hat,
// a backpack). The character's `accessories` array lists them; the index in
// that array is the accessory index the player's profile stores.
#pragma once

#include <string>

#include "platform/assets/assets.h"
#include "platform/scene/scene.h"

namespace game {

class CharacterAccessories : public platform::Behaviour {
public:
    std::string accessoryName;  // display name in the loadout and the shop
    int cost = 0;               // price in coins
    int premiumCost = 0;        // price in premium currency
    // Icon shown in the shop and the loadout; may be empty.
    platform::Ref<platform::Asset> accessoryIcon;

    static void DescribeFields(platform::FieldList<CharacterAccessories>& f) {
        f.Inherit<platform::Behaviour>();
        f.Add("accessoryName", &CharacterAccessories::accessoryName);
        f.Add("cost", &CharacterAccessories::cost).Range(0, 1000000000);
        f.Add("premiumCost", &CharacterAccessories::premiumCost).Range(0, 1000000000);
        f.Add("accessoryIcon", &CharacterAccessories::accessoryIcon);
    }
};

}  // namespace game
