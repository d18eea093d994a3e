// TrackEvents: what happens to the track in a run, raised by the track
// manager where it happens, for whoever must know: the profile says what the
// run is made of, counts the distance's milestones and drives the missions,
// the head-up display shows the multiplier, the music follows the speed. One
// set per running engine. What happens to the runner is in
// character/run_events.h.
//
// Rules for users: listeners run in the order they subscribed, at the moment
// the track raises the event (its routines and its Update). A Subscription
// from Listen() is harmless once the engine and these events are gone.
#pragma once

#include <string>

#include "character/consumable_type.h"
#include "platform/core/event.h"
#include "platform/runtime/engine_system.h"

namespace game {

class TrackManager;

// What a run is made of, asked for when it is set up.
struct RunSetup {
    std::string characterName;  // the character's template (its catalogue name)
    std::string themeName;      // the track's theme
    int accessory = -1;         // index among the character's accessories; -1 none
};

class TrackEvents final : public platform::EngineSystem {
public:
    // The running engine's track events (made on first use; needs an engine).
    static TrackEvents& Get();

    // A run that is not a rerun is being set up: listeners fill in what it
    // runs with (the profile: the player's chosen character, accessory and
    // theme). Left empty, the run finds no character and does not start.
    platform::Event<RunSetup&> runSettingUp;
    // A run that is not a rerun has its character, theme and track, and its
    // coins, premium and score are 0: missions start measuring it.
    platform::Event<TrackManager&> runStarted;
    // Every frame the track moves the runner, once distance, score and
    // multiplier are this frame's (tutorial frames included).
    platform::Event<TrackManager&> trackAdvanced;
    // The score multiplier took a new value (the speed, a doubler).
    platform::Event<int> multiplierChanged;
    // At the end of a run, the power-up still held in reserve goes back to
    // the player's stock.
    platform::Event<ConsumableType> powerUpReturned;
};

}  // namespace game
