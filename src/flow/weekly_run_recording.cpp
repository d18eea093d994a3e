/*
 * Builds a replayable account of one run from events. Begin resets the record, copies the reserve
 * and upgrade levels, and subscribes to the setup and action events; their handlers fill in the
 * rest while the run plays. Finish drops the subscriptions, adds the claimed result and raises the
 * written text.
 */
#include "flow/weekly_run_recording.h"

#include <cmath>

#include "character/character.h"
#include "character/character_database.h"
#include "character/character_input_controller.h"
#include "character/consumable.h"
#include "character/run_events.h"
#include "flow/game_state.h"
#include "platform/runtime/engine.h"
#include "progress/powerup_upgrades.h"
#include "track/track_events.h"
#include "track/track_manager.h"

namespace game {

WeeklyRunRecording::WeeklyRunRecording(int year, int week) {
    m_Run.version = RUNNER_VERSION;
    m_Run.year = year;
    m_Run.week = week;
}

void WeeklyRunRecording::Begin(GameState& state) {
    // Dropped first, so a second Begin without a Finish does not record each action twice.
    m_Subscriptions.clear();
    // Kept aside because the reset below wipes the whole record, including the identity given at
    // construction.
    const int year = m_Run.year, week = m_Run.week;
    m_Run = RecordedRun{};
    m_Run.version = RUNNER_VERSION;
    m_Run.year = year;
    m_Run.week = week;
    m_StartFrame = platform::Engine::Get().frameCount();
    m_Recording = true;

    TrackManager* tm = state.trackManager.get();
    CharacterInputController* ctrl = tm ? tm->characterController.get() : nullptr;
    // The reserve was given to the controller by the loadout as it handed over the run.
    if (const Consumable* reserve = ctrl ? ctrl->inventory.get() : nullptr)
        m_Run.loadout.powerup = reserve->GetConsumableType();
    PowerupUpgrades upgrades;
    upgrades.Load();
    // Slot k holds the level of consumable type k + 1, so slot 0 is type 1.
    for (int k = 0; k < RecordedRun::k_UpgradeKinds; ++k)
        m_Run.loadout.upgrades[static_cast<std::size_t>(k)] = upgrades.LevelOf(static_cast<ConsumableType>(k + 1));

    // The profile has filled the setup by the time this listener, subscribed later, hears it.
    m_Subscriptions.push_back(TrackEvents::Get().runSettingUp.Listen([this](RunSetup& setup) {
        m_Run.loadout.character = setup.characterName;
        m_Run.loadout.theme = setup.themeName;
        m_Run.loadout.accessory = setup.accessory;
    }));
    m_Subscriptions.push_back(RunEvents::Get().runnerActed.Listen([this](RunAction action) {
        // Begun at frame 1000, an action in frame 1030 is stored at step 30.
        const std::int64_t step = platform::Engine::Get().frameCount() - m_StartFrame;
        // The limit is inclusive; later actions are dropped, though Finish still notes the full
        // step count.
        if (step <= RecordedRun::k_MaxSteps) m_Run.inputs.push_back({step, action});
    }));
}

void WeeklyRunRecording::Finish(GameState& state) {
    // Makes a second Finish, or one without a Begin, raise nothing.
    if (!m_Recording) return;
    m_Recording = false;
    m_Subscriptions.clear();
    m_Run.steps = platform::Engine::Get().frameCount() - m_StartFrame;
    if (TrackManager* tm = state.trackManager.get()) {
        m_Run.claimed.score = tm->score();
        m_Run.claimed.distance = static_cast<std::int64_t>(std::floor(tm->worldDistance()));
        if (CharacterInputController* ctrl = tm->characterController.get()) m_Run.claimed.coins = ctrl->coins();
    }
    RunEvents::Get().weeklyRunRecorded.Raise(m_Run.Write());
}

}  // namespace game
