// ShopItemList: the shop's power-up tab. One entry per power-up kind the
// catalogue holds, with its prices and the number owned; buying adds one to
// the profile's stock (saved) and refreshes every entry, so what has become
// too dear is disabled at once.
#pragma once

#include <array>

#include "character/consumable_type.h"
#include "menus/shop_list.h"

namespace game {

class ShopItemList : public ShopList {
public:
    // Every power-up kind in ascending order (NONE and MAX_COUNT find no power-up).
    static const std::array<ConsumableType, 6> s_ConsumablesTypes;

    void Populate() override;
    // Pays for one power-up of `type` and adds it to the stock; saves.
    // True when the purchase went through.
    bool Buy(ConsumableType type);

    static void DescribeFields(platform::FieldList<ShopItemList>& f) { f.Inherit<ShopList>(); }

private:
    void RefreshButton(ShopItemListItem& entry, ConsumableType type);
};

}  // namespace game
