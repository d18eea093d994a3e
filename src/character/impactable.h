// Impactable: what the character's body stumbles over on the obstacle layer.
// The body tells it that it was hit; the track's obstacles are the
// implementations. Something on that layer without one is simply released.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class Impactable : public platform::Behaviour {
public:
    // Called by the character's collider on what it ran into.
    virtual void Impacted() = 0;
};

}  // namespace game
