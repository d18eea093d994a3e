/*
 * Starts and stops a source's sounds through AudioSystem and works out the mixer group and gain
 * they play with. The clip sound is tracked by one voice handle, which Play replaces; one-shots
 * keep no handle and end on their own or through StopAll. The group name is resolved on demand and
 * the result, even a failed one, is remembered until the text changes.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/assets.h"
#include "platform/core/log.h"

namespace platform {

RUNNER_REGISTER_TYPE(AudioSource)

void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip);
    f.Add("volume", &AudioSource::volume).Range(0, 1);
    f.Add("loop", &AudioSource::loop);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
    f.Add("pitch", &AudioSource::pitch).Range(-3, 3);
    f.Add("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    f.Add("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    f.Inherit<Behaviour>();
}

AudioSource::~AudioSource() {
    // Only sources that started a voice look the service up: templates and
    // sources destroyed after the audio service shut down never need it.
    if (m_HasVoices && Engine::Exists())
        if (auto* audio = Engine::Get().FindSystem<AudioSystem>()) audio->StopAll(*this);
}

// The text in `what` completes the warning's "Can't ...".
bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("[audio] Can't ") + what + " on \"" + (hasOwner() ? name() : std::string("?")) +
                 "\": its object is inactive or the AudioSource is disabled.");
    return false;
}

// A refused request returns before the old sound is touched. Past that check the old sound is
// stopped first, so playing with a missing or empty clip leaves the source without a clip sound.
// Asking for the clip's data may synthesise it on the spot.
void AudioSource::StartMain(double delaySeconds) {
    if (!CanPlay("play")) return;
    AudioSystem& audio = AudioSystem::Get();
    audio.Stop(m_Main);
    m_Main = {};
    AudioClip* c = clip.get();
    if (!c || !c->data()) return;
    m_Main = audio.Start(*this, c->data(), 1.0f, true, delaySeconds);
    m_HasVoices = true;
}

void AudioSource::Play() { StartMain(0.0); }

void AudioSource::PlayDelayed(float seconds) { StartMain(seconds); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot || !oneShot->data()) return;
    AudioSystem::Get().Start(*this, oneShot->data(), volumeScale, false, 0.0);
    // Set so that Stop and the destructor know to look for voices, as no handle to the one-shot is
    // kept.
    m_HasVoices = true;
}

void AudioSource::Stop() {
    m_Main = {};
    if (!m_HasVoices) return;
    AudioSystem::Get().StopAll(*this);
}

// The slot test comes first, so a source that has not played does not create the audio service
// just by being asked.
bool AudioSource::isPlaying() const { return m_Main.slot >= 0 && AudioSystem::Get().IsActive(m_Main); }

float AudioSource::time() const {
    return m_Main.slot >= 0 ? static_cast<float>(AudioSystem::Get().TimeOf(m_Main)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (m_Main.slot >= 0) AudioSystem::Get().Seek(m_Main, seconds);
}

namespace {
// Bytes are read as unsigned char so that values above 127 are not sign-extended into the upper
// bits of the hash.
std::uint64_t GroupNameHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}
}  // namespace

// Compares text of up to 62 characters byte by byte and longer text by hash alone. The unset case
// returns first, since the character buffer is uninitialised until RememberResolved fills it.
bool AudioSource::ResolvedFrom(const std::string& value) const {
    if (!m_Resolved) return false;
    if (value.size() <= k_KeptNameLength)
        return m_ResolvedLength == value.size() && std::memcmp(m_ResolvedText, value.data(), value.size()) == 0;
    return m_ResolvedLength > k_KeptNameLength && m_ResolvedHash == GroupNameHash(value);
}

void AudioSource::RememberResolved() {
    m_Resolved = true;
    const std::string& value = outputAudioMixerGroup;
    if (value.size() <= k_KeptNameLength) {
        std::memcpy(m_ResolvedText, value.data(), value.size());
        m_ResolvedLength = static_cast<std::uint8_t>(value.size());
    } else {
        // The stored length 63 is a marker, not the real length; it can't equal the size of any
        // text short enough to be kept.
        m_ResolvedLength = k_KeptNameLength + 1;  // too long to keep: compared by hash
        m_ResolvedHash = GroupNameHash(value);
    }
}

AudioMixerGroup* AudioSource::outputGroup() {
    if (ResolvedFrom(outputAudioMixerGroup)) return m_Output.get();
    // Remembered before the lookup, so a name that fails is logged once and then answered with
    // null until it changes.
    RememberResolved();
    m_Output.Reset();
    const std::string& name = outputAudioMixerGroup;
    if (name.empty()) return nullptr;
    // The mixer's address may itself contain '/': try every split, shortest address first.
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        // "GameMixer/Master/Music" is tried as address "GameMixer" with group "Master/Music", then
        // as "GameMixer/Master" with group "Music".
        const std::string address = name.substr(0, slash);
        if (!Assets::Exists(address)) continue;
        auto* mixer = dynamic_cast<AudioMixer*>(Assets::GetAsset(address));
        if (!mixer) continue;
        if (AudioMixerGroup* g = mixer->FindGroup(std::string_view(name).substr(slash + 1))) {
            m_Output.Reset(g);
            return g;
        }
    }
    Log::Error("[audio] AudioSource on \"" + (hasOwner() ? this->name() : std::string("?")) +
               "\": no mixer group \"" + name + "\"; it plays unrouted.");
    return nullptr;
}

// Stores the group and the matching text together, so the next outputGroup returns this group
// without a lookup. The text must be complete before RememberResolved copies it.
void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    m_Output.Reset(group);
    // Built in place: obstacles route their sound here every time a run places one.
    outputAudioMixerGroup.clear();
    if (group) outputAudioMixerGroup.append(group->mixer().address()).append("/").append(group->path());
    RememberResolved();
}

float AudioSource::EffectiveGain() {
    // NaN is turned into silence first, since std::clamp would let it through into the mix.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (ResolvedFrom(outputAudioMixerGroup) && !m_Output) {
        // Routed to a group that no longer exists, or never routed: straight out.
        return v;
    }
    AudioMixerGroup* g = outputGroup();
    // A volume of 0.5 into a group whose effective gain is 0.5 gives 0.25.
    return g ? v * g->EffectiveGain() : v;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
