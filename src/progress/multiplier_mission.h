// Mission: reach a score multiplier within one run.
#pragma once

#include "progress/mission_base.h"

namespace game {

class MultiplierMission final : public MissionBase {
public:
    // No progress bar: the mission is reached or not within one run.
    bool HaveProgressBar() const override { return false; }
    // Target drawn from 3, 5, 8, 10; reward 1 to 4.
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::MULTIPLIER; }
    // "Reach a x5 multiplier".
    std::string GetMissionDesc() const override;
    // "reachable by speed alone" up to the multiplier the top speed gives
    // (SpeedTopMultiplier), "needs the x2 power-up" above it.
    std::string GetMissionHint() const override;
    // The multiplier the track's top speed gives without power-ups: 1 + the
    // track manager's speedStep (x5 with the game's track).
    static int SpeedTopMultiplier();
    // Progress starts again at 0: the mission records the best multiplier of one run.
    void RunStart(TrackManager* manager) override;
    // Raises progress to the current multiplier when that is higher.
    void Update(TrackManager* manager) override;
};

}  // namespace game
