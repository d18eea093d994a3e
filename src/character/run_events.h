// RunEvents: what happens to the runner in a run, raised where it happens,
// for whoever must know: the profile banks the coins, the head-up display
// counts and pops, the run state pauses for an advertisement, the
// advertising wrapper shows one. One set per running engine. What happens to
// the track is in track/track_events.h.
//
// Rules for users:
// - Raisers are the character's controller and collider; listeners are the
//   folders above, which subscribe here instead of being called by the run.
// - Listeners run in the order they subscribed, at the moment the event is
//   raised (the frame stage of the raiser: a pickup during physics, the
//   interstitial due among the delayed calls). A listener that outlives the
//   engine need not unsubscribe: a Subscription from Listen() is harmless
//   once the engine and these events are gone.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/runtime/engine_system.h"

#include "character/run_action.h"

namespace game {

class RunEvents final : public platform::EngineSystem {
public:
    // The running engine's run events (made on first use; needs an engine).
    static RunEvents& Get();

    // An ordinary coin was collected (the run's count has risen already).
    platform::Event<> coinCollected;
    // Coins were given without a coin pickup (an extra life picked up at full
    // lives is worth ExtraLife::k_CoinValue coins); the run's count has risen
    // already. The argument is the number of coins.
    platform::Event<int> coinsGranted;
    // A premium pickup was collected (the run's count has risen already).
    platform::Event<> premiumCollected;
    // The runner's coins, premium or lives in this run changed (a pickup, a
    // hit, a new run's reset, a second chance): counters shown must follow.
    platform::Event<> runnerCountsChanged;
    // The runner hit an obstacle (during physics, its lives already counted):
    // whether the hit cost a life (tutorial hits cost none) and the lives left.
    platform::Event<bool, int> runnerHit;
    // A player's action was taken, whether or not it could do anything now:
    // the runner's moves and reserve by its controller (in its Update, before
    // it moves the body), the pause and resume by the run state (when their
    // control is used, before the frame's updates).
    platform::Event<RunAction> runnerActed;
    // 0.9 s after a hit that left lives: the time for an interstitial, if
    // the advertising wrapper has one; the run pauses for it.
    platform::Event<> interstitialDue;
    // The game scene was entered: an interstitial may be shown, if one is ready.
    platform::Event<> adBreak;
    // A control asked for a rewarded video (shown when one is offered).
    platform::Event<> rewardedVideoWanted;
    // A weekly-track run ended: the recorded run's file text, for the online board.
    platform::Event<const std::string&> weeklyRunRecorded;
};

}  // namespace game
