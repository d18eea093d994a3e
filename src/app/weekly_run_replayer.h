// WeeklyRunReplayer: plays a recorded weekly-track run again in a game that
// nobody else drives (headless, no bot): once the loadout is ready it picks
// the recorded power-up and accessory, starts the weekly challenge, and gives
// the runner's controller every recorded action at its step (queued before
// the controller's Update of that frame, where the player's were taken). The
// run records itself as any weekly run does; its result is what was replayed.
//
// Rules: an engine service; create it and call Play before the game scene
// loads, with the profile, upgrades and clock already set to the run's
// loadout and week (see run_verifier.h). The engine must step at the run's
// rate (one frame a step). It gives up when the loadout never gets ready, and
// stops a run that outlasts its recorded steps by k_SlackSteps.
#pragma once

#include <cstdint>
#include <string>

#include "flow/recorded_run.h"
#include "platform/core/event.h"
#include "platform/runtime/engine.h"

namespace app {

class WeeklyRunReplayer final : public platform::EngineSystem {
public:
    // Frames the loadout may take to get ready (a minute at the run's rate).
    static constexpr std::int64_t k_StartFrames = 60LL * game::RecordedRun::k_Rate;
    // Steps a replayed run may go on past the recorded ones before it is stopped.
    static constexpr std::int64_t k_SlackSteps = 10LL * game::RecordedRun::k_Rate;

    void Play(game::RecordedRun run);
    void OnStage(platform::FrameStage stage) override;

    // The replay is over: the run ended, was stopped, or could not start.
    bool finished() const { return m_Phase == Phase::Done; }
    // Why the run could not be replayed (empty when it was).
    const std::string& failure() const { return m_Failure; }
    // What the replayed run scored, and its steps (up to where it was stopped).
    const game::RecordedRun::Result& replayed() const { return m_Replayed; }
    std::int64_t steps() const { return m_Steps; }
    // The replayed run's own recording, once it ended by itself.
    const game::RecordedRun& recorded() const { return m_Recorded; }

private:
    enum class Phase { Idle, Waiting, Starting, Running, Done };
    void StartRun();
    void FeedActions();
    void Stop();

    game::RecordedRun m_Run;
    game::RecordedRun m_Recorded;
    game::RecordedRun::Result m_Replayed;
    std::string m_Failure;
    Phase m_Phase = Phase::Idle;
    std::int64_t m_WaitFrames = 0;
    std::int64_t m_StartFrame = 0;
    std::int64_t m_Steps = 0;
    std::size_t m_NextInput = 0;
    platform::Subscription m_RecordedListener;
};

}  // namespace app
