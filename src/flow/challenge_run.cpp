/*
 * Wraps the rules of a challenge in a modifier that also measures the run. Make picks the rules,
 * the constructor reads from them what the result needs, and the three run hooks fill m_Result
 * from the track manager while passing each call on to the rules. At the end the result goes to
 * the listener. Without a track manager the hooks still reach the rules, but time and distance
 * stay at zero.
 */
#include "flow/challenge_run.h"

#include "flow/game_state.h"
#include "flow/limited_length_run.h"
#include "flow/seeded_run.h"
#include "flow/single_life_run.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/time.h"
#include "track/track_manager.h"

namespace game {

// Null `rules` are replaced by a plain Modifier, so the hooks can call m_Rules unchecked.
ChallengeRun::ChallengeRun(Challenge challenge, std::unique_ptr<Modifier> rules, Listener listener)
    : m_Rules(rules ? std::move(rules) : std::make_unique<Modifier>()), m_Listener(std::move(listener)) {
    m_Result.challenge = challenge;
    if (auto* limited = dynamic_cast<LimitedLengthRun*>(m_Rules.get())) m_FinishDistance = limited->distance;
    if (auto* seeded = dynamic_cast<SeededRun*>(m_Rules.get())) {
        m_Result.seed = seeded->seed();
        m_Result.year = platform::Clock::Now().year;
        m_Recording = std::make_unique<WeeklyRunRecording>(m_Result.year, m_Result.seed);
    }
}

std::unique_ptr<ChallengeRun> ChallengeRun::Make(Challenge challenge, Listener listener) {
    std::unique_ptr<Modifier> rules;
    switch (challenge) {
        case Challenge::WEEKLY: rules = std::make_unique<SeededRun>(); break;
        case Challenge::SPRINT: rules = std::make_unique<LimitedLengthRun>(k_SprintDistance); break;
        case Challenge::ONE_LIFE: rules = std::make_unique<SingleLifeRun>(); break;
    }
    return std::make_unique<ChallengeRun>(challenge, std::move(rules), std::move(listener));
}

void ChallengeRun::OnRunStart(GameState& state) {
    // A new run (not a rerun: challenges never reach the second chance) measures from zero.
    const Challenge challenge = m_Result.challenge;
    // The seed and year were fixed in the constructor, so they are carried over the reset and keep
    // matching the recording made from them.
    const int seed = m_Result.seed, year = m_Result.year;
    m_Result = ChallengeResult{};
    m_Result.challenge = challenge;
    m_Result.seed = seed;
    m_Result.year = year;
    if (m_Recording) m_Recording->Begin(state);
    m_Rules->OnRunStart(state);
}

void ChallengeRun::OnRunTick(GameState& state) {
    if (TrackManager* tm = state.trackManager.get()) {
        // Read before the distance is updated, so the frame that crosses the line still counts.
        // With a finish at 1000, a frame going from 995 to 1003 adds its time and sets `finished`;
        // the next one adds none.
        const bool sprintDone = m_Result.challenge == Challenge::SPRINT && m_Result.finished;
        if (tm->isMoving() && !sprintDone) m_Result.seconds += platform::Time::deltaTime();
        m_Result.distance = tm->worldDistance();
        if (m_Result.challenge == Challenge::SPRINT && m_Result.distance >= m_FinishDistance) m_Result.finished = true;
    }
    m_Rules->OnRunTick(state);
}

bool ChallengeRun::OnRunEnd(GameState& state) {
    if (TrackManager* tm = state.trackManager.get()) m_Result.distance = tm->worldDistance();
    // Other challenges finish however they end; a sprint ended short of its distance stays
    // unfinished.
    if (m_Result.challenge != Challenge::SPRINT) m_Result.finished = true;
    if (m_Listener) {
        // The listener is called once: a run that somehow went on would not report twice.
        Listener listener = std::move(m_Listener);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
        // check above to hold.
        m_Listener = nullptr;
        listener(m_Result);
    }
    if (m_Recording) m_Recording->Finish(state);
    return m_Rules->OnRunEnd(state);
}

}  // namespace game
