// Animator controllers: the parameters, layers, states and transitions an
// Animator runs. A controller is a shared, read-only data asset; each Animator
// keeps its own parameter values, current states and state behaviours.
//
// JSON form (every key optional unless noted):
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "Moving", "type": "bool", "defaultBool": false},
//                   {"name": "Hit", "type": "trigger"},
//                   {"name": "JumpSpeed", "type": "float", "defaultFloat": 1},
//                   {"name": "RandomIdle", "type": "int", "defaultInt": 0}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//       "states": [{"name": "Idle" (required), "clip": "IdleClip", "speed": 1, "speedParameter": "JumpSpeed",
//                   "behaviours": [{"type": "RandomAnimation",
//                                   "fields": [{"name": "count", "value": "3"}]}],
//                   "transitions": [{"to": "Run" (required), "conditions": [{"parameter": "Moving", "mode": "true"}],
//                                    "hasExitTime": false, "exitTime": 1, "duration": 0.1, "offset": 0}]}],
//       "anyStateTransitions": [{"to": "Stumble", "conditions": [{"parameter": "Hit"}],
//                                "canTransitionToSelf": false}]}]}
//
// Parameter types: "bool", "int", "float", "trigger". Condition modes: "true"
// (the default; a bool that is true or a trigger that is set), "false",
// "greater", "less", "equals", "notEqual" (int and float, against
// `threshold`). A transition fires when all its conditions hold and, with
// `hasExitTime`, once the state's normalised time reaches `exitTime` (for a
// looping state with an exit time below 1, each time a loop passes that
// fraction). A transition needs a condition or an exit time. `duration` is a
// cross-fade of the pose in seconds (0 switches at once); `offset` is the
// normalised time the destination starts at. State behaviour settings are
// written as strings and converted to the declared field's type (int, float,
// bool, string, enum).
//
// Content errors (unknown state, parameter, mode or behaviour type, a
// condition that does not fit its parameter) fail the load with the layer
// and state named.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/assets/assets.h"
#include "platform/animation/state_machine_behaviour.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDesc {
    std::string name;
    std::string type = "float";  // "bool", "int", "float" or "trigger"
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also the initial value of a trigger
    static void DescribeFields(FieldList<AnimatorParameterDesc>& f) {
        f.Add("name", &AnimatorParameterDesc::name);
        f.Add("type", &AnimatorParameterDesc::type);
        f.Add("defaultFloat", &AnimatorParameterDesc::defaultFloat).Range(-1e9, 1e9);
        f.Add("defaultInt", &AnimatorParameterDesc::defaultInt).Range(INT32_MIN, INT32_MAX);
        f.Add("defaultBool", &AnimatorParameterDesc::defaultBool);
    }
};

struct AnimatorConditionDesc {
    std::string parameter;
    std::string mode = "true";  // "true", "false", "greater", "less", "equals", "notEqual"
    float threshold = 0;
    static void DescribeFields(FieldList<AnimatorConditionDesc>& f) {
        f.Add("parameter", &AnimatorConditionDesc::parameter);
        f.Add("mode", &AnimatorConditionDesc::mode);
        f.Add("threshold", &AnimatorConditionDesc::threshold).Range(-1e9, 1e9);
    }
};

struct AnimatorTransitionDesc {
    std::string to;  // destination state name (same layer)
    std::vector<AnimatorConditionDesc> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // seconds of pose cross-fade
    float offset = 0;     // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only: may re-enter the current state
    static void DescribeFields(FieldList<AnimatorTransitionDesc>& f) {
        f.Add("to", &AnimatorTransitionDesc::to);
        f.Add("conditions", &AnimatorTransitionDesc::conditions);
        f.Add("hasExitTime", &AnimatorTransitionDesc::hasExitTime);
        f.Add("exitTime", &AnimatorTransitionDesc::exitTime).Range(0, 100);
        f.Add("duration", &AnimatorTransitionDesc::duration).Range(0, 60);
        f.Add("offset", &AnimatorTransitionDesc::offset).Range(0, 1);
        f.Add("canTransitionToSelf", &AnimatorTransitionDesc::canTransitionToSelf);
    }
};

// One setting of a state behaviour: a declared field and its value as text.
struct StateBehaviourSetting {
    std::string name;
    std::string value;
    static void DescribeFields(FieldList<StateBehaviourSetting>& f) {
        f.Add("name", &StateBehaviourSetting::name);
        f.Add("value", &StateBehaviourSetting::value);
    }
};

struct StateBehaviourDesc {
    std::string type;  // a registered StateMachineBehaviour type
    std::vector<StateBehaviourSetting> fields;
    static void DescribeFields(FieldList<StateBehaviourDesc>& f) {
        f.Add("type", &StateBehaviourDesc::type);
        f.Add("fields", &StateBehaviourDesc::fields);
    }
};

struct AnimatorStateDesc {
    std::string name;
    Ref<AnimationClip> clip;     // may be empty: the state then lasts one second and animates nothing
    float speed = 1;             // playback speed multiplier
    std::string speedParameter;  // optional float parameter multiplying the speed
    std::vector<StateBehaviourDesc> behaviours;
    std::vector<AnimatorTransitionDesc> transitions;
    static void DescribeFields(FieldList<AnimatorStateDesc>& f) {
        f.Add("name", &AnimatorStateDesc::name);
        f.Add("clip", &AnimatorStateDesc::clip);
        f.Add("speed", &AnimatorStateDesc::speed).Range(-100, 100);
        f.Add("speedParameter", &AnimatorStateDesc::speedParameter);
        f.Add("behaviours", &AnimatorStateDesc::behaviours);
        f.Add("transitions", &AnimatorStateDesc::transitions);
    }
};

struct AnimatorLayerDesc {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    float weight = 1;          // 0..1; later layers blend over earlier ones
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransitionDesc> anyStateTransitions;
    static void DescribeFields(FieldList<AnimatorLayerDesc>& f) {
        f.Add("name", &AnimatorLayerDesc::name);
        f.Add("defaultState", &AnimatorLayerDesc::defaultState);
        f.Add("weight", &AnimatorLayerDesc::weight).Range(0, 1);
        f.Add("states", &AnimatorLayerDesc::states);
        f.Add("anyStateTransitions", &AnimatorLayerDesc::anyStateTransitions);
    }
};

class AnimatorController : public Asset {
public:
    // --- authored content (read from the file, or filled in code before Build) ---
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorLayerDesc> layers;

    static void DescribeFields(FieldList<AnimatorController>& f) {
        f.Add("parameters", &AnimatorController::parameters);
        f.Add("layers", &AnimatorController::layers);
        f.Inherit<Asset>();
    }

    // Checks and compiles the authored content (the loader calls it; code that
    // fills a controller by hand calls it too). False with a reason on bad content.
    bool Build(std::string& error);
    bool OnLoaded(std::string& error) override { return Build(error); }

    // --- compiled form, used by Animator ---
    struct Condition {
        int parameter = 0;  // index into parameterList()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = 0;  // state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        float offset = 0;
        bool canTransitionToSelf = false;
    };
    struct StateBehaviour {
        const TypeInfo* type = nullptr;
        std::unique_ptr<StateMachineBehaviour> prototype;  // settings applied; copied per animator
    };
    struct State {
        std::string name;
        int nameHash = 0;
        const AnimationClip* clip = nullptr;
        float speed = 1;
        int speedParameter = -1;  // index into parameterList(), or -1
        std::vector<Transition> transitions;
        std::vector<StateBehaviour> behaviours;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        float weight = 1;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };
    struct Parameter {
        std::string name;
        int nameHash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    bool isBuilt() const { return m_Built; }
    const std::vector<Parameter>& parameterList() const { return m_Parameters; }
    const std::vector<Layer>& layerList() const { return m_Layers; }
    // Index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state with this name hash in `layer`, or -1.
    int FindState(int layer, int nameHash) const;

private:
    bool m_Built = false;
    std::vector<Parameter> m_Parameters;
    std::vector<Layer> m_Layers;
};

}  // namespace platform
