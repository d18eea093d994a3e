// ShopCharacterList: the shop's character tab. One entry per character of
// the catalogue with its prices; an owned character shows "Owned" on a
// disabled button. Buying records the character in the profile, saves and
// rebuilds the list.
#pragma once

#include <string>

#include "menus/shop_list.h"

namespace game {

class Character;

class ShopCharacterList : public ShopList {
public:
    void Populate() override;
    // Pays for the character named `characterName` and records it; saves and rebuilds.
    // True when the purchase went through.
    bool Buy(const std::string& characterName);

    static void DescribeFields(platform::FieldList<ShopCharacterList>& f) { f.Inherit<ShopList>(); }

private:
    void RefreshButton(ShopItemListItem& entry, const std::string& characterName);
};

}  // namespace game
