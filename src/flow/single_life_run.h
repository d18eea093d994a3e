// SingleLifeRun: a run with one life. The run starts with the full lives and
// the first frame caps them at one (so does every frame after an extra-life
// power-up); the first hit ends the run in the loadout.
#pragma once

#include "flow/modifier.h"

namespace game {

class SingleLifeRun : public Modifier {
public:
    // Caps the character's lives at 1.
    void OnRunTick(GameState& state) override;
    // Quits to the loadout; always false.
    bool OnRunEnd(GameState& state) override;
};

}  // namespace game
