/*
 * Plays a recorded weekly run again through the game's own menu and controls, one step of a small
 * state machine per Input stage. It waits for a usable loadout, starts the challenge, waits for
 * the new run's recording to begin, then feeds in the recorded actions by step number. The result
 * comes from the recording the new run publishes, or from Stop() when that run outlasts the old
 * one. A failure puts its reason in m_Failure and ends in the Done phase.
 */
#include "app/weekly_run_replayer.h"

#include <cmath>
#include <vector>

#include "character/character_input_controller.h"
#include "character/run_events.h"
#include "flow/challenge_menu.h"
#include "flow/challenge_run.h"
#include "flow/game_manager.h"
#include "flow/game_state.h"
#include "flow/loadout_state.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"
#include "track/track_manager.h"

namespace app {

namespace {

// The run state on top with the weekly challenge's recording under way, or null.
const game::WeeklyRunRecording* RecordingUnderWay(game::GameManager& gm) {
    // Each cast gives null for another kind of state or modifier, so a different screen or
    // challenge simply reads as not started yet.
    auto* run = dynamic_cast<game::GameState*>(gm.topState());
    auto* challenge = run ? dynamic_cast<game::ChallengeRun*>(run->currentModifier.get()) : nullptr;
    const game::WeeklyRunRecording* recording = challenge ? challenge->recording() : nullptr;
    return recording && recording->recording() ? recording : nullptr;
}

// Looks the run state up by name, so unlike RecordingUnderWay it does not ask for it to be on top.
game::CharacterInputController* Controller(game::GameManager& gm) {
    auto* run = dynamic_cast<game::GameState*>(gm.FindState("Game"));
    game::TrackManager* tm = run ? run->trackManager.get() : nullptr;
    return tm ? tm->characterController.get() : nullptr;
}

}  // namespace

void WeeklyRunReplayer::Play(game::RecordedRun run) {
    m_Run = std::move(run);
    m_Phase = Phase::Waiting;
    m_WaitFrames = 0;
    m_NextInput = 0;
    // The handler captures `this`, so the subscription must not outlive this object. It is in
    // place before the run starts and so cannot miss its end.
    m_RecordedListener = game::RunEvents::Get().weeklyRunRecorded.Listen([this](const std::string& text) {
        // Ignores recordings published before the replayed run is under way, or after Stop() has
        // already taken the result.
        if (m_Phase != Phase::Running) return;
        std::string why;
        if (!game::RecordedRun::Read(text, m_Recorded, why)) {
            m_Failure = "the replayed run's own recording does not read: " + why;
        } else {
            m_Replayed = m_Recorded.claimed;
            m_Steps = m_Recorded.steps;
        }
        m_Phase = Phase::Done;
    });
}

void WeeklyRunReplayer::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::Input) return;
    switch (m_Phase) {
        case Phase::Idle:
        case Phase::Done: return;
        case Phase::Waiting: StartRun(); break;
        case Phase::Starting:
            if (game::GameManager* gm = game::GameManager::instance())
                if (const game::WeeklyRunRecording* recording = RecordingUnderWay(*gm)) {
                    m_StartFrame = recording->startFrame();
                    m_Phase = Phase::Running;
                    // Feeds in the same frame, so that actions whose step has already come do not
                    // wait for another one.
                    FeedActions();
                    break;
                }
            // StartRun() resets the counter, so this phase has the full k_StartFrames to itself. A
            // run that begins on the last allowed frame still counts, because the recording is
            // looked for first.
            if (++m_WaitFrames > k_StartFrames) {
                m_Failure = "the weekly run did not start";
                m_Phase = Phase::Done;
            }
            break;
        case Phase::Running: FeedActions(); break;
    }
}

void WeeklyRunReplayer::StartRun() {
    if (++m_WaitFrames > k_StartFrames) {
        m_Failure = "the loadout never got ready to start the weekly run";
        m_Phase = Phase::Done;
        return;
    }
    game::GameManager* gm = game::GameManager::instance();
    auto* loadout = gm ? dynamic_cast<game::LoadoutState*>(gm->topState()) : nullptr;
    platform::Button* run = loadout ? loadout->runButton.get() : nullptr;
    // Not a failure: the loadout may still be loading, so the next frame tries again until the
    // wait runs out.
    if (!run || !run->IsInteractable()) return;
    std::vector<game::ChallengeMenu*> menus;
    platform::FindObjectsOfType(menus);
    if (menus.empty()) {
        m_Failure = "the game scene has no challenge menu";
        m_Phase = Phase::Done;
        return;
    }
    // The power-up taken along, as the player's arrows chose it (NONE is always among the choices).
    for (int tries = 0; tries < static_cast<int>(game::ConsumableType::MAX_COUNT); ++tries) {
        if (loadout->powerupToUse() == m_Run.loadout.powerup) break;
        loadout->ChangeConsumable(1);
    }
    // Tested again after the loop, since the last change may have landed on the right power-up or
    // the tries may have run out.
    if (loadout->powerupToUse() != m_Run.loadout.powerup) {
        m_Failure = "the recorded power-up cannot be taken along";
        m_Phase = Phase::Done;
        return;
    }
    // Power-up and accessory are both chosen before PlayChallenge(), so the run starts with the
    // recorded loadout.
    if (game::PlayerData* profile = game::PlayerData::instance()) profile->SelectAccessory(m_Run.loadout.accessory);
    menus.front()->PlayChallenge(static_cast<int>(game::Challenge::WEEKLY));
    m_WaitFrames = 0;
    m_Phase = Phase::Starting;
}

void WeeklyRunReplayer::FeedActions() {
    game::GameManager* gm = game::GameManager::instance();
    // Steps are frames since the new run's recording began: with a start at frame 500, frame 530
    // is step 30, and actions recorded for steps 28 and 30 go out while one for 31 waits.
    const std::int64_t step = platform::Engine::Get().frameCount() - m_StartFrame;
    game::CharacterInputController* ctrl = gm ? Controller(*gm) : nullptr;
    auto* run = gm ? dynamic_cast<game::GameState*>(gm->FindState("Game")) : nullptr;
    // Relies on the inputs being in step order. While the controller or run state is missing
    // nothing is consumed, and the actions due go out together once both are there.
    while (ctrl && run && m_NextInput < m_Run.inputs.size() && m_Run.inputs[m_NextInput].step <= step) {
        const game::RunAction action = m_Run.inputs[m_NextInput++].action;
        // The pause and resume were taken at their control's click, before the
        // frame's updates, as now; the runner's actions wait for its Update.
        if (action == game::RunAction::PAUSE)
            run->PauseByPlayer();
        else if (action == game::RunAction::RESUME)
            run->ResumeByPlayer();
        else
            ctrl->QueueAction(action);
    }
    // Normally the run ends by itself and the listener finishes the replay. The slack lets it end
    // slightly late, and the second limit holds whatever length the recording claims.
    if (step > m_Run.steps + k_SlackSteps || step > game::RecordedRun::k_MaxSteps) Stop();
}

// Reads the result from the live track; without a track manager, m_Replayed stays as it was.
void WeeklyRunReplayer::Stop() {
    // The run outlasted its recording: what it has reached so far is what was replayed.
    game::GameManager* gm = game::GameManager::instance();
    auto* run = gm ? dynamic_cast<game::GameState*>(gm->FindState("Game")) : nullptr;
    if (game::TrackManager* tm = run ? run->trackManager.get() : nullptr) {
        m_Replayed.score = tm->score();
        // Rounded down to whole units, so 1234.9 counts as 1234.
        m_Replayed.distance = static_cast<std::int64_t>(std::floor(tm->worldDistance()));
        if (game::CharacterInputController* ctrl = tm->characterController.get()) m_Replayed.coins = ctrl->coins();
    }
    m_Steps = platform::Engine::Get().frameCount() - m_StartFrame;
    // Also makes the listener ignore a recording that this run may still publish.
    m_Phase = Phase::Done;
}

}  // namespace app
