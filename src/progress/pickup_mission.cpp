/*
 * Turns the run's coin total into additions to progress, which lasts over runs. RunStart must set
 * the remembered total back to 0, or the next run would be measured against the last one's coins.
 */
#include "progress/pickup_mission.h"

#include "character/character_input_controller.h"
#include "track/track_manager.h"

namespace game {

void PickupMission::RunStart(TrackManager*) { previousCoinAmount = 0; }

void PickupMission::Update(TrackManager* manager) {
    if (!manager) return;
    CharacterInputController* controller = manager->characterController.get();
    if (!controller) return;
    int coins = controller->coins();
    // Only the difference is added: a total going from 12 to 15 adds 3.
    progress += static_cast<float>(coins - previousCoinAmount);
    previousCoinAmount = coins;
}

void PickupMission::Created() {
    static const float k_Targets[4] = {1000, 2000, 3000, 4000};
    DrawTarget(k_Targets);
}

std::string PickupMission::GetMissionDesc() const { return "Pickup " + ShortestText(max) + " fishbones"; }

}  // namespace game
