/*
 * Turns a mixer's content descriptions into a tree of groups plus named parameters that point into
 * it, then serves level changes and group lookups. OnLoaded must succeed before the lookups find
 * everything. The groups are owned by the mixer in listing order, while parents and parameters are
 * plain pointers to them. SetFloat, GetFloat and ClearFloat all go through FindParameter to the
 * group's own level, so two parameters on one group share one value.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

RUNNER_REGISTER_TYPE(AudioMixer)

void AudioMixerGroupDesc::DescribeFields(FieldList<AudioMixerGroupDesc>& f) {
    f.Add("name", &AudioMixerGroupDesc::name);
    f.Add("parent", &AudioMixerGroupDesc::parent);
    f.Add("volume", &AudioMixerGroupDesc::volume).Range(-80, 20);
}

void AudioMixerParameterDesc::DescribeFields(FieldList<AudioMixerParameterDesc>& f) {
    f.Add("name", &AudioMixerParameterDesc::name);
    f.Add("group", &AudioMixerParameterDesc::group);
}

void AudioMixer::DescribeFields(FieldList<AudioMixer>& f) {
    f.Add("groups", &AudioMixer::groups);
    f.Add("parameters", &AudioMixer::parameters);
}

namespace {
// A NaN passes through std::clamp unchanged, because both of its comparisons are false; SetFloat
// therefore rejects NaN before calling this.
float ClampDb(float dB) { return std::clamp(dB, AudioMixer::k_SilenceDb, AudioMixer::k_MaxDb); }
}  // namespace

float AudioMixer::DbToGain(float dB) {
    // The negated test sends NaN to silence along with −80 and below. Past it, −6 dB gives about
    // 0.5, 0 gives 1, and +20 or more gives 10.
    if (!(dB > k_SilenceDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, std::min(dB, k_MaxDb) / 20.0f);
}

AudioMixer::~AudioMixer() = default;

// Starts from empty lists, so running it again destroys the earlier groups and plain pointers to
// them dangle. Each description is checked against the groups already built, and the first bad one
// ends the load with its index and name in the error.
bool AudioMixer::OnLoaded(std::string& error) {
    m_Groups.clear();
    m_Parameters.clear();
    if (groups.empty()) {
        error = "a mixer needs at least its Master group";
        return false;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const AudioMixerGroupDesc& d = groups[i];
        const std::string where = "group " + std::to_string(i) + " \"" + d.name + "\"";
        // The slash is reserved as the path separator; a name containing one could be mistaken for
        // a path in FindGroup.
        if (d.name.empty() || d.name.find('/') != std::string::npos) {
            error = where + ": a group name must be non-empty and contain no '/'";
            return false;
        }
        // Names must be unique across the whole mixer, not just among siblings, since FindGroup
        // accepts a bare name.
        if (FindGroup(d.name)) {
            error = where + ": the name is used twice";
            return false;
        }
        auto g = std::make_unique<AudioMixerGroup>();
        g->m_Name = d.name;
        g->m_Mixer = this;
        // The authored level is kept clamped beside the live one, so ClearFloat can restore it
        // after any number of SetFloat calls.
        g->m_Volume = g->m_AuthoredVolume = ClampDb(d.volume);
        if (i == 0) {
            if (!d.parent.empty()) {
                error = where + ": the first group is the root and has no parent";
                return false;
            }
            g->m_Path = d.name;
        } else {
            if (d.parent.empty()) {
                error = where + ": only the first group may be the root; name a parent";
                return false;
            }
            // Only earlier groups are in the list here, which enforces parents before children and
            // rules out cycles.
            AudioMixerGroup* parent = FindGroup(d.parent);
            if (!parent) {
                error = where + ": unknown parent \"" + d.parent + "\" (parents are listed before children)";
                return false;
            }
            g->m_Parent = parent;
            // "Music" under "Master/Stems" becomes "Master/Stems/Music".
            g->m_Path = parent->m_Path + "/" + d.name;
        }
        // The group lives on the heap, so pointers to it survive the vector growing.
        m_Groups.push_back(std::move(g));
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AudioMixerParameterDesc& d = parameters[i];
        const std::string where = "parameter " + std::to_string(i) + " \"" + d.name + "\"";
        if (d.name.empty()) {
            error = where + ": a parameter needs a name";
            return false;
        }
        if (FindParameter(d.name)) {
            error = where + ": the name is used twice";
            return false;
        }
        AudioMixerGroup* g = FindGroup(d.group);
        if (!g) {
            error = where + ": unknown group \"" + d.group + "\"";
            return false;
        }
        m_Parameters.push_back({d.name, g});
    }
    return true;
}

bool AudioMixer::Build() {
    std::string error;
    if (OnLoaded(error)) return true;
    Log::Error("[audio] Mixer \"" + address() + "\": " + error + ".");
    return false;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : m_Parameters)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    if (std::isnan(dB)) {
        Log::Warning("[audio] Mixer \"" + address() + "\": " + std::string(name) + " was given NaN; level kept.");
        return false;
    }
    p->group->m_Volume = ClampDb(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    out = p->group->m_Volume;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    p->group->m_Volume = p->group->m_AuthoredVolume;
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    FindMatchingGroups(subPath, out);
    return out;
}

void AudioMixer::FindMatchingGroups(std::string_view subPath, std::vector<AudioMixerGroup*>& out) const {
    out.clear();
    // The text may match inside a name too: "Mus" finds "Master/Music".
    for (auto& g : m_Groups)
        if (g->m_Path.find(subPath) != std::string::npos) out.push_back(g.get());
}

// Paths are compared across all groups before any name is. A name without a slash can equal only
// the root's path, so the two passes never disagree.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view pathOrName) const {
    for (auto& g : m_Groups)
        if (g->m_Path == pathOrName) return g.get();
    for (auto& g : m_Groups)
        if (g->m_Name == pathOrName) return g.get();
    return nullptr;
}

}  // namespace platform
