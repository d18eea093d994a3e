// Score2Multiplier: the "x2" power-up. While it acts, the track's multiplier
// passes through MultiplyModify, which doubles it.
#pragma once

#include "character/consumable.h"

namespace game {

class Score2Multiplier : public Consumable {
public:
    ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
    std::string GetConsumableName() const override { return "x2"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
    // Base start; then the time restarts (it counts from the doubling) and
    // the doubling joins the track manager's multiplier chain.
    platform::Routine Started(CharacterInputController& c) override;
    // Base end, then the doubling leaves the chain.
    void Ended(CharacterInputController& c) override;

    // The multiplier modifier: `multi` x 2.
    static int MultiplyModify(int multi) { return multi * 2; }
    // True while the doubling is in the track manager's chain.
    bool isModifying() const { return m_ModifierId != 0; }

    static void DescribeFields(platform::FieldList<Score2Multiplier>& f) { f.Inherit<Consumable>(); }

private:
    int m_ModifierId = 0;  // id in the chain; 0 while not subscribed
    bool m_Ended = false;
};

}  // namespace game
