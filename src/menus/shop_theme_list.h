// ShopThemeList: the shop's theme tab, one entry per theme of the catalogue
// (ShopOwnedOnceList has the entries and the purchase).
#pragma once

#include "menus/shop_owned_once_list.h"

namespace game {

class ShopThemeList : public ShopOwnedOnceList {
public:
    static void DescribeFields(platform::FieldList<ShopThemeList>& f) { f.Inherit<ShopList>(); }

protected:
    std::vector<std::string> Keys() const override;
    std::optional<Item> Find(const std::string& key) const override;
    bool Owns(const PlayerData& data, const std::string& name) const override;
    void Grant(PlayerData& data, const std::string& name) const override;
    const char* LoadWarning() const override { return "Unable to load theme shop list {0}."; }
};

}  // namespace game
