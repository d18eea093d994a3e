// RewardSounds: what a reward sounds like: a till's ring for a purchase, a
// chime for a claimed mission, a fanfare for a new best (MenuEvents). It sits
// on the persistent music player beside the button click, so every screen
// gets the same sounds, and plays them through its object's AudioSource.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class AudioSource;
}

namespace game {

class RewardSounds final : public platform::Behaviour {
public:
    platform::Ref<platform::AudioClip> purchaseSound;  // none: silent
    platform::Ref<platform::AudioClip> claimSound;
    platform::Ref<platform::AudioClip> newBestSound;

    static void DescribeFields(platform::FieldList<RewardSounds>& f);
    // Listens to the menus' rewards while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(platform::AudioClip* clip);
    platform::Subscription m_Purchased;
    platform::Subscription m_Claimed;
    platform::Subscription m_NewBest;
};

}  // namespace game
