// ChallengeRun: the modifier of a challenge run. It plays by the rules of the
// challenge's variant, which it owns and calls, and measures the run: the distance covered and the game seconds the track
// moved. When the run ends it hands the result to its listener before the
// variant returns the player to the loadout, so the loadout can show it.
//
// The weekly challenge's run is also recorded (WeeklyRunRecording): begun
// before the variant seeds the track, finished once the result is handed over.
//
// Order: OnRunStart and OnRunEnd measure, then call the variant; OnRunTick
// measures first, so the sprint's time stops in the frame its distance is
// reached, the frame the variant ends the run.
#pragma once

#include <functional>
#include <memory>

#include "flow/challenge.h"
#include "flow/modifier.h"
#include "flow/weekly_run_recording.h"

namespace game {

class ChallengeRun : public Modifier {
public:
    using Listener = std::function<void(const ChallengeResult&)>;

    // `rules`: the variant (never null); `listener` receives the result once, at the run's end.
    ChallengeRun(Challenge challenge, std::unique_ptr<Modifier> rules, Listener listener);

    // Makes the modifier of `challenge`: SeededRun (this week's seed),
    // LimitedLengthRun(k_SprintDistance) or SingleLifeRun.
    static std::unique_ptr<ChallengeRun> Make(Challenge challenge, Listener listener);

    void OnRunStart(GameState& state) override;
    void OnRunTick(GameState& state) override;
    bool OnRunEnd(GameState& state) override;

    Challenge challenge() const { return m_Result.challenge; }
    const Modifier& rules() const { return *m_Rules; }
    // What has been measured so far.
    const ChallengeResult& result() const { return m_Result; }
    // The weekly track's run as recorded so far; null for the other challenges.
    const WeeklyRunRecording* recording() const { return m_Recording.get(); }

private:
    std::unique_ptr<Modifier> m_Rules;
    Listener m_Listener;
    ChallengeResult m_Result;
    std::unique_ptr<WeeklyRunRecording> m_Recording;  // the weekly challenge's only
    float m_FinishDistance = 0;  // world units: the sprint's length (its LimitedLengthRun's distance)
};

}  // namespace game
