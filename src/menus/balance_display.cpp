#include "menus/balance_display.h"

#include <string>

#include "platform/ui/text.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void BalanceDisplay::DescribeFields(FieldList<BalanceDisplay>& f) {
    f.Add("coinText", &BalanceDisplay::coinText);
    f.Add("premiumText", &BalanceDisplay::premiumText);
}

void BalanceDisplay::OnEnable() { Refresh(true); }
void BalanceDisplay::Update() { Refresh(false); }

void BalanceDisplay::Refresh(bool force) {
    PlayerData* data = PlayerData::instance();
    if (!data) return;
    if (force || data->coins() != m_ShownCoins) {
        m_ShownCoins = data->coins();
        if (Text* t = coinText.get()) t->text = std::to_string(data->coins());
    }
    if (force || data->premium() != m_ShownPremium) {
        m_ShownPremium = data->premium();
        if (Text* t = premiumText.get()) t->text = std::to_string(data->premium());
    }
}

RUNNER_REGISTER_TYPE(BalanceDisplay)

}  // namespace game
