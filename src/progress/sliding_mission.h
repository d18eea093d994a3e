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
};

}  // namespace game
