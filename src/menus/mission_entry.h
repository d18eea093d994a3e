// MissionEntry: one mission slot of the mission screen (MissionUI): the
// description, the reward, and either the progress ("340 / 1000" and a bar) or, for a
// completed mission, the claim button. Fields are set on the slot's template.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class MissionBase;
class MissionUI;

class MissionEntry : public platform::Behaviour {
public:
    platform::Ref<platform::Text> descText;
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::Text> progressText;
    // The progress drawn as a bar: a filled image (optional); its parent, the bar's track, shows with it.
    platform::Ref<platform::Image> progressBar;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Image> background;
    platform::Color notCompletedColor{0.85f, 0.85f, 0.85f, 1};
    platform::Color completedColor{0.2f, 0.6f, 0.25f, 1};

    // Shows `m` in this slot; the claim button (for a complete mission) calls
    // owner->Claim(m). Called by MissionUI::Open on a fresh slot; calling it
    // again replaces the previous claim listener.
    void FillWithMission(MissionBase* m, MissionUI* owner);

    static void DescribeFields(platform::FieldList<MissionEntry>& f);
};

}  // namespace game
