// AudioSource: the sound emitter component. It plays its `clip` (Play,
// PlayDelayed), plays other clips over it (PlayOneShot), stops them all
// (Stop), and routes everything it plays into a mixer group.
//
// Rules:
// - Only an enabled source on an active object of a live scene plays; a
//   request otherwise logs a warning and does nothing. Disabling the source,
//   deactivating its object or destroying it stops its sounds. Becoming
//   enabled with `playOnAwake` (the default) and a clip plays the clip.
// - Field changes (volume, pitch, loop, group) reach sounds already playing at
//   the end of the frame; `clip` is taken at the next Play.
// - `outputAudioMixerGroup` names a group as "MixerAddress/GroupPath" or
//   "MixerAddress/GroupName" ("GameMixer/Master/Music", "GameMixer/Music");
//   empty sends the sound straight to the output. A name that resolves to no
//   group logs an error once and plays unrouted. SetOutputGroup routes at run time.
// - A missing clip plays nothing, silently.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/scene.h"

namespace platform {

class AudioSource final : public Behaviour {
public:
    static constexpr float k_MaxPitch = 3.0f;

    Ref<AudioClip> clip;                 // the source's own sound (asset address in files)
    float volume = 1.0f;                 // 0..1, scales everything the source plays
    bool loop = false;                   // the clip repeats until stopped
    bool playOnAwake = true;             // play the clip each time the source becomes enabled
    float pitch = 1.0f;                  // playback speed, 0..3 (1 = as recorded; 0 holds the sound silent)
    std::string outputAudioMixerGroup;   // "MixerAddress/Group", see above
    bool ignoreListenerPause = false;    // keeps playing through the global pause (menu clicks)

    AudioSource() = default;
    ~AudioSource() override;

    // Plays `clip` from its start, replacing the clip sound already playing
    // (one-shots continue).
    void Play();
    // Same, silent for `seconds` (output time, frozen by the global pause) first.
    void PlayDelayed(float seconds);
    // Plays `oneShot` once over the source's other sounds, at the source's
    // volume times `volumeScale` (0..1); Stop ends it too. Null plays nothing.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the clip sound and every one-shot of this source.
    void Stop();
    // True from Play/PlayDelayed until the clip sound ends or is stopped
    // (also while delayed or paused). One-shots do not count.
    bool isPlaying() const;
    // Seconds into the clip sound (0 when not playing or still delayed).
    float time() const;
    // Moves the playing clip sound to `seconds` (nothing when not playing).
    void SetTime(float seconds);

    // The group everything plays into (resolving `outputAudioMixerGroup`); null: straight out.
    AudioMixerGroup* outputGroup();
    // Routes into `group` (null: straight out) and updates `outputAudioMixerGroup`.
    void SetOutputGroup(AudioMixerGroup* group);

    // Linear gain of the source: volume times its group's level (game thread, used by AudioSystem).
    float EffectiveGain();

    void OnEnable() override;
    void OnDisable() override;
    static void DescribeFields(FieldList<AudioSource>& f);

private:
    friend class AudioSystem;
    bool CanPlay(const char* what) const;
    void StartMain(double delaySeconds);

    AudioSystem::VoiceHandle m_Main;
    bool m_HasVoices = false;          // some voice was started and may still refer to this source
    Ref<AudioMixerGroup> m_Output;
    // The outputAudioMixerGroup value m_Output was resolved from, kept in the
    // source itself (a string of its own was allocated again each time a kept
    // obstacle is reused, since its source is made anew): the text when it
    // fits, else a 64-bit hash of it. It is compared every frame.
    static constexpr std::size_t k_KeptNameLength = 62;  // characters
    char m_ResolvedText[k_KeptNameLength];
    std::uint8_t m_ResolvedLength = 0;
    std::uint64_t m_ResolvedHash = 0;
    bool m_Resolved = false;
    bool ResolvedFrom(const std::string& value) const;
    void RememberResolved();
};

}  // namespace platform
