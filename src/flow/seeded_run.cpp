/*
 * Lends the track manager a seed for the run's setup and withdraws it on the first tick.
 */
#include "flow/seeded_run.h"

#include "flow/game_state.h"
#include "platform/runtime/clock.h"
#include "track/track_manager.h"

namespace game {

// Integer division: days 1 to 6 give seed 0, days 7 to 13 give seed 1.
SeededRun::SeededRun() : m_Seed(SeedForDay(platform::Clock::Now().dayOfYear)) {}

void SeededRun::OnRunStart(GameState& state) {
    if (TrackManager* tm = state.trackManager.get()) tm->SetTrackSeed(m_Seed);
}

void SeededRun::OnRunTick(GameState& state) {
    TrackManager* tm = state.trackManager.get();
    // Clears only this run's own seed; later ticks no longer match.
    if (tm && tm->trackSeed() == m_Seed) tm->SetTrackSeed(-1);
}

bool SeededRun::OnRunEnd(GameState& state) {
    state.QuitToLoadout();
    return false;
}

}  // namespace game
