// WeeklyRunRecording: records a weekly-track run as a RecordedRun while it
// plays: the loadout the run was set up with, every action the runner's
// controller took (RunEvents::runnerActed) at its simulation step, and at the
// end what the player saw. The step of a frame is the engine frames since the
// one in which the run state started the run (step 0); the frames are the
// fixed-rate steps of the simulation (RecordedRun::k_Rate a second).
//
// Rules: ChallengeRun owns one for the weekly challenge and calls Begin at the
// run's start and Finish at its end; Finish raises RunEvents::weeklyRunRecorded
// with the file's text. A recording that was never begun finishes silently.
#pragma once

#include <string>
#include <vector>

#include "flow/recorded_run.h"
#include "platform/core/event.h"

namespace game {

class GameState;

class WeeklyRunRecording {
public:
    // `year` and `week`: the weekly track's (SeededRun's seed).
    WeeklyRunRecording(int year, int week);

    // The run starts (the run state's StartGame, before the track is set up):
    // forgets any earlier run, notes step 0 and starts listening.
    void Begin(GameState& state);
    // The run has ended: stops listening, notes the result and raises the event. Once per Begin.
    void Finish(GameState& state);

    // What has been recorded so far (the steps and result once finished).
    const RecordedRun& run() const { return m_Run; }
    // Between Begin and Finish.
    bool recording() const { return m_Recording; }
    // The engine frame of step 0 (valid once begun).
    std::int64_t startFrame() const { return m_StartFrame; }

private:
    RecordedRun m_Run;
    std::int64_t m_StartFrame = 0;
    bool m_Recording = false;
    std::vector<platform::Subscription> m_Subscriptions;
};

}  // namespace game
