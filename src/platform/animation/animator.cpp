/*
 * Runs a controller's state machines, one per layer, and writes the blended pose to the object's
 * descendants. Bind copies the parameter defaults and creates the runtime state, and EnsureBound
 * repeats that when the controller changes. Evaluate first advances the layers, takes transitions
 * and calls state behaviours, then applies the poses and last the root motion. Play and
 * transitions both go through SwitchState, which sends exit and enter notifications and sets up
 * the fade. Behaviours may call back into the Animator, so m_Notifying blocks rebinding and each
 * layer counts its switches.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation/animation_system.h"
#include "platform/core/log.h"

namespace platform {

RUNNER_REGISTER_TYPE(Animator)

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// This is the 32-bit FNV-1a hash. The arithmetic is unsigned so that overflow wraps; the final
// cast can give a negative id, so the sign of an id means nothing.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Plain char may be signed; without the cast, bytes above 127 would hash differently
        // between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Animator() = default;

Animator::~Animator() {
    if (m_Registered)
        if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
}

// Binds at once, but the default states are entered, and their behaviours notified, in the first
// Evaluate.
void Animator::OnEnable() {
    AnimationSystem::Get().Add(*this);
    m_Registered = true;
    EnsureBound();
}

// Layers, times and parameters are left as they are, so enabling again with the same controller
// goes on from the same state.
void Animator::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
    m_Registered = false;
}

// --- binding ----------------------------------------------------------------

const AnimatorController* Animator::Controller() const {
    // A controller that is not built counts as none.
    const AnimatorController* c = controller.get();
    return c && c->isBuilt() ? c : nullptr;
}

// Binding happens on demand, from getters too, hence the const_cast. If a behaviour replaces the
// controller during a notification, this returns false until the notification is over, and calls
// that depend on it do nothing.
bool Animator::EnsureBound() const {
    // Never rebuild while state behaviours are being called: they belong to the bound controller.
    if (m_Notifying == 0 && Controller() != m_Bound) const_cast<Animator*>(this)->Bind();
    return m_Bound != nullptr && Controller() == m_Bound;
}

// Starts over: parameters return to their defaults and each layer to its default state. With no
// built controller everything stays empty and the result is false.
bool Animator::Bind() {
    m_Layers.clear();
    m_Values.clear();
    m_Bound = Controller();
    if (!m_Bound) return false;
    // Values keep the order of parameterList, so one index serves both lists.
    for (const auto& p : m_Bound->parameterList()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        m_Values.push_back(v);
    }
    for (const auto& layer : m_Bound->layerList()) {
        LayerRuntime lr;
        lr.state = layer.defaultState;
        lr.weight = layer.weight;
        for (const auto& state : layer.states) {
            StateRuntime sr;
            for (const auto& b : state.behaviours) {
                // Each Animator gets its own behaviour objects, filled from the controller's
                // prototype, so their fields are not shared between Animators.
                std::unique_ptr<Object> made = b.type->create();
                auto* typed = dynamic_cast<StateMachineBehaviour*>(made.get());
                if (!typed) continue;  // the controller checked the type when it was built
                // Ownership passes from made to the behaviour list; on a failed cast made still
                // owns the object and deletes it.
                made.release();
                CopyFields(*b.type->fields, typed, b.prototype.get(), nullptr);
                sr.behaviours.emplace_back(typed);
            }
            lr.states.push_back(std::move(sr));
        }
        m_Layers.push_back(std::move(lr));
    }
    return true;
}

// Looks up the transforms again after the hierarchy has changed, without touching states, times or
// parameters. Only the current and the fading state are bound here; the others are bound when
// SwitchState enters them.
void Animator::Rebind() {
    if (!EnsureBound()) return;
    for (int li = 0; li < static_cast<int>(m_Layers.size()); ++li) {
        for (auto& state : m_Layers[li].states) state.bindings.clear();
        BindState(li, m_Layers[li].state);
        if (m_Layers[li].fadeState >= 0) BindState(li, m_Layers[li].fadeState);
    }
}

void Animator::BindState(int layer, int state) {
    const AnimationClip* clip = m_Bound->layerList()[layer].states[state].clip;
    StateRuntime& sr = m_Layers[layer].states[state];
    if (!clip) return;
    const auto& curves = clip->compiledCurves();
    // Bindings run parallel to the clip's curves; a different size means they are new or were
    // cleared.
    if (sr.bindings.size() != curves.size()) sr.bindings.assign(curves.size(), Binding{});
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // Targets already found are kept, so entering a state again searches just for the missing
        // ones.
        if (sr.bindings[i].target) continue;
        Transform* t = curves[i].path.empty() ? &transform() : transform().Find(curves[i].path);
        sr.bindings[i].target.Reset(t);
    }
}

// --- parameters ---------------------------------------------------------------

void Animator::WarnOnce(int id, const char* what) const {
    // One warning per id for this Animator, whatever the reason, so a call repeated each frame
    // does not fill the log. Callers have checked that m_Bound is set.
    if (std::find(m_Warned.begin(), m_Warned.end(), id) != m_Warned.end()) return;
    m_Warned.push_back(id);
    Log::Warning(std::string("[animation] ") + (hasOwner() ? name() : std::string("?")) + ": " + what +
                 " (hash " + std::to_string(id) + ") in controller " + m_Bound->address() + ".");
}

// Turns a name hash into an index for m_Values, or -1 with a warning when the id is unknown or the
// type does not fit. The setters then do nothing and the getters return false or 0.
int Animator::ParameterIndex(int id, AnimatorParameterType wanted) const {
    if (!EnsureBound()) return -1;
    int index = m_Bound->FindParameter(id);
    if (index < 0) {
        WarnOnce(id, "no such parameter");
        return -1;
    }
    AnimatorParameterType type = m_Bound->parameterList()[index].type;
    // Bool and Trigger share the b field and may stand for each other: SetBool works on a trigger,
    // while SetInteger on a Float parameter is refused.
    bool boolLike = [](AnimatorParameterType t) {
        return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    }(type);
    bool fits = type == wanted || (boolLike && (wanted == AnimatorParameterType::Bool ||
                                                wanted == AnimatorParameterType::Trigger));
    if (!fits) {
        WarnOnce(id, "parameter used with the wrong type");
        return -1;
    }
    return index;
}

void Animator::SetBool(int id, bool value) {
    int i = ParameterIndex(id, AnimatorParameterType::Bool);
    if (i >= 0) m_Values[i].b = value;
}
void Animator::SetInteger(int id, int value) {
    int i = ParameterIndex(id, AnimatorParameterType::Int);
    if (i >= 0) m_Values[i].i = value;
}
void Animator::SetFloat(int id, float value) {
    int i = ParameterIndex(id, AnimatorParameterType::Float);
    if (i >= 0) m_Values[i].f = value;
}
// The trigger stays set over any number of frames until Evaluate takes a transition that tests it,
// or until ResetTrigger.
void Animator::SetTrigger(int id) {
    int i = ParameterIndex(id, AnimatorParameterType::Trigger);
    if (i >= 0) m_Values[i].b = true;
}
void Animator::ResetTrigger(int id) {
    int i = ParameterIndex(id, AnimatorParameterType::Trigger);
    if (i >= 0) m_Values[i].b = false;
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Bool);
    return i >= 0 && m_Values[i].b;
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Int);
    return i >= 0 ? m_Values[i].i : 0;
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Float);
    return i >= 0 ? m_Values[i].f : 0.0f;
}
// Asks without the warning that the getters give for an unknown id.
bool Animator::HasParameter(int id) const { return EnsureBound() && m_Bound->FindParameter(id) >= 0; }

// --- states -------------------------------------------------------------------

float Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = m_Bound->layerList()[layer].states[state].clip;
    // A state without a clip counts as one second long, so its normalised time equals its seconds.
    return clip ? clip->Duration() : 1.0f;
}

// State speed, its optional parameter and the Animator's speed multiply: 1.5 * 2 * 0.5 plays at
// 1.5. A negative product runs the state backwards.
float Animator::StateSpeed(const AnimatorController::State& s) const {
    float multiplier = s.speedParameter >= 0 ? m_Values[s.speedParameter].f : 1.0f;
    return s.speed * multiplier * speed;
}

AnimatorStateInfo Animator::MakeInfo(int layer, int state, float time) const {
    const auto& s = m_Bound->layerList()[layer].states[state];
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.nameHash = s.nameHash;
    info.length = StateLength(layer, state);
    // Not wrapped: 2.5 seconds into a looping clip of 1 second gives 2.5, two full loops and a
    // half.
    info.normalizedTime = time / info.length;
    // The state's own speed; the parameter is reported separately and the Animator's speed is in
    // neither.
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? m_Values[s.speedParameter].f : 1.0f;
    info.loop = s.clip && s.clip->loop;
    return info;
}

bool Animator::HasState(int layer, int stateNameHash) const {
    return EnsureBound() && m_Bound->FindState(layer, stateNameHash) >= 0;
}

int Animator::layerCount() const { return EnsureBound() ? static_cast<int>(m_Layers.size()) : 0; }

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return 0;
    return m_Layers[layer].weight;
}

// Kept within 0 to 1. For layer 0 the value is stored, but Evaluate applies that layer at full
// weight.
void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return;
    m_Layers[layer].weight = math::Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return {};
    return MakeInfo(layer, m_Layers[layer].state, m_Layers[layer].time);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return out;
    const LayerRuntime& L = m_Layers[layer];
    const auto& states = m_Bound->layerList()[layer].states;
    // After 0.1 of a 0.4 second fade the new clip has weight 0.25 and the old one 0.75. The
    // duration is above 0 here, since SwitchState starts no fade otherwise.
    float w = L.fadeState >= 0 ? math::Clamp01(L.fadeElapsed / L.fadeDuration) : 1.0f;
    if (const AnimationClip* clip = states[L.state].clip) out.push_back({clip, w});
    if (L.fadeState >= 0 && w < 1)
        if (const AnimationClip* clip = states[L.fadeState].clip) out.push_back({clip, 1 - w});
    return out;
}

float Animator::GetCurrentClipLength(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return 0;
    const AnimationClip* clip = m_Bound->layerList()[layer].states[m_Layers[layer].state].clip;
    // Gives the clip's length field, without the small floor that Duration adds.
    return clip ? clip->length : 0.0f;
}

bool Animator::IsInTransition(int layer) const {
    return EnsureBound() && layer >= 0 && layer < static_cast<int>(m_Layers.size()) && m_Layers[layer].fadeState >= 0;
}

// Switches at once and without a fade, so exit and enter notifications run inside this call. The
// start is a fraction of the state's length: 0.5 in a 2 second state begins at 1 second.
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!EnsureBound()) return;
    int state = m_Bound->FindState(layer, stateNameHash);
    if (state < 0) {
        WarnOnce(stateNameHash, layer >= 0 && layer < layerCount() ? "no such state" : "no such layer");
        return;
    }
    SwitchState(layer, state, normalizedTime * StateLength(layer, state), 0);
}

// Calls the behaviours of the state just entered. If one of them plays another state, the switch
// count changes and the rest are skipped, since their state has already been left.
void Animator::NotifyEnter(int layer) {
    LayerRuntime& L = m_Layers[layer];
    StateRuntime& sr = L.states[L.state];
    if (sr.behaviours.empty()) return;
    AnimatorStateInfo info = MakeInfo(layer, L.state, L.time);
    unsigned switches = L.switches;
    // Holds off Bind, which would destroy the behaviours this loop is walking.
    ++m_Notifying;
    for (auto& b : sr.behaviours) {
        b->OnStateEnter(*this, info, layer);
        if (L.switches != switches) break;  // a behaviour played another state
    }
    --m_Notifying;
}

// Has no switch count to watch: while exiting is set, SwitchState only records a redirect, so this
// layer cannot change state during the loop.
void Animator::NotifyExit(int layer, int state, float time) {
    StateRuntime& sr = m_Layers[layer].states[state];
    if (sr.behaviours.empty()) return;
    AnimatorStateInfo info = MakeInfo(layer, state, time);
    ++m_Notifying;
    for (auto& b : sr.behaviours) b->OnStateExit(*this, info, layer);
    --m_Notifying;
}

// Leaves the current state, sets up the fade, then enters the new state. Times and durations are
// in seconds, and a fadeDuration of 0 cuts straight over. Calls can nest, because the
// notifications may play other states.
void Animator::SwitchState(int layer, int state, float time, float fadeDuration) {
    LayerRuntime& L = m_Layers[layer];
    if (L.exiting) {
        // Play from an exit notification: the switch under way goes there instead.
        L.redirectState = state;
        L.redirectTime = time;
        return;
    }
    int old = L.state;
    float oldTime = L.time;
    // A state that was not entered yet, as when Play comes before the first Evaluate, gets no exit
    // notification.
    if (L.entered) {
        L.entered = false;
        L.exiting = true;
        NotifyExit(layer, old, oldTime);
        L.exiting = false;
        // A state played during the exit notification replaces the target and cuts in without a
        // fade; of several, the last one counts.
        if (L.redirectState >= 0) {
            state = L.redirectState;
            time = L.redirectTime;
            fadeDuration = 0;
            L.redirectState = -1;
        }
    }
    // A state without a clip has no pose to fade from. A fade still running is replaced, so at
    // most two states blend in a layer.
    if (fadeDuration > 0 && m_Bound->layerList()[layer].states[old].clip) {
        L.fadeState = old;
        L.fadeTime = oldTime;
        L.fadeElapsed = 0;
        L.fadeDuration = fadeDuration;
    } else {
        L.fadeState = -1;
    }
    L.state = state;
    L.time = time;
    // Set before the notification, so a Play from OnStateEnter sends this state its exit first.
    L.entered = true;
    ++L.switches;
    // Targets must exist before the pose is applied, as ApplyState skips a state whose bindings do
    // not match its curves.
    BindState(layer, state);
    NotifyEnter(layer);
}

// --- the frame ------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    const auto& params = m_Bound->parameterList();
    // All conditions must hold, so a transition without any passes at once.
    for (const auto& c : t.conditions) {
        const ParameterValue& v = m_Values[c.parameter];
        float number = params[c.parameter].type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool exact = params[c.parameter].type == AnimatorParameterType::Int;
        // Integers compare exactly, floats with a tolerance, because computed floats seldom hit a
        // threshold to the last bit. Greater and Less are strict: 3 is not greater than 3.
        bool equal = exact ? number == c.threshold : math::Approximately(number, c.threshold);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = equal; break;
            case AnimatorConditionMode::NotEqual: holds = !equal; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Returns the first transition that is ready, or null. Transitions from any state are tried before
// the state's own, each list in its order, so the order decides when several are ready.
const AnimatorController::Transition* Animator::PickTransition(int layer, float prevNormalized,
                                                               float normalized) const {
    const auto& cl = m_Bound->layerList()[layer];
    const LayerRuntime& L = m_Layers[layer];
    const auto& state = cl.states[L.state];
    bool loop = state.clip && state.clip->loop;
    auto ready = [&](const AnimatorController::Transition& t) {
        if (t.hasExitTime) {
            bool reached;
            // In a looping clip an exit time below 1 is met once per loop, in the frame that
            // crosses it. With 0.75, going from 1.7 to 1.8 raises the floor from 0 to 1 and
            // passes; from 1.8 to 1.9 it stays 1. If the conditions fail in that frame, the next
            // chance comes a loop later. Otherwise the exit time stays met once reached.
            if (loop && t.exitTime < 1)
                reached = std::floor(normalized - t.exitTime) > std::floor(prevNormalized - t.exitTime);
            else
                reached = normalized >= t.exitTime;
            if (!reached) return false;
        }
        return ConditionsHold(t);
    };
    for (const auto& t : cl.anyStateTransitions) {
        // Without this, a condition that stays true would restart the current state every frame.
        if (t.to == L.state && !t.canTransitionToSelf) continue;
        if (ready(t)) return &t;
    }
    for (const auto& t : state.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

// Blends a state's pose over what the transforms hold now. A weight of 0.25 moves each a quarter
// of the way to the sampled value, so the order of the calls matters.
void Animator::ApplyState(int layer, int state, float time, float weight) {
    const AnimationClip* clip = m_Bound->layerList()[layer].states[state].clip;
    if (!clip || weight <= 0) return;
    const StateRuntime& sr = m_Layers[layer].states[state];
    const auto& curves = clip->compiledCurves();
    // Bindings are indexed by curve, so a mismatch would read past their end.
    if (sr.bindings.size() != curves.size()) return;
    float t = clip->WrapTime(time);
    Transform* self = &transform();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Transform* target = sr.bindings[i].target.get();
        if (!target) continue;
        const AnimationCurve& curve = curves[i];
        // the object's own position and rotation belong to root motion
        if (target == self && curve.property != AnimatedProperty::Scale) continue;
        if (curve.IsRotation()) {
            Quat q = curve.SampleRotation(t);
            target->SetLocalRotation(weight >= 1 ? q : Quat::Slerp(target->localRotation(), q, weight));
        } else {
            Vec3 v = curve.SampleVector(t);
            if (curve.property == AnimatedProperty::Position)
                target->SetLocalPosition(weight >= 1 ? v : Vec3::Lerp(target->localPosition(), v, weight));
            else
                target->SetLocalScale(weight >= 1 ? v : Vec3::Lerp(target->localScale(), v, weight));
        }
    }
}

// Moves the object by what its own curves changed between two play times, instead of setting it to
// the sampled pose, so the motion adds up from wherever the object stands.
void Animator::ApplyRootMotion(int state, float prevTime, float time) {
    const AnimationClip* clip = m_Bound->layerList()[0].states[state].clip;
    if (!clip) return;
    const StateRuntime& sr = m_Layers[0].states[state];
    const auto& curves = clip->compiledCurves();
    if (sr.bindings.size() != curves.size()) return;
    Transform& self = transform();
    float d = clip->Duration();
    // loops completed between the two times (0 for a clip that does not loop)
    float loops = clip->loop ? std::floor(time / d) - std::floor(prevTime / d) : 0;
    float t0 = clip->WrapTime(prevTime), t1 = clip->WrapTime(time);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // The counterpart of ApplyState, which leaves out these position and rotation curves;
        // scale is handled there.
        if (sr.bindings[i].target.get() != &self) continue;
        const AnimationCurve& curve = curves[i];
        if (curve.property == AnimatedProperty::Position) {
            // The cycle term bridges the jump back to the start. For x going from 0 to 2 in a 1
            // second loop, 0.9 to 1.2 seconds gives 0.4 - 1.8 + 2 = 0.6, the distance covered in
            // 0.3 seconds.
            Vec3 cycle = curve.SampleVector(d) - curve.SampleVector(0);
            Vec3 delta = curve.SampleVector(t1) - curve.SampleVector(t0) + cycle * loops;
            // Turned by the object's rotation, so forward motion in the clip follows the way the
            // object faces.
            self.SetLocalPosition(self.localPosition() + self.localRotation() * delta);
        } else if (curve.IsRotation()) {
            Quat delta = curve.SampleRotation(t0).Inverse() * curve.SampleRotation(t1);
            if (loops != 0) {
                // through the end of the loop and back from its start
                delta = curve.SampleRotation(t0).Inverse() * curve.SampleRotation(d) *
                        curve.SampleRotation(0).Inverse() * curve.SampleRotation(t1);
            }
            // Normalised each time, or rounding errors would build up over many frames.
            self.SetLocalRotation((self.localRotation() * delta).Normalized());
        }
    }
}

// Works in two passes: the first advances time, takes at most one transition per layer and calls
// behaviours, the second writes poses. A state played by a behaviour in the first pass therefore
// shows in the same frame.
void Animator::Evaluate(float dt) {
    if (!EnsureBound()) return;
    const AnimatorController* bound = m_Bound;
    int rootState = -1;
    float rootPrev = 0, rootNow = 0;
    for (int li = 0; li < static_cast<int>(m_Layers.size()); ++li) {
        // A newly bound layer enters its default state here, with a notification but no exit
        // before it.
        if (!m_Layers[li].entered) {
            LayerRuntime& L = m_Layers[li];
            L.entered = true;
            ++L.switches;
            BindState(li, L.state);
            NotifyEnter(li);
            // The loop holds references into the bound controller and its layers, so a rebind must
            // end the frame's work.
            if (m_Bound != bound) return;
        }
        LayerRuntime& L = m_Layers[li];
        // Read after the enter notification, which may have played another state.
        const auto& state = bound->layerList()[li].states[L.state];
        float length = StateLength(li, L.state);
        float prevTime = L.time;
        L.time += dt * StateSpeed(state);
        if (L.fadeState >= 0) {
            L.fadeTime += dt * StateSpeed(bound->layerList()[li].states[L.fadeState]);
            // The fade runs on frame time alone, so its length does not depend on the speed of
            // either state.
            L.fadeElapsed += dt;
            if (L.fadeElapsed >= L.fadeDuration) L.fadeState = -1;
        }
        const AnimatorController::Transition* t = PickTransition(li, prevTime / length, L.time / length);
        if (t) {
            // Only triggers tested by the chosen transition are used up. They are cleared before
            // the switch, so one set again by an enter or exit behaviour stays set.
            for (const auto& c : t->conditions)
                if (bound->parameterList()[c.parameter].type == AnimatorParameterType::Trigger)
                    m_Values[c.parameter].b = false;
            // The offset is a fraction of the target state: 0.25 of 2 seconds starts it at 0.5.
            // The new state first advances in the next frame.
            SwitchState(li, t->to, t->offset * StateLength(li, t->to), t->duration);
        } else {
            // Root motion comes from layer 0 alone, and a frame that takes a transition there adds
            // none.
            if (li == 0) {
                rootState = L.state;
                rootPrev = prevTime;
                rootNow = L.time;
            }
            StateRuntime& sr = L.states[L.state];
            if (!sr.behaviours.empty()) {
                AnimatorStateInfo info = MakeInfo(li, L.state, L.time);
                unsigned switches = L.switches;
                ++m_Notifying;
                for (auto& b : sr.behaviours) {
                    b->OnStateUpdate(*this, info, li);
                    // The remaining behaviours belong to a state that has just been left.
                    if (L.switches != switches) break;
                }
                --m_Notifying;
            }
        }
        if (m_Bound != bound) return;
    }

    // Layers are applied in order, so a later one blends over the result of those before it.
    for (int li = 0; li < static_cast<int>(m_Layers.size()); ++li) {
        const LayerRuntime& L = m_Layers[li];
        float weight = li == 0 ? 1.0f : L.weight;
        if (L.fadeState >= 0) {
            // The old state goes first at the layer's weight, then the new one over it by the
            // fade's progress. With layer weight 0.5 and a quarter of the fade done, the new state
            // gets 0.125.
            ApplyState(li, L.fadeState, L.fadeTime, weight);
            ApplyState(li, L.state, L.time, weight * math::Clamp01(L.fadeElapsed / L.fadeDuration));
        } else {
            ApplyState(li, L.state, L.time, weight);
        }
    }
    // If a behaviour moved layer 0 to another state, the recorded times belong to the one before
    // and are dropped.
    if (applyRootMotion && rootState >= 0 && rootState == m_Layers[0].state) ApplyRootMotion(rootState, rootPrev, rootNow);
}

}  // namespace platform
