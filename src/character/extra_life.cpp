/*
 * Grants a life, or coins at the cap, once the awaited base start has finished, so an effect that
 * must load delays the reward.
 */
#include "character/extra_life.h"

#include "character/character_input_controller.h"
#include "character/run_events.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(ExtraLife)

bool ExtraLife::CanBeUsed(CharacterInputController& c) { return c.currentLife() != c.maxLife; }

Routine ExtraLife::Started(CharacterInputController& c) {
    // Checked after the wait, since the controller may be gone by then.
    Ref<CharacterInputController> ctrl(&c);
    co_await Consumable::Started(c);
    CharacterInputController* cc = ctrl.get();
    if (!cc) co_return;
    // Two lives become three; at three, the coins rise by 10 instead.
    if (cc->currentLife() < k_MaxLives)
        cc->SetCurrentLife(cc->currentLife() + 1);
    else {
        // Coins like those picked up: the player's wallet gets them too.
        cc->SetCoins(cc->coins() + k_CoinValue);
        RunEvents::Get().coinsGranted.Raise(k_CoinValue);
    }
}

}  // namespace game
