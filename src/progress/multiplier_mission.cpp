#include "progress/multiplier_mission.h"

namespace game {

void MultiplierMission::Created() {
    static const float k_Targets[4] = {3, 5, 8, 10};
    DrawTarget(k_Targets);
}

std::string MultiplierMission::GetMissionDesc() const { return "Reach a x" + WholeText(max) + " multiplier"; }

}  // namespace game
