// BalanceCounter: one balance on a menu screen (coins or premium). The first
// amount shows at once; a changed amount counts to its new value (count_up.h)
// while a sign of the change ("+5", "-750") passes under the label
// (RewardEffects). The label's text is rewritten only when the number shown
// changed.
#pragma once

#include <cstdint>

#include "menus/count_up.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace game {

class BalanceCounter {
public:
    // Follows `value` on `label` (null: counts without showing), `seconds`
    // after the last call. Signs draw over the canvas of `signsOver` (a
    // popup canvas above the label's), else over the label's own.
    void Follow(platform::Text* label, std::int64_t value, float seconds,
                platform::Canvas* signsOver = nullptr);
    std::int64_t shown() const { return m_Count.shown(); }

private:
    CountUp m_Count;
    bool m_Started = false;
};

}  // namespace game
