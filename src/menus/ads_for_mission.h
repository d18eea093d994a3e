// AdsForMission: the add-mission panel of the mission screen, shown in a slot
// that holds no mission. Its control adds a mission and redraws the screen.
// The advertisement path is switched off: the advertisement button and the
// new-mission label are hidden whenever the panel is shown, and ShowAds does
// nothing.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class MissionUI;

class AdsForMission : public platform::Behaviour {
public:
    platform::Ref<MissionUI> missionUI;            // the mission screen (set by MissionUI::Open)
    platform::Ref<platform::Text> newMissionText;  // hidden whenever the panel is shown
    platform::Ref<platform::Button> adsButton;     // hidden whenever the panel is shown

    // The advertisement button's operation: does nothing (no rewarded path).
    void ShowAds();
    // Adds a mission to the profile, saves, and rebuilds the mission screen.
    // Ignored while the screen's slots are all taken by missions.
    void AddNewMission();

    void OnEnable() override;

    static void DescribeFields(platform::FieldList<AdsForMission>& f);
};

}  // namespace game
