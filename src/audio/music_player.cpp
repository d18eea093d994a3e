/*
 * Carries one music object across scene loads, moves volume levels between profile and mixer, and
 * drives the volume of each stem's emitter. Awake settles which copy lives and subscribes it to
 * the track, then Start applies the levels before the first restart sounds. From there a restart
 * sets every emitter's volume outright, while each track step only nudges it towards its target.
 * Both skip a stem without an emitter.
 */
#include "audio/music_player.h"

#include <iterator>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/io/application.h"
#include "platform/runtime/time.h"
#include "progress/player_data.h"
#include "track/track_events.h"
#include "track/track_manager.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(MusicPlayer)

Ref<MusicPlayer> MusicPlayer::s_Instance;

namespace {

struct VolumeBinding {
    const char* parameter;
    float (PlayerData::*field)() const;
};

// The order counts: ApplyStoredVolumes fills its `levels` array by this index and hands the
// entries to SetVolumes as master, music and effects.
const VolumeBinding k_Volumes[] = {
    {MusicPlayer::k_MasterVolumeName, &PlayerData::masterVolume},
    {MusicPlayer::k_MusicVolumeName, &PlayerData::musicVolume},
    {MusicPlayer::k_MasterSFXVolumeName, &PlayerData::masterSFXVolume},
};

bool InRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

}  // namespace

void MusicPlayer::DescribeFields(FieldList<MusicPlayer>& f) {
    f.Inherit<Behaviour>();
    f.Add("mixer", &MusicPlayer::mixer);
    f.Add("stems", &MusicPlayer::stems);
    f.Add("maxVolume", &MusicPlayer::maxVolume).Range(0, 1);
}

void MusicPlayer::Awake() {
    if (s_Instance && s_Instance.get() != this) {
        // The scene that made the first player was loaded again: that one keeps playing.
        m_Duplicate = true;
        // The copy leaves before it subscribes or touches s_Instance. m_Duplicate makes Start do
        // nothing if it still runs before the object is gone.
        Destroy(&sceneObject());
        return;
    }
    s_Instance = this;
    // The music thickens with speed: layers fade in as the run gets faster.
    m_TrackAdvanced = TrackEvents::Get().trackAdvanced.Listen([](TrackManager& track) {
        // Looks the player up at each event instead of capturing `this`, so an event without a
        // live player does nothing.
        if (MusicPlayer* music = instance()) music->UpdateVolumes(track.speedRatio());
    });
    Application::SetTargetFrameRate(k_TargetFrameRate);
    AudioListener::SetPause(false);
    DontDestroyOnLoad(&sceneObject());
}

void MusicPlayer::Start() {
    if (m_Duplicate) return;
    ApplyStoredVolumes();
    StartRoutine(RestartAllStems());
}

void MusicPlayer::OnDestroy() {
    // A duplicate is destroyed while the first player lives on, so only the registered player may
    // clear the pointer.
    if (s_Instance.get() == this) s_Instance.Reset();
    m_TrackAdvanced.Reset();
}

void MusicPlayer::ApplyStoredVolumes() {
    PlayerData::Create();
    PlayerData* profile = PlayerData::instance();
    AudioMixer* m = mixer.get();
    if (!profile) return;
    if (!m) {
        Log::Warning("[audio] MusicPlayer " + name() + " has no mixer; the stored volumes are not applied.");
        return;
    }
    // The master volume alone decides the direction for all three levels: unset copies mixer to
    // profile, anything else copies profile to mixer.
    if (profile->masterVolume() <= PlayerData::k_VolumeUnset) {
        // A fresh profile: the mixer's authored levels become its first volumes
        // (a level the mixer lacks stays as the profile had it).
        float levels[3] = {profile->masterVolume(), profile->musicVolume(), profile->masterSFXVolume()};
        for (std::size_t i = 0; i < std::size(k_Volumes); ++i)
            if (!m->GetFloat(k_Volumes[i].parameter, levels[i]))
                Log::Warning(std::string("[audio] The mixer has no parameter ") + k_Volumes[i].parameter + ".");
        profile->SetVolumes(levels[0], levels[1], levels[2]);
        profile->SaveAt(SaveMoment::VolumesTaken);
        return;
    }
    for (const VolumeBinding& v : k_Volumes)
        if (!m->SetFloat(v.parameter, (profile->*v.field)()))
            Log::Warning(std::string("[audio] Could not set the mixer parameter ") + v.parameter + " from the profile.");
}

void MusicPlayer::SetStem(int index, AudioClip* clip) {
    if (!InRange(index, stems.size())) {
        Log::Error("Trying to set an undefined stem");
        return;
    }
    stems[static_cast<std::size_t>(index)].clip = clip;
}

AudioClip* MusicPlayer::GetStem(int index) const {
    if (!InRange(index, stems.size())) return nullptr;
    return stems[static_cast<std::size_t>(index)].clip.get();
}

Routine MusicPlayer::RestartAllStems() {
    // Any behaviour may host this routine, so it can outlast the player; `self` is tested after
    // the wait, before the stems are touched again.
    Ref<MusicPlayer> self(this);
    // Every Play of this frame is released to the mixer at the frame's end, so
    // the layers start on the same output sample.
    for (Stem& stem : stems) {
        AudioSource* source = stem.source.get();
        if (!source) continue;
        source->clip = stem.clip;
        // Silenced before Play, so a volume left from earlier fading is not heard at the restart.
        source->volume = 0.0f;
        source->Play();
    }
    co_await WaitSeconds(k_RestartFadeInDelay);
    if (!self) co_return;
    for (Stem& stem : stems)
        if (AudioSource* source = stem.source.get()) source->volume = stem.startingSpeedRatio <= 0.0f ? maxVolume : 0.0f;
}

void MusicPlayer::UpdateVolumes(float currentSpeedRatio) {
    // At 30 frames a second a step is about 0.017, so a layer climbs from 0 to a maxVolume of 0.1
    // in about 0.2 s.
    const float step = k_FadeSpeed * Time::deltaTime();
    for (Stem& stem : stems) {
        AudioSource* source = stem.source.get();
        if (!source) continue;
        // The bound is inclusive: a stem starting at 0.5 fades in at a ratio of exactly 0.5 and
        // fades out again when the ratio drops below it.
        const float target = stem.startingSpeedRatio <= currentSpeedRatio ? maxVolume : 0.0f;
        source->volume = math::MoveTowards(source->volume, target, step);
    }
}

}  // namespace game
