/*
 * Enforces the cap by checking the character's lives on each tick, and sends the finished run to
 * the loadout.
 */
#include "flow/single_life_run.h"

#include "character/character_input_controller.h"
#include "flow/game_state.h"
#include "track/track_manager.h"

namespace game {

void SingleLifeRun::OnRunTick(GameState& state) {
    TrackManager* tm = state.trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    // Only counts above 1 are lowered, so 0 is never raised back to 1.
    if (ctrl && ctrl->currentLife() > 1) ctrl->SetCurrentLife(1);
}

bool SingleLifeRun::OnRunEnd(GameState& state) {
    state.QuitToLoadout();
    return false;
}

}  // namespace game
