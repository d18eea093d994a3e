// AudioMixerGroup: one named group of an audio mixer, with its level (the
// rules for levels are at the top of audio_mixer.h).
#pragma once

#include <string>

#include "platform/core/object.h"

namespace platform {

class AudioMixer;

// One group of a mixer; owned by its mixer, referenced by sources with Ref.
class AudioMixerGroup final : public Object {
public:
    const std::string& name() const { return m_Name; }
    // Names from the root, separated by '/': "Master/Music".
    const std::string& path() const { return m_Path; }
    AudioMixerGroup* parent() const { return m_Parent; }
    AudioMixer& mixer() const { return *m_Mixer; }
    // This group's own level in dB (−80..+20).
    float volume() const { return m_Volume; }
    // Linear gain of this group times all its parents' (0 when any is at −80 dB).
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string m_Name, m_Path;
    AudioMixerGroup* m_Parent = nullptr;
    AudioMixer* m_Mixer = nullptr;
    float m_Volume = 0;
    float m_AuthoredVolume = 0;
};

}  // namespace platform
