// ShopThemeList: the shop's theme tab. One entry per theme of the catalogue
// with its prices; an owned theme shows "Owned" on a disabled button. Buying
// records the theme in the profile, saves and rebuilds the list.
#pragma once

#include <string>

#include "menus/shop_list.h"

namespace game {

class ShopThemeList : public ShopList {
public:
    void Populate() override;
    // Pays for the theme named `themeName` and records it; saves and rebuilds.
    // True when the purchase went through.
    bool Buy(const std::string& themeName);

    static void DescribeFields(platform::FieldList<ShopThemeList>& f) { f.Inherit<ShopList>(); }

private:
    void RefreshButton(ShopItemListItem& entry, const std::string& themeName);
};

}  // namespace game
