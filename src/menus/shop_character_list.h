// ShopCharacterList: the shop's character tab, one entry per character of
// the catalogue (ShopOwnedOnceList has the entries and the purchase).
#pragma once

#include "menus/shop_owned_once_list.h"

namespace game {

class ShopCharacterList : public ShopOwnedOnceList {
public:
    static void DescribeFields(platform::FieldList<ShopCharacterList>& f) { f.Inherit<ShopList>(); }

protected:
    std::vector<std::string> Keys() const override;
    std::optional<Item> Find(const std::string& key) const override;
    bool Owns(const PlayerData& data, const std::string& name) const override;
    void Grant(PlayerData& data, const std::string& name) const override;
    const char* LoadWarning() const override { return "Unable to load character shop list {0}."; }
};

}  // namespace game
