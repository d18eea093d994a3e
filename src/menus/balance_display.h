// BalanceDisplay: the player's coin and premium balances on a menu screen
// (the loadout's top bar). The labels follow the profile while shown; their
// text is rewritten only when a balance changed.
#pragma once

#include <cstdint>

#include "platform/scene/scene.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class BalanceDisplay : public platform::Behaviour {
public:
    platform::Ref<platform::Text> coinText;     // coins owned, as a whole number
    platform::Ref<platform::Text> premiumText;  // premium currency owned

    static void DescribeFields(platform::FieldList<BalanceDisplay>& f);

    void OnEnable() override;
    void Update() override;

private:
    void Refresh(bool force);
    std::int64_t m_ShownCoins = -1, m_ShownPremium = -1;  // -1: nothing shown yet
};

}  // namespace game
