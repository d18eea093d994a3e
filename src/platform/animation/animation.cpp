/*
 * Plays one clip by writing sampled local positions, rotations and scales straight to transforms.
 * Enabling registers the player with the AnimationSystem, which then calls Evaluate with the frame
 * time. Play binds each compiled curve to a transform, and Evaluate advances the time and applies
 * the pose through those bindings. The bindings match the curves by index, so a changed clip has
 * to be bound again before it is applied.
 */
#include "platform/animation/animation.h"

#include "platform/animation/animation_system.h"

namespace platform {

RUNNER_REGISTER_TYPE(Animation)

Animation::~Animation() {
    // Find does not create the service, so destruction during engine shutdown does not bring it
    // back.
    if (m_Registered)
        if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
}

void Animation::OnEnable() {
    AnimationSystem::Get().Add(*this);
    m_Registered = true;
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
    m_Registered = false;
}

void Animation::BindClip() {
    const AnimationClip* c = clip.get();
    // The size is compared too, because a clip built again can have a different number of curves.
    if (c == m_BoundClip && m_Targets.size() == (c ? c->compiledCurves().size() : 0)) {
        // same clip: retry paths that were missing (children may have been added since)
        for (std::size_t i = 0; i < m_Targets.size(); ++i)
            if (!m_Targets[i]) {
                const std::string& path = c->compiledCurves()[i].path;
                m_Targets[i].Reset(path.empty() ? &transform() : transform().Find(path));
            }
        return;
    }
    m_BoundClip = c;
    m_Targets.clear();
    if (!c) return;
    for (const AnimationCurve& curve : c->compiledCurves())
        m_Targets.emplace_back(curve.path.empty() ? &transform() : transform().Find(curve.path));
}

void Animation::Play() {
    if (!clip) return;
    BindClip();
    m_Time = 0;
    m_Playing = true;
}

void Animation::Stop() { m_Playing = false; }

// Needs a bound clip with one target per curve, which BindClip provides; curves without a target
// are skipped.
void Animation::Apply() {
    const AnimationClip* c = m_BoundClip;
    float t = c->WrapTime(m_Time);
    const auto& curves = c->compiledCurves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Transform* target = m_Targets[i].get();
        if (!target) continue;
        const AnimationCurve& curve = curves[i];
        if (curve.IsRotation())
            target->SetLocalRotation(curve.SampleRotation(t));
        else if (curve.property == AnimatedProperty::Position)
            target->SetLocalPosition(curve.SampleVector(t));
        else
            target->SetLocalScale(curve.SampleVector(t));
    }
}

void Animation::Evaluate(float dt) {
    if (!m_Playing) return;
    // the clip was swapped or emptied since Play
    if (clip.get() != m_BoundClip) {
        if (!clip) {
            m_Playing = false;
            return;
        }
        // The play time is kept: a clip swapped at 0.4 seconds continues from there in the new
        // one.
        BindClip();
    }
    m_Time += dt * speed;
    const AnimationClip* c = m_BoundClip;
    // Playing backwards ends at 0. The last test keeps a zero step, as in a paused game, from
    // ending a clip that still stands at time 0.
    bool ended = !c->loop && (m_Time >= c->Duration() || m_Time <= 0) && dt * speed != 0;
    Apply();
    if (ended) m_Playing = false;
}

}  // namespace platform
