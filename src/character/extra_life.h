// ExtraLife: the power-up that gives back a life, or coins when the
// character already has the most lives it can hold.
#pragma once

#include "character/consumable.h"

namespace game {

class ExtraLife : public Consumable {
public:
    // A life is added only below this count.
    static constexpr int k_MaxLives = 3;
    // Coins given instead of a life at k_MaxLives.
    static constexpr int k_CoinValue = 10;

    ConsumableType GetConsumableType() const override { return ConsumableType::EXTRALIFE; }
    std::string GetConsumableName() const override { return "Life"; }
    int GetPrice() const override { return 2000; }
    int GetPremiumCost() const override { return 5; }
    // True unless the controller is at its full lives (the inventory keeps it then).
    bool CanBeUsed(CharacterInputController& c) override;
    // Base start (with the effect's loading), then one life or k_CoinValue coins.
    platform::Routine Started(CharacterInputController& c) override;

    static void DescribeFields(platform::FieldList<ExtraLife>& f) { f.Inherit<Consumable>(); }
};

}  // namespace game
