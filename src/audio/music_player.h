// MusicPlayer: the game's single, persistent music component. It owns the
// audio mixer and the music's stems (synchronised layers), applies the stored
// volumes of the player's profile to the mixer on its first frame, restarts
// every stem together when a game state changes the lead stem (index 0), and
// fades layers in and out by the run's speed.
//
// Rules for users:
// - One per process: the first one created becomes `instance()` and its
//   object survives scene changes (it must be a root object); any later copy
//   (the scene loaded again) destroys its own object at the end of the frame
//   in which it woke and does nothing else.
// - Game states compare GetStem(0) with their theme and, when it differs,
//   call SetStem(0, theme) and run RestartAllStems() on a host of their own.
// - Every frame the track moves the runner (TrackEvents::trackAdvanced), the
//   live player calls UpdateVolumes with the track's speed ratio.
// - Volumes are emitter volumes 0..1; mixer levels are decibels.
#pragma once

#include <vector>

#include "audio/stem.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/event.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"

namespace game {

class MusicPlayer : public platform::Behaviour {
public:
    // Emitter volume change per second of fading (0 to 1 in 2 s).
    static constexpr float k_FadeSpeed = 0.5f;
    // Seconds between starting the silent stems and bringing the base layers in.
    static constexpr float k_RestartFadeInDelay = 0.05f;
    // Frame rate the game asks for once the music player is up.
    static constexpr int k_TargetFrameRate = 30;
    // Mixer parameters and the profile fields that hold them.
    static constexpr const char* k_MasterVolumeName = "MasterVolume";
    static constexpr const char* k_MusicVolumeName = "MusicVolume";
    static constexpr const char* k_MasterSFXVolumeName = "MasterSFXVolume";

    platform::Ref<platform::AudioMixer> mixer;  // exposes the three volume parameters
    std::vector<Stem> stems;                     // index 0: the lead stem the game states replace
    float maxVolume = 0.1f;                      // emitter volume of a faded-in stem, 0..1

    // The live music player; null before one woke or after it was destroyed.
    static MusicPlayer* instance() { return s_Instance.get(); }

    // Replaces stem `index`'s clip (heard from the next RestartAllStems). An
    // index outside the stems logs "Trying to set an undefined stem" and changes nothing.
    void SetStem(int index, platform::AudioClip* clip);
    // Stem `index`'s clip; null for an index outside the stems.
    platform::AudioClip* GetStem(int index) const;
    // Routine: starts every stem's clip from its beginning on the same output
    // sample, silent, then after 0.05 s of game time brings in the stems with
    // a starting speed ratio of 0 or less. Any behaviour may host it; it ends
    // quietly when the player is destroyed meanwhile.
    platform::Routine RestartAllStems();
    // Moves each stem's volume towards maxVolume (when its starting ratio is
    // at or below `currentSpeedRatio`) or 0, by at most 0.5 x frame time.
    void UpdateVolumes(float currentSpeedRatio);

    // True for a copy that found another player alive and is destroying itself.
    bool isDuplicate() const { return m_Duplicate; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DescribeFields(platform::FieldList<MusicPlayer>& f);

private:
    // First frame: profile levels into the mixer, or the mixer's into a fresh profile.
    void ApplyStoredVolumes();

    static platform::Ref<MusicPlayer> s_Instance;
    bool m_Duplicate = false;
    platform::Subscription m_TrackAdvanced;  // the live player's, on the track's frames
};

}  // namespace game
