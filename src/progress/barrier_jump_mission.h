// Mission: jump over barriers that block every lane, adding up over runs.
#pragma once

#include <array>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "progress/mission_base.h"

namespace platform {
class Collider;
}

namespace game {

class Obstacle;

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
    // Forgets the last barrier counted and clears the hit buffer; progress carries over.
    void RunStart(TrackManager* manager) override;
    // While the character jumps: counts each all-lane barrier found in the box
    // between the character and the ground, once while it stays under it.
    void Update(TrackManager* manager) override;

private:
    platform::Ref<Obstacle> m_Previous;  // the last barrier counted
    // Fixed buffer of the overlap query, so the per-frame check allocates nothing.
    std::array<platform::Collider*, k_HitColliderCount> m_Hits{};
};

}  // namespace game
