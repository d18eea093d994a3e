#include "progress/sliding_mission.h"

namespace game {

void SlidingMission::Created() {
    static const float k_Targets[4] = {20, 30, 75, 150};
    DrawTarget(k_Targets);
}

std::string SlidingMission::GetMissionDesc() const { return "Slide for " + WholeText(max) + "m"; }

}  // namespace game
