// Collectable: what the character's body picks up on the coins layer, an
// ordinary coin or a premium pickup. The body asks it what it is and hands
// it back to whoever made it; the track's coins are the implementation.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class Collectable : public platform::Behaviour {
public:
    // True on the premium-currency pickup, false on an ordinary coin.
    virtual bool premium() const = 0;
    // Takes the pickup off the track at once: an ordinary coin goes back to
    // the run's pool, a premium pickup is released to the asset loader.
    virtual void Collect() = 0;
};

}  // namespace game
