// SeededRun: a run on the track of the current week. The seed is the day of
// the year (1 for the first of January) divided by seven, taken once when the
// modifier is made, so every run started with a modifier made in the same
// seven-day block gets the same track. Ends in the loadout like the others.
//
// The seed is needed only while the track manager's Begin sets the run up
// (it seeds the generator at once), so from the run's first ticked frame the
// manager's seed is put back to the clock (-1): the ordinary runs that follow
// in the same scene get fresh tracks again.
#pragma once

#include "flow/modifier.h"

namespace game {

class SeededRun : public Modifier {
public:
    static constexpr int k_DaysInAWeek = 7;

    // Takes the seed from the local date (platform::Clock::Now).
    SeededRun();
    // The seed for a given day of the year (1-based).
    static int SeedForDay(int dayOfYear) { return dayOfYear / k_DaysInAWeek; }

    int seed() const { return m_Seed; }

    // Gives the seed to the track manager.
    void OnRunStart(GameState& state) override;
    // Puts the manager's seed back to the clock once the run has been set up.
    void OnRunTick(GameState& state) override;
    // Quits to the loadout; always false.
    bool OnRunEnd(GameState& state) override;

private:
    int m_Seed = 0;
};

}  // namespace game
