// Mission: run a distance within one run (progress starts again every run).
#pragma once

#include "progress/mission_base.h"

namespace game {

class SingleRunMission final : public MissionBase {
public:
    // No progress bar: the mission is reached or not within one run.
    bool HaveProgressBar() const override { return false; }
    // Target drawn from 500, 1000, 1500, 2000; reward 1 to 4.
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::SINGLE_RUN; }
    // "Run 500m in a single run".
    std::string GetMissionDesc() const override;
    // Progress starts again at 0: an unclaimed completed mission loses it here.
    void RunStart(TrackManager* manager) override;
    // Progress = the run's distance so far (world units).
    void Update(TrackManager* manager) override;
};

}  // namespace game
