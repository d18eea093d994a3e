// The audio mixer: a data asset holding a tree of named groups (Master at the
// root) with a volume in decibels each, and named float parameters exposed to
// the game that drive those volumes.
//
//   {"address": "GameMixer", "asset": {"type": "AudioMixer",
//     "groups": [{"name": "Master"},
//                {"name": "Music", "parent": "Master", "volume": -6},
//                {"name": "SFX", "parent": "Master"}],
//     "parameters": [{"name": "MasterVolume", "group": "Master"},
//                    {"name": "MusicVolume", "group": "Music"},
//                    {"name": "MasterSFXVolume", "group": "SFX"}]}}
//
// Levels: −80 dB (or less) is silence, 0 dB leaves the sound unchanged, and
// in between the gain is 10^(dB/20). Levels are kept within −80..+20 dB. A
// group's gain multiplies with its parents' up to Master. Groups are listed
// parents before children; a group's path is its names from the root,
// "Master/SFX/Coins". Sources name their group as "MixerAddress/GroupPath" or
// "MixerAddress/GroupName" (audio_source.h).
//
// Game thread only; the mixing thread sees the gains through AudioSystem.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio_mixer_group.h"

namespace platform {

// Content description of a group.
struct AudioMixerGroupDesc {
    std::string name;
    std::string parent;  // name of the parent group; empty for the root only
    float volume = 0;    // dB
    static void DescribeFields(FieldList<AudioMixerGroupDesc>& f);
};

// Content description of an exposed parameter.
struct AudioMixerParameterDesc {
    std::string name;   // "MusicVolume"
    std::string group;  // name or path of the group whose volume it drives
    static void DescribeFields(FieldList<AudioMixerParameterDesc>& f);
};

class AudioMixer final : public Asset {
public:
    static constexpr float k_SilenceDb = -80.0f;
    static constexpr float k_MaxDb = 20.0f;

    std::vector<AudioMixerGroupDesc> groups;          // content; parents before children
    std::vector<AudioMixerParameterDesc> parameters;  // content

    AudioMixer() = default;
    ~AudioMixer() override;

    // Linear gain of a level: 0 at or below −80 dB, 10^(dB/20) otherwise (clamped to +20 dB).
    static float DbToGain(float dB);

    // Sets the exposed parameter `name` to `dB` (kept within −80..+20); false
    // when no parameter has that name or the value is not a number.
    bool SetFloat(std::string_view name, float dB);
    // The exposed parameter's current level; false (out unchanged) for an unknown name.
    bool GetFloat(std::string_view name, float& out) const;
    // Puts the parameter back to its authored level; false for an unknown name.
    bool ClearFloat(std::string_view name);

    // Groups whose path contains `subPath` (case-sensitive; empty matches all),
    // in tree order. "Music" finds "Master/Music" and "Master/Music/Stems".
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // The same into `out` (cleared first), for callers that keep a buffer.
    void FindMatchingGroups(std::string_view subPath, std::vector<AudioMixerGroup*>& out) const;
    // The group whose path or name equals `pathOrName` exactly; null when none.
    AudioMixerGroup* FindGroup(std::string_view pathOrName) const;
    // The root group (null before the mixer is built).
    AudioMixerGroup* master() const { return m_Groups.empty() ? nullptr : m_Groups.front().get(); }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& allGroups() const { return m_Groups; }

    // Builds the groups and parameters from the content fields (called by the
    // loader); fails on a missing or doubled root, an unknown parent or group,
    // or a doubled name. Code-made mixers call it too.
    bool OnLoaded(std::string& error) override;
    // Code-made mixer: runs OnLoaded and logs the error; false on failure.
    bool Build();
    static void DescribeFields(FieldList<AudioMixer>& f);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group = nullptr;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> m_Groups;
    std::vector<Parameter> m_Parameters;
};

}  // namespace platform
