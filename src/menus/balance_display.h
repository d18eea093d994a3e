// BalanceDisplay: the player's coin and premium balances on a menu screen
// (the loadout's top bar). The labels follow the profile while shown
// (balance_counter.h): a changed balance counts to its new value under a sign
// of the change.
#pragma once

#include <cstdint>

#include "menus/balance_counter.h"
#include "platform/scene/scene.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace game {

class BalanceDisplay : public platform::Behaviour {
public:
    platform::Ref<platform::Text> coinText;     // coins owned, as a whole number
    platform::Ref<platform::Text> premiumText;  // premium currency owned
    // The canvas the signs of a change draw over (the popups'
    // canvas, so a claim's "+5" shows over the mission list); none: the labels' own.
    platform::Ref<platform::Canvas> signsOver;

    static void DescribeFields(platform::FieldList<BalanceDisplay>& f);

    void OnEnable() override;
    void Update() override;

private:
    void Refresh(float seconds);
    BalanceCounter m_Coins, m_Premium;
};

}  // namespace game
