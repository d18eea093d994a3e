/*
 * Walks the parent chain up to the root multiplying linear gains, so a silent ancestor silences
 * everything below it.
 */
#include "platform/audio/audio_mixer_group.h"

#include "platform/audio/audio_mixer.h"

namespace platform {

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->m_Parent) gain *= AudioMixer::DbToGain(g->m_Volume);
    return gain;
}

}  // namespace platform
