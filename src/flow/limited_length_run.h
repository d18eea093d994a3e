// LimitedLengthRun: a run that ends once the track has covered a fixed
// distance. The character dies through the ordinary death path, and two
// seconds later the player is back in the loadout (no popup, no game over).
#pragma once

#include "flow/modifier.h"

namespace game {

class LimitedLengthRun : public Modifier {
public:
    // `dist`: the run's length in world units.
    explicit LimitedLengthRun(float dist) : distance(dist) {}

    float distance;  // world units

    // Takes the character's last life once worldDistance reaches `distance`.
    void OnRunTick(GameState& state) override;
    // Quits to the loadout; always false.
    bool OnRunEnd(GameState& state) override;
};

}  // namespace game
