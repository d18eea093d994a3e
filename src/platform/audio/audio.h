// Audio: everything the game uses to make sound, in one include.
//
//   AudioClip        sound data (audio_clip.h); SynthClip renders one from a
//                    small descriptor in a content file (synth_clip.h)
//   AudioSource      the emitter component: play, play over, play delayed, stop
//   AudioMixer       groups with levels in dB and exposed parameters
//   AudioListener    the global pause
//   AudioSystem      the voices and the mix, pulled at 48000 Hz stereo by the
//                    device (or a test) through AudioSystem::Mix
//
// All mixing is our own code, so it runs and is tested headless.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth_clip.h"
