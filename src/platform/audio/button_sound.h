// ButtonSound: the click a player hears when a button is pressed. Put it on a
// button, or on a canvas or panel with `includeChildren` to give every button
// below it the same click. It plays through an AudioSource it adds to its own
// object (ignoring the global pause, so the pause menu clicks too), whose
// `outputAudioMixerGroup` may be set in content to route the clicks.
//
//   {"type": "ButtonSound", "clip": "ui_click", "volume": 0.8, "includeChildren": true}
//
// With `everyButton` it plays for every button pressed anywhere while it is
// enabled (the UI service's buttonClicked), buttons made later included: the
// game's one click, on its persistent music player.
//
// Otherwise buttons are gathered each time the component is enabled; buttons created
// below it later are reached the next time it is enabled. A button with its own
// ButtonSound, or below a nearer one, is left to that one, so one press
// never plays two clicks.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class AudioSource;
class Button;

class ButtonSound final : public Behaviour {
public:
    Ref<AudioClip> clip;            // the click (asset address in files); none: silent
    float volume = 1.0f;            // 0..1
    bool includeChildren = false;   // also every button below this object
    bool everyButton = false;       // every button anywhere (then the hooks above are not used)

    static void DescribeFields(FieldList<ButtonSound>& f);

    void Awake() override;
    // Listens to the buttons (see the header comment).
    void OnEnable() override;
    // Stops listening, so a disabled sound stays quiet.
    void OnDisable() override;

    // Buttons this sound is listening to right now (tests, tools).
    int hookedButtonCount() const { return static_cast<int>(m_Hooks.size()); }
    // Plays the click once (what a click of a hooked button does).
    void PlayClick();

private:
    struct Hook {
        Ref<Button> button;
        int listener = 0;
    };
    void HookButton(Button& b);
    Ref<AudioSource> m_Source;
    std::vector<Hook> m_Hooks;
    Subscription m_Every;
};

}  // namespace platform
