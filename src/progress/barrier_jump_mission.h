// Mission: jump over barriers that block every lane, adding up over runs.
#pragma once

#include "progress/mission_base.h"
#include "platform/math.h"

namespace game {

class BarrierJumpMission final : public MissionBase {
public:
    // Up to this many colliders are examined under the jumping character.
    static constexpr int k_HitColliderCount = 8;
    // Added to the character's box: 0.3 units narrower in x and z, 2 units taller.
    const platform::Vec3 k_CharacterColliderSizeOffset{-0.3f, 2.0f, -0.3f};

    // Target drawn from 20, 50, 75, 100; reward 1 to 4.
    void Created() override;
    MissionType GetMissionType() const override { return MissionType::OBSTACLE_JUMP; }
    // "Jump over 50 barriers".
    std::string GetMissionDesc() const override;
};

}  // namespace game
