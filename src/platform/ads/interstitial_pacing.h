// InterstitialPacing: how a mediation service spaces the interstitials it
// lets through, as the advertising account configures it: none before the
// player has finished a first run in the session, and at least a minimum
// interval between two (counted from the start of the session for the first
// one), so a player who dies quickly is not shown one advertisement per run.
//
// Rules for users: the SDK advances it with unscaled time, tells it of each
// finished run and of each interstitial shown, and asks Allows() before it
// shows one; a refused show fails as a capped placement.
#pragma once

namespace platform {

class InterstitialPacing {
public:
    struct Rules {
        float minIntervalSeconds = 90.0f;  // unscaled seconds between two interstitials (and before the first)
        int finishedRunsBeforeFirst = 1;   // runs finished in the session before any interstitial
    };
    // Rules that let every interstitial through (tests of the SDK itself).
    static Rules Unpaced() { return {0.0f, 0}; }

    InterstitialPacing() = default;
    explicit InterstitialPacing(Rules rules) : m_Rules(rules) {}

    const Rules& rules() const { return m_Rules; }
    void SetRules(Rules rules) { m_Rules = rules; }
    // `seconds` of unscaled time went by.
    void Advance(float seconds) { m_SinceLast += seconds; }
    // The game reports a finished run.
    void NoteRunFinished() { ++m_FinishedRuns; }
    // An interstitial went on screen: the interval starts again.
    void NoteShown() { m_SinceLast = 0; }
    // True when an interstitial may be shown now.
    bool Allows() const {
        return m_FinishedRuns >= m_Rules.finishedRunsBeforeFirst && m_SinceLast >= m_Rules.minIntervalSeconds;
    }

private:
    Rules m_Rules{};
    float m_SinceLast = 0;  // unscaled seconds since the last interstitial, or since the session began
    int m_FinishedRuns = 0;
};

}  // namespace platform
