// The Animator component: runs an AnimatorController on its object and poses
// the object's descendants with the clips of the current states.
//
// Parameters and states are addressed by Animator::StringToHash(name), a
// stable hash of the name; classes compute the hashes they use once. Every
// call also has a by-name overload.
//
// Per frame (stage 5, after every behaviour's Update, so that LateUpdate sees
// the new pose) each layer advances its state's time by the scaled frame time
// times the state speed, its speed parameter and `speed`; then it takes at
// most one transition (any-state transitions first, then the state's own, in
// authored order); a trigger is consumed by the transition it fires. The
// first frame enters the default states. State behaviours are told of exit
// before enter. Play switches at once (with the same notifications).
//
// Missing pieces are skipped silently: without a controller the animator does
// nothing and reads default values; a state without a clip animates nothing
// and lasts one second; curve paths that name no descendant are ignored.
// Unknown parameters or states of a present controller log one warning per
// name and are ignored.
//
// Root motion: curves on the object itself (path "") move the object only
// when `applyRootMotion` is on, and then by their change since the previous
// frame (a looping walk keeps walking); when it is off they are ignored and
// the object stays where the game puts it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/scene.h"

namespace platform {

// What a layer is playing (a copy: it does not follow later changes).
struct AnimatorStateInfo {
    int shortNameHash = 0;      // StringToHash of the state name
    int nameHash = 0;           // same as shortNameHash (states are not nested)
    float normalizedTime = 0;   // time / length; counts loops (1.5 = half-way through the second loop)
    float length = 0;           // seconds of the state's clip (1 without a clip)
    float speed = 1;            // the state's authored speed
    float speedMultiplier = 1;  // the value of its speed parameter (1 without one)
    bool loop = false;          // the clip loops
    // True when the state's name is `name`.
    bool IsName(std::string_view name) const;
};

// A clip playing on a layer and its share of the pose.
struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    float weight = 0;
};

class Animator : public Behaviour {
public:
    Ref<AnimatorController> controller;  // may be empty: the animator then does nothing
    bool applyRootMotion = false;
    float speed = 1;  // multiplies every layer's playback speed

    Animator();
    ~Animator() override;

    static void DescribeFields(FieldList<Animator>& f) {
        f.Add("controller", &Animator::controller);
        f.Add("applyRootMotion", &Animator::applyRootMotion);
        f.Add("speed", &Animator::speed).Range(-100, 100);
        f.Inherit<Behaviour>();
    }

    // Stable 32-bit hash of a parameter or state name (FNV-1a); the same in every run.
    static int StringToHash(std::string_view name);

    // --- parameters (no controller: ignored / default values) ---
    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    // Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    int GetInteger(int id) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    // True when the controller declares a parameter with this hash.
    bool HasParameter(int id) const;

    // --- states ---
    // Switches `layer` to the state at once, at `normalizedTime` (exit, then
    // enter notifications). An unknown state or layer logs a warning.
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0);
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    // True when `layer` has a state with this hash.
    bool HasState(int layer, int stateNameHash) const;
    // The current state of `layer` (a default value without controller or for a bad layer).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The clips playing on `layer` (none for a state without clip). Allocates: not for per-frame use.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    // Seconds of the clip of `layer`'s current state; 0 when there is none.
    float GetCurrentClipLength(int layer) const;
    // True while `layer` cross-fades from its previous state.
    bool IsInTransition(int layer) const;
    int layerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // First state behaviour of type T created for this animator, or null.
    template <class T>
    T* GetBehaviour() const {
        if (!EnsureBound()) return nullptr;
        for (const auto& layer : m_Layers)
            for (const auto& state : layer.states)
                for (const auto& b : state.behaviours)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Re-resolves the curve paths against the current descendants (after
    // children were added or replaced). Called automatically on state entry
    // for paths not yet bound.
    void Rebind();

    // Advances by `dt` seconds of game time and applies the pose. The
    // animation service calls it once per frame; tests may call it directly.
    void Evaluate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<Transform> target;  // empty when the path names no descendant (retried on state entry)
    };
    struct StateRuntime {
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        std::vector<Binding> bindings;  // one per compiled curve of the state's clip
    };
    struct LayerRuntime {
        int state = 0;
        float time = 0;  // seconds played in the state (unwrapped)
        bool entered = false;
        float weight = 1;
        // cross-fade from the previous state
        int fadeState = -1;
        float fadeTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        // a Play requested from an exit notification, applied after it
        int redirectState = -1;
        float redirectTime = 0;
        bool exiting = false;
        unsigned switches = 0;  // counts state changes, so notification loops notice a nested Play
        std::vector<StateRuntime> states;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    // Builds the runtime state for `controller` when it changed; false without a usable controller.
    bool EnsureBound() const;
    bool Bind();
    const AnimatorController* Controller() const;
    int ParameterIndex(int id, AnimatorParameterType wanted) const;
    void WarnOnce(int id, const char* what) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(const AnimatorController::State& s) const;
    AnimatorStateInfo MakeInfo(int layer, int state, float time) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    const AnimatorController::Transition* PickTransition(int layer, float prevNormalized, float normalized) const;
    void SwitchState(int layer, int state, float time, float fadeDuration);
    void NotifyEnter(int layer);
    void NotifyExit(int layer, int state, float time);
    void BindState(int layer, int state);
    void ApplyState(int layer, int state, float time, float weight);
    void ApplyRootMotion(int state, float prevTime, float time);

    const AnimatorController* m_Bound = nullptr;
    int m_Notifying = 0;  // >0 while state behaviours are being called
    std::vector<ParameterValue> m_Values;
    std::vector<LayerRuntime> m_Layers;
    mutable std::vector<int> m_Warned;  // hashes already warned about
    bool m_Registered = false;
};

}  // namespace platform
