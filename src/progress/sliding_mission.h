// Mission: slide for a distance, adding up over runs.
#pragma once

#include "progress/mission_base.h"

namespace game {

class SlidingMission final : public MissionBase {
public:
    // Target drawn from 20, 30, 75, 150; reward 1 to 4.
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::SLIDING; }
    // "Slide for 75m".
    std::string GetMissionDesc() const override;
    // Remembers where the run starts; progress carries over.
    void RunStart(TrackManager* manager) override;
    // Adds this frame's distance while the character slides; the distance is
    // remembered every frame so running never counts at the next slide.
    void Update(TrackManager* manager) override;

private:
    float m_PreviousWorldDist = 0;  // the run's distance at the previous frame (world units)
};

}  // namespace game
