// MissionUI: the popup that lists the player's active missions in three
// slots. A slot holds a MissionEntry (description, reward, and the progress or
// a claim button) for each mission, and the add-mission button (AdsForMission)
// where there is no mission. Open() rebuilds the slots from the profile.
//
// Rules for users:
// - Host Open() on this popup (CallOpen() does): the slots it releases, the
//   add-mission button among them, must not host the routine that rebuilds them.
// - A new Open() supersedes one still loading: the older one drops what it
//   gets, so the popup never shows two sets of slots.
#pragma once

#include <cstdint>

#include "platform/core/reflect.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace platform {
class RectTransform;
class Sprite;
}  // namespace platform

namespace game {

class MissionBase;

class MissionUI : public platform::Behaviour {
public:
    // Slots on the screen: missions first, then add-mission buttons.
    static constexpr int k_SlotCount = 3;

    // The layout container that receives the slots.
    platform::Ref<platform::RectTransform> missionPlace;
    // The mission-entry template (carries a MissionEntry).
    platform::AssetReference missionEntryPrefab;
    // The add-mission button template (carries an AdsForMission).
    platform::AssetReference addMissionButtonPrefab;
    // The premium balance a claimed reward flies to, and the icon that flies; may be empty.
    platform::Ref<platform::RectTransform> rewardCounter;
    platform::Ref<platform::Sprite> rewardIcon;

    // The routine that rebuilds the slots (shows the popup first). Ends with the
    // warning "Unable to load mission entry {0}." / "Unable to load button {0}."
    // when a template cannot be instantiated; the slots made before it stay.
    platform::Routine Open();
    // Shows the popup and starts Open(). Bound to a control;
    // also used by the game-over screen and AdsForMission.
    void CallOpen();
    // Claims a completed mission that is still active (its reward goes to the
    // premium currency, a new mission replaces it, the profile is saved) and
    // rebuilds; anything else is ignored.
    void Claim(MissionBase* m);
    // The same, the reward flying from `from` (the claim button) to rewardCounter.
    void Claim(MissionBase* m, const platform::RectTransform* from);
    // Hides the popup. Bound to a control.
    void Close();

    void OnDisable() override;

    static void DescribeFields(platform::FieldList<MissionUI>& f);

private:
    // Bumped by every Open(): an older rebuild that sees another value stops.
    std::uint32_t m_OpenGeneration = 0;
};

}  // namespace game
