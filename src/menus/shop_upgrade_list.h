// ShopUpgradeList: the shop's upgrade tab. One entry per power-up whose time
// an upgrade lengthens (PowerupUpgrades), showing its time now and after the
// next level, the level reached and the coin price of the next one; buying
// records the level (upgrades.json), takes the coins (saved) and rebuilds the
// list. A power-up at the top level shows "Max" on a disabled button.
#pragma once

#include <string>

#include "character/consumable_type.h"
#include "menus/shop_list.h"
#include "progress/powerup_upgrades.h"

namespace game {

class ShopUpgradeList : public ShopList {
public:
    void Populate() override;
    // Buys the next level of `type`; refused, nothing taken, when short of coins or at the top.
    // True when the purchase went through.
    bool Buy(ConsumableType type);

    const PowerupUpgrades& upgrades() const { return m_Upgrades; }

    // "15 s > 18.8 s": a power-up's time at its level and after the next (just "22.5 s" at the top).
    static std::string DescribeTimes(float seconds, float factorNow, float factorNext);

    static void DescribeFields(platform::FieldList<ShopUpgradeList>& f) { f.Inherit<ShopList>(); }

private:
    void RefreshButton(ShopItemListItem& entry, ConsumableType type);
    PowerupUpgrades m_Upgrades;
};

}  // namespace game
