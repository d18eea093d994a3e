/*
 * Keeps the peak multiplier of a run as progress, so a later drop does not undo it, and words the
 * hint by comparing the drawn target with what speed alone gives.
 */
#include "progress/multiplier_mission.h"

#include "track/track_manager.h"

namespace game {

void MultiplierMission::RunStart(TrackManager*) { progress = 0; }

void MultiplierMission::Update(TrackManager* manager) {
    if (!manager) return;
    float current = static_cast<float>(manager->multiplier());
    if (current > progress) progress = current;
}

void MultiplierMission::Created() {
    static const float k_Targets[4] = {3, 5, 8, 10};
    DrawTarget(k_Targets);
}

std::string MultiplierMission::GetMissionDesc() const { return "Reach a x" + WholeText(max) + " multiplier"; }

int MultiplierMission::SpeedTopMultiplier() {
    // Before the game scene's track manager exists: the game's own track, speedStep 4.
    const TrackManager* tm = TrackManager::instance();
    return 1 + (tm ? tm->speedStep : 4);
}

std::string MultiplierMission::GetMissionHint() const {
    // A target equal to the speed limit is still reachable: with speedStep 4 the limit is 5, so 3
    // and 5 pass, 8 and 10 do not.
    return max > static_cast<float>(SpeedTopMultiplier()) ? "needs the x2 power-up" : "reachable by speed alone";
}

}  // namespace game
