// Animation: keyed clips, animator controllers with state machines, and the
// simple player. This is the header game code includes for any of them.
//
// `Animation` is the simple player: it plays one default clip on its object
// and the object's descendants (curves on the object itself move it
// directly). With `playAutomatically` it starts each time it is enabled.
// A clip that does not loop stops on its last pose; a looping one plays until
// Stop(). Without a clip, Play does nothing. It advances in stage 5 of the
// frame with the Animators (see animator.h), by scaled frame time.
#pragma once

#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/scene/scene.h"
#include "platform/animation/state_machine_behaviour.h"

namespace platform {

class Animation : public Behaviour {
public:
    Ref<AnimationClip> clip;        // the default clip; may be empty
    bool playAutomatically = true;  // start playing when enabled
    float speed = 1;                // playback speed multiplier

    ~Animation() override;

    static void DescribeFields(FieldList<Animation>& f) {
        f.Add("clip", &Animation::clip);
        f.Add("playAutomatically", &Animation::playAutomatically);
        f.Add("speed", &Animation::speed).Range(-100, 100);
        f.Inherit<Behaviour>();
    }

    // Plays the default clip from its start (restarts it when already playing).
    void Play();
    // Stops where it is; the pose stays.
    void Stop();
    // True from Play until Stop, or until a clip that does not loop has reached its end.
    bool isPlaying() const { return m_Playing; }
    // Seconds played since Play (unwrapped).
    float time() const { return m_Time; }

    // Advances by `dt` seconds and applies the pose (the animation service calls it).
    void Evaluate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void BindClip();
    void Apply();

    const AnimationClip* m_BoundClip = nullptr;
    std::vector<Ref<Transform>> m_Targets;  // one per compiled curve
    float m_Time = 0;
    bool m_Playing = false;
    bool m_Registered = false;
};

}  // namespace platform
