#include "progress/pickup_mission.h"

namespace game {

void PickupMission::Created() {
    static const float k_Targets[4] = {1000, 2000, 3000, 4000};
    DrawTarget(k_Targets);
}

std::string PickupMission::GetMissionDesc() const { return "Pickup " + ShortestText(max) + " fishbones"; }

}  // namespace game
