#include "menus/balance_display.h"

#include <string>

#include "platform/runtime/time.h"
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
    if (!m_Started) {
        m_Started = true;
        m_Coins.Snap(data->coins());
        m_Premium.Snap(data->premium());
        force = true;
    }
    // A screen shown again (back from the shop) counts from what it showed last.
    m_Coins.SetTarget(data->coins());
    m_Premium.SetTarget(data->premium());
    const float dt = force ? 0.0f : Time::deltaTime();
    if (m_Coins.Advance(dt) || force)
        if (Text* t = coinText.get()) t->text = std::to_string(m_Coins.shown());
    if (m_Premium.Advance(dt) || force)
        if (Text* t = premiumText.get()) t->text = std::to_string(m_Premium.shown());
}

RUNNER_REGISTER_TYPE(BalanceDisplay)

}  // namespace game
