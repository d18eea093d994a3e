// Vibration: what the player feels on a phone. A hit that costs a life
// gives a pulse, the last life a longer beat, a tutorial hit and a purchase
// a short tick. The "Vibration" switch of the settings turns it off; it is
// kept in the preferences (on until the player turns it off).
//
// Rules for users: the game manager keeps one while it is enabled; it
// listens to the run's and the shop's events and asks platform::Device.
#pragma once

#include <vector>

#include "platform/core/event.h"

namespace game {

class Vibration {
public:
    static constexpr const char* k_PrefKey = "Vibration";

    // Patterns (on/off milliseconds).
    static const std::vector<int>& TutorialHitPattern();
    static const std::vector<int>& LifeLostPattern();
    static const std::vector<int>& LastLifePattern();
    static const std::vector<int>& PurchasePattern();

    // The player's choice, from the preferences.
    static bool enabled();
    // Stores the choice and saves the preferences at once.
    static void SetEnabled(bool on);

    // Starts listening to the running engine's run and menu events.
    Vibration();

private:
    static void Play(const std::vector<int>& pattern);
    platform::Subscription m_Hit, m_Bought;
};

}  // namespace game
