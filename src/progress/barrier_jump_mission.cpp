#include "progress/barrier_jump_mission.h"

namespace game {

void BarrierJumpMission::Created() {
    static const float k_Targets[4] = {20, 50, 75, 100};
    DrawTarget(k_Targets);
}

std::string BarrierJumpMission::GetMissionDesc() const { return "Jump over " + WholeText(max) + " barriers"; }

}  // namespace game
