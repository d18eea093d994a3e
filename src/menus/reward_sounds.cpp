/*
 * Turns three menu events into sounds: between OnEnable and OnDisable, a purchase, a claimed
 * mission or a new best reaches Play, which sounds the matching clip on this object's AudioSource.
 */
#include "menus/reward_sounds.h"

#include "menus/menu_events.h"
#include "platform/audio/audio_source.h"

namespace game {

using namespace platform;

RUNNER_REGISTER_TYPE(RewardSounds)

void RewardSounds::DescribeFields(FieldList<RewardSounds>& f) {
    f.Add("purchaseSound", &RewardSounds::purchaseSound);
    f.Add("claimSound", &RewardSounds::claimSound);
    f.Add("newBestSound", &RewardSounds::newBestSound);
}

void RewardSounds::OnEnable() {
    MenuEvents& events = MenuEvents::Get();
    Ref<RewardSounds> self(this);
    // Captures which field to read, not its clip, so the clip set when the event fires is the one
    // played.
    auto play = [self](Ref<AudioClip> RewardSounds::*clip) {
        return [self, clip] {
            if (RewardSounds* s = self.get()) s->Play((s->*clip).get());
        };
    };
    m_Purchased = events.itemBought.Listen(play(&RewardSounds::purchaseSound));
    m_Claimed = events.missionClaimed.Listen(play(&RewardSounds::claimSound));
    m_NewBest = events.newBest.Listen(play(&RewardSounds::newBestSound));
}

void RewardSounds::OnDisable() {
    m_Purchased.Reset();
    m_Claimed.Reset();
    m_NewBest.Reset();
}

void RewardSounds::Play(AudioClip* clip) {
    AudioSource* source = sceneObject().GetComponent<AudioSource>();
    // An unset clip or an object without an AudioSource means silence, not an error.
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game
