/*
 * Adds up slid distance from the differences between successive track distances, so RunStart has
 * to set the baseline before a run's first Update.
 */
#include "progress/sliding_mission.h"

#include "character/character_input_controller.h"
#include "track/track_manager.h"

namespace game {

void SlidingMission::RunStart(TrackManager* manager) {
    // A baseline kept from a run that ended at 800 would make a slide near 0 take about 800 off
    // progress.
    m_PreviousWorldDist = manager ? manager->worldDistance() : 0.0f;
}

void SlidingMission::Update(TrackManager* manager) {
    if (!manager) return;
    float distance = manager->worldDistance();
    CharacterInputController* controller = manager->characterController.get();
    if (controller && controller->isSliding()) progress += distance - m_PreviousWorldDist;
    m_PreviousWorldDist = distance;
}

void SlidingMission::Created() {
    static const float k_Targets[4] = {20, 30, 75, 150};
    DrawTarget(k_Targets);
}

std::string SlidingMission::GetMissionDesc() const { return "Slide for " + WholeText(max) + "m"; }

}  // namespace game
