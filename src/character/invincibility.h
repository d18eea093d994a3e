// Invincibility: the power-up during which obstacles are ignored; the
// character blinks for its duration.
#pragma once

#include "character/consumable.h"

namespace game {

class Invincibility : public Consumable {
public:
    ConsumableType GetConsumableType() const override { return ConsumableType::INVINCIBILITY; }
    std::string GetConsumableName() const override { return "Invincible"; }
    int GetPrice() const override { return 1500; }
    int GetPremiumCost() const override { return 5; }
    // Base start, then the collider blinks and is invincible for `duration`.
    platform::Routine Started(CharacterInputController& c) override;
    // Base tick, then the collider's invincibility is set again while acting.
    void Tick(CharacterInputController& c) override;
    // Base end, then the collider's invincibility is cleared.
    void Ended(CharacterInputController& c) override;

    static void DescribeFields(platform::FieldList<Invincibility>& f) { f.Inherit<Consumable>(); }

private:
    bool m_Ended = false;
};

}  // namespace game
