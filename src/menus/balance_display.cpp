/*
 * Feeds the profile's coin and premium balances to one counter each, on enable and then every
 * frame.
 */
#include "menus/balance_display.h"

#include "platform/runtime/time.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void BalanceDisplay::DescribeFields(FieldList<BalanceDisplay>& f) {
    f.Add("coinText", &BalanceDisplay::coinText);
    f.Add("premiumText", &BalanceDisplay::premiumText);
    f.Add("signsOver", &BalanceDisplay::signsOver);
}

// With zero seconds the first enable still writes the labels, while a later one can start a count
// but does not move it.
void BalanceDisplay::OnEnable() { Refresh(0); }
void BalanceDisplay::Update() { Refresh(Time::deltaTime()); }

void BalanceDisplay::Refresh(float seconds) {
    PlayerData* data = PlayerData::instance();
    // Without a profile the labels keep their text and the counters are not touched.
    if (!data) return;
    // A screen shown again (back from the shop) counts from what it showed last.
    m_Coins.Follow(coinText.get(), data->coins(), seconds, signsOver.get());
    m_Premium.Follow(premiumText.get(), data->premium(), seconds, signsOver.get());
}

RUNNER_REGISTER_TYPE(BalanceDisplay)

}  // namespace game
