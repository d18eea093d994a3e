#include "audio/assign_output_channel.h"

#include <vector>

#include "audio/music_player.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(AssignOutputChannel)

void AssignOutputChannel::DescribeFields(FieldList<AssignOutputChannel>& f) {
    f.Inherit<Behaviour>();
    f.Add("mixerGroup", &AssignOutputChannel::mixerGroup);
}

void AssignOutputChannel::Awake() {
    m_Source = GetComponent<AudioSource>();
    if (!m_Source) {
        Log::Error("That object don't have any audio source, can't change it's output (" + name() + ")");
        // Set before Destroy so that Start and TryAssign do nothing should they still be called.
        m_Done = true;
        Destroy(this);
        return;
    }
    // Objects of one scene wake in no fixed order: when the music player of
    // this scene has not woken yet, route on the first frame instead.
    TryAssign();
}

void AssignOutputChannel::Start() {
    if (m_Done) return;
    if (!TryAssign())
        Log::Warning("[audio] No music player mixer to route " + name() + " into group " + mixerGroup +
                     "; its output is unchanged.");
    m_Done = true;
}

bool AssignOutputChannel::TryAssign() {
    if (m_Done) return true;
    MusicPlayer* player = MusicPlayer::instance();
    AudioMixer* mixer = player ? player->mixer.get() : nullptr;
    if (!mixer) return false;
    m_Done = true;
    AudioSource* source = m_Source.get();
    if (!source) return true;
    // Kept between calls: every obstacle a run places routes its sound here.
    static std::vector<AudioMixerGroup*> s_Groups;
    std::vector<AudioMixerGroup*>& groups = s_Groups;
    mixer->FindMatchingGroups(mixerGroup, groups);
    if (groups.empty()) {
        Log::Error("Could not find any group called " + mixerGroup + " (" + name() + ")");
        return true;
    }
    for (AudioMixerGroup* group : groups)
        if (group->name() == mixerGroup) {
            source->SetOutputGroup(group);
            break;
        }
    return true;
}

}  // namespace game
