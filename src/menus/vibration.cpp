/*
 * Turns hit and purchase events into vibration patterns. The constructor subscribes two handlers,
 * and both end in Play, which reads the stored switch at each event, so a SetEnabled call counts
 * from the next event without subscribing again.
 */
#include "menus/vibration.h"

#include "character/run_events.h"
#include "menus/menu_events.h"
#include "platform/io/device.h"
#include "platform/io/prefs.h"

namespace game {

const std::vector<int>& Vibration::TutorialHitPattern() {
    static const std::vector<int> s_Pattern{30};
    return s_Pattern;
}
const std::vector<int>& Vibration::LifeLostPattern() {
    static const std::vector<int> s_Pattern{80};
    return s_Pattern;
}
const std::vector<int>& Vibration::LastLifePattern() {
    // On for 120 ms, off for 60, on for 220: 400 ms in all.
    static const std::vector<int> s_Pattern{120, 60, 220};
    return s_Pattern;
}
const std::vector<int>& Vibration::PurchasePattern() {
    static const std::vector<int> s_Pattern{25};
    return s_Pattern;
}

bool Vibration::enabled() { return platform::Prefs::GetInt(k_PrefKey, 1) != 0; }

void Vibration::SetEnabled(bool on) {
    platform::Prefs::SetInt(k_PrefKey, on ? 1 : 0);
    platform::Prefs::Save();
}

Vibration::Vibration() {
    m_Hit = RunEvents::Get().runnerHit.Listen([](bool lifeLost, int livesLeft) {
        // Tested first, so livesLeft matters only when a life was lost: 1 left plays 80 ms, 0 the
        // long beat.
        if (!lifeLost)
            Play(TutorialHitPattern());
        else
            Play(livesLeft > 0 ? LifeLostPattern() : LastLifePattern());
    });
    m_Bought = MenuEvents::Get().itemBought.Listen([] { Play(PurchasePattern()); });
}

void Vibration::Play(const std::vector<int>& pattern) {
    if (enabled()) platform::Device::Vibrate(pattern);
}

}  // namespace game
