// RunProgress: what a run does to the player's progress. It tells the track
// what the run is made of (the chosen character, accessory and theme), banks
// every coin and premium pickup into the profile as it is collected, counts
// the distance's milestones (rank, saved as each is passed), lets the
// missions measure the run, and takes back the power-up the run did not use.
//
// Rules: PlayerData::Create starts it listening to the run's and the track's
// events, once per engine; it acts on the shared profile and does nothing
// while there is none.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/runtime/engine_system.h"

namespace game {

class RunProgress final : public platform::EngineSystem {
public:
    // Starts listening for the running engine, unless it already does.
    static void Listen();

private:
    std::vector<platform::Subscription> m_Subscriptions;
};

}  // namespace game
