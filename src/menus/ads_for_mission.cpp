#include "menus/ads_for_mission.h"

#include "menus/mission_ui.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

void AdsForMission::OnEnable() {
    if (adsButton) adsButton->sceneObject().SetActive(false);
    if (newMissionText) newMissionText->sceneObject().SetActive(false);
}

void AdsForMission::ShowAds() {}

void AdsForMission::AddNewMission() {
    PlayerData* data = PlayerData::instance();
    if (!data) return;
    // A repeated tap before the screen is rebuilt would add missions that no slot can show.
    if (static_cast<int>(data->missions().size()) >= MissionUI::k_SlotCount) return;
    data->AddMission();
    data->SaveAt(SaveMoment::MissionAdded);
    // Hosted by the screen, not by this panel: the rebuild releases this panel.
    if (MissionUI* screen = missionUI.get()) screen->CallOpen();
}

void AdsForMission::DescribeFields(FieldList<AdsForMission>& f) {
    f.Inherit<Behaviour>();
    f.Add("missionUI", &AdsForMission::missionUI);
    f.Add("newMissionText", &AdsForMission::newMissionText);
    f.Add("adsButton", &AdsForMission::adsButton);
    f.Operation("ShowAds", &AdsForMission::ShowAds);
    f.Operation("AddNewMission", &AdsForMission::AddNewMission);
}

RUNNER_REGISTER_TYPE(AdsForMission)

}  // namespace game
