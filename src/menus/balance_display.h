// BalanceDisplay: the player's coin and premium balances on a menu screen
// (the loadout's top bar). The labels follow the profile while shown,
// counting up (or down) to a changed balance (count_up.h); their text is
// rewritten only when the number shown changed.
#pragma once

#include <cstdint>

#include "menus/count_up.h"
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
    CountUp m_Coins, m_Premium;
    bool m_Started = false;  // false until the first balance was shown (it appears at once)
};

}  // namespace game
