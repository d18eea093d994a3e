// Stem: one layer of the layered music, set up in the scene on the music
// player. All stems play together from the same moment; a stem is heard
// once the run's speed ratio reaches its `startingSpeedRatio`.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

struct Stem {
    platform::Ref<platform::AudioSource> source;  // the emitter that plays this layer (looping, not on awake)
    platform::Ref<platform::AudioClip> clip;      // the layer's music, handed to `source` at each restart
    // Speed ratio (0 slowest .. 1 fastest) from which the layer is heard; 0 or
    // less: heard from the start of a run and in the menus.
    float startingSpeedRatio = 0.0f;

    static void DescribeFields(platform::FieldList<Stem>& f);
};

}  // namespace game
