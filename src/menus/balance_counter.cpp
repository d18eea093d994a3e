/*
 * Turns a polled balance into a counting label: the first call snaps to the value, and later ones
 * start a count and a sign whenever the value leaves the current target.
 */
#include "menus/balance_counter.h"

#include <string>

#include "menus/reward_effects.h"
#include "platform/ui/ui.h"

namespace game {

using namespace platform;

void BalanceCounter::Follow(Text* label, std::int64_t value, float seconds, Canvas* signsOver) {
    bool write = false;
    if (!m_Started) {
        m_Started = true;
        m_Count.Snap(value);
        write = true;
    } else if (value != m_Count.target()) {
        // Taken from the old target, not the number shown: 100 to 150, then 160 in mid-count,
        // gives signs of 50 and 10.
        const std::int64_t change = value - m_Count.target();
        m_Count.SetTarget(value);
        if (label)
            if (RectTransform* rt = label->rectTransform())
                if (RewardEffects* effects = signsOver ? RewardEffects::On(*signsOver) : RewardEffects::For(*rt))
                    effects->Sign(*rt, change);
    }
    if (m_Count.Advance(seconds)) write = true;
    if (write && label) label->text = std::to_string(m_Count.shown());
}

}  // namespace game
