// CountdownSound: a one-shot sound object (the countdown's beeps). Each time
// its object is switched on it plays its AudioSource's clip after half a
// second and switches itself off again once the clip's length has passed
// since it was switched on. The AudioSource should not play on awake.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"

namespace game {

class CountdownSound : public platform::Behaviour {
public:
    // Seconds between switching on and the start of the clip.
    static constexpr float k_StartDelay = 0.5f;

    // Seconds of game time left before the object switches itself off.
    float timeToDisable() const { return m_TimeToDisable; }

    void OnEnable() override;
    void Update() override;
    static void DescribeFields(platform::FieldList<CountdownSound>& f);

private:
    platform::Ref<platform::AudioSource> m_Source;
    float m_TimeToDisable = 0.0f;
};

}  // namespace game
