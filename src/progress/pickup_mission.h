// Mission: collect coins ("fishbones"), adding up over runs.
#pragma once

#include "progress/mission_base.h"

namespace game {

class PickupMission final : public MissionBase {
public:
    // Target drawn from 1000, 2000, 3000, 4000; reward 1 to 4.
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::PICKUP; }
    // "Pickup 3000 fishbones".
    std::string GetMissionDesc() const override;
    // Forgets the previous run's coin count; progress carries over.
    void RunStart(TrackManager* manager) override;
    // Adds the coins collected since the previous frame (premium pickups do not count).
    void Update(TrackManager* manager) override;

    // The run's coin count at the previous frame.
    std::int32_t previousCoinAmount = 0;
};

}  // namespace game
