// AssignOutputChannel: routes the sound emitter on its object into a named
// group of the music player's mixer ("Music", "SFX"), so the settings' volume
// sliders govern that sound.
//
// Rules: the routing happens once, when the component wakes (or on its first
// frame, when it wakes before the scene's music player does). An object
// without an AudioSource logs an error and loses this component; a name that
// matches no group logs an error and leaves the output as it was.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"

namespace game {

class AssignOutputChannel : public platform::Behaviour {
public:
    std::string mixerGroup;  // name of the group to route into, e.g. "SFX"

    // True once the emitter was routed (or routing was given up on with an error).
    bool done() const { return m_Done; }

    void Awake() override;
    void Start() override;
    static void DescribeFields(platform::FieldList<AssignOutputChannel>& f);

private:
    // Routes the emitter when the music player's mixer is there; false when it is not yet.
    bool TryAssign();

    platform::Ref<platform::AudioSource> m_Source;
    bool m_Done = false;
};

}  // namespace game
