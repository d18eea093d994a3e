#include "audio/countdown_sound.h"

#include "platform/runtime/time.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(CountdownSound)

void CountdownSound::DescribeFields(FieldList<CountdownSound>& f) { f.Inherit<Behaviour>(); }

void CountdownSound::OnEnable() {
    m_Source = GetComponent<AudioSource>();
    AudioSource* source = m_Source.get();
    AudioClip* clip = source ? source->clip.get() : nullptr;
    // Without a clip there is nothing to hear: the object goes off on its next frame.
    m_TimeToDisable = clip ? clip->length() : 0.0f;
    if (clip) source->PlayDelayed(k_StartDelay);
}

void CountdownSound::Update() {
    m_TimeToDisable -= Time::deltaTime();
    if (m_TimeToDisable < 0.0f) sceneObject().SetActive(false);
}

}  // namespace game
