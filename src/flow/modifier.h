// Modifier: the rules of one run. The run state holds one and calls it when
// the run starts (also after a second chance), at the end of every frame in
// which the track is loaded, and two seconds after the character's death.
// The plain Modifier changes nothing and lets the normal ending (popup or
// game-over screen) follow; the variants (LimitedLengthRun, SeededRun,
// SingleLifeRun) end their run themselves by returning to the loadout.
//
// Rules: a modifier lives for one run; the loadout state hands it to the run
// state (GameState::currentModifier) and starts over with a plain one.
#pragma once

namespace game {

class GameState;

class Modifier {
public:
    virtual ~Modifier() = default;

    // Run start, after the lives were set and before the tutorial flag is decided.
    virtual void OnRunStart(GameState& state) {}
    // End of every run-state Tick with a loaded track, after the display refresh.
    virtual void OnRunTick(GameState& state) {}
    // Two seconds after the death. True: the run state goes on with its normal
    // ending; false: the modifier has ended the run itself.
    virtual bool OnRunEnd(GameState& state) { return true; }
};

}  // namespace game
