/*
 * Ends a run at a set distance by zeroing the character's life, then returns to the loadout.
 */
#include "flow/limited_length_run.h"

#include "character/character_input_controller.h"
#include "flow/game_state.h"
#include "track/track_manager.h"

namespace game {

void LimitedLengthRun::OnRunTick(GameState& state) {
    TrackManager* tm = state.trackManager.get();
    if (!tm || tm->worldDistance() < distance) return;
    // Past the limit this repeats on every tick.
    if (CharacterInputController* ctrl = tm->characterController.get()) ctrl->SetCurrentLife(0);
}

bool LimitedLengthRun::OnRunEnd(GameState& state) {
    state.QuitToLoadout();
    return false;
}

}  // namespace game
