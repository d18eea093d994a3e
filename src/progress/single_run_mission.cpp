/*
 * Progress is overwritten with the track's distance, not summed, so runs of 300 and 400 units
 * leave it at 400, not 700.
 */
#include "progress/single_run_mission.h"

#include "track/track_manager.h"

namespace game {

void SingleRunMission::RunStart(TrackManager*) { progress = 0; }

void SingleRunMission::Update(TrackManager* manager) {
    if (manager) progress = manager->worldDistance();
}

void SingleRunMission::Created() {
    static const float k_Targets[4] = {500, 1000, 1500, 2000};
    DrawTarget(k_Targets);
}

std::string SingleRunMission::GetMissionDesc() const { return "Run " + WholeText(max) + "m in a single run"; }

}  // namespace game
