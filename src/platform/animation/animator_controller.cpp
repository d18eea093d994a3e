/*
 * Turns the authored description of an animator (parameters, layers, states, transitions, state
 * behaviours, all linked by name) into runtime tables linked by index. Build does the work: it
 * compiles the parameters first, because conditions and speed parameters look them up, then each
 * layer in turn, and stops at the first mistake with a message that says where it is. The helpers
 * above it parse the text forms of types, modes and field values. FindParameter and FindState
 * search the built tables by name hash, and Build itself uses FindParameter while it fills them.
 */
#include "platform/animation/animator_controller.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/animation/animator.h"

namespace platform {

RUNNER_REGISTER_TYPE(AnimatorController)

namespace {

// On an unknown word `out` keeps its old value and the caller reports the error. Matching is
// exact, so "Bool" is refused.
bool ParseParameterType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float") out = AnimatorParameterType::Float;
    else if (s == "int") out = AnimatorParameterType::Int;
    else if (s == "bool") out = AnimatorParameterType::Bool;
    else if (s == "trigger") out = AnimatorParameterType::Trigger;
    else return false;
    return true;
}

// An empty mode counts as "true", so a condition on a bool or trigger may leave it out.
bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    if (s == "true" || s.empty()) out = AnimatorConditionMode::If;
    else if (s == "false") out = AnimatorConditionMode::IfNot;
    else if (s == "greater") out = AnimatorConditionMode::Greater;
    else if (s == "less") out = AnimatorConditionMode::Less;
    else if (s == "equals") out = AnimatorConditionMode::Equals;
    else if (s == "notEqual") out = AnimatorConditionMode::NotEqual;
    else return false;
    return true;
}

// Decides whether a condition mode makes sense for a parameter type. Bools can be tested both
// ways, triggers only for being set, and the four comparisons need a float or an int.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return numeric;
    }
    return false;
}

// Accepts only text that is a decimal number to its last character: "12" passes, "12abc" and "1.5"
// do not.
bool ParseLong(const std::string& s, long long& out) {
    // With empty text strtoll converts nothing and `end` already points at the terminator, so the
    // last test alone would accept it as 0.
    if (s.empty()) return false;
    // strtoll reports overflow only through errno and never clears it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Writes `text` into a declared field of a state behaviour; false with a reason.
bool ApplySetting(const FieldInfo& field, void* object, const std::string& text, std::string& why) {
    // The address is untyped. The casts below are right only because each one follows the field's
    // declared kind.
    void* dst = field.access(object);
    switch (field.type->kind) {
        case FieldKind::Int: {
            long long v;
            // The range is tested on the wide value before narrowing: "3000000000" parses as a
            // long long but is refused here instead of wrapping to a negative int.
            if (!ParseLong(text, v) || v < INT32_MIN || v > INT32_MAX) {
                why = "expected an integer, found \"" + text + "\"";
                return false;
            }
            *static_cast<int*>(dst) = static_cast<int>(v);
            return true;
        }
        case FieldKind::Enum: {
            long long v;
            if (!ParseLong(text, v)) {
                why = "expected an integer, found \"" + text + "\"";
                return false;
            }
            // The write must have the width of the enum's storage, or it would touch neighbouring
            // members. Sizes other than 1, 2 and 8 are written as four bytes.
            if (field.type->enumSize == 1) *static_cast<std::int8_t*>(dst) = static_cast<std::int8_t>(v);
            else if (field.type->enumSize == 2) *static_cast<std::int16_t*>(dst) = static_cast<std::int16_t>(v);
            else if (field.type->enumSize == 8) *static_cast<std::int64_t*>(dst) = v;
            else *static_cast<std::int32_t*>(dst) = static_cast<std::int32_t>(v);
            return true;
        }
        case FieldKind::Float: {
            errno = 0;
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // errno catches overflow such as "1e50". "inf" and "nan" parse without an error, so
            // isfinite has to refuse them, and empty text needs its own test as in ParseLong.
            if (text.empty() || errno != 0 || !end || *end != '\0' || !std::isfinite(v)) {
                why = "expected a number, found \"" + text + "\"";
                return false;
            }
            *static_cast<float*>(dst) = v;
            return true;
        }
        case FieldKind::Bool:
            if (text != "true" && text != "false") {
                why = "expected true or false, found \"" + text + "\"";
                return false;
            }
            *static_cast<bool*>(dst) = text == "true";
            return true;
        case FieldKind::String:
            *static_cast<std::string*>(dst) = text;
            return true;
        default:
            why = "fields of type " + field.type->typeName + " cannot be set on a state behaviour";
            return false;
    }
}

}  // namespace

// The result is an index into m_Parameters, the form in which conditions and speed parameters
// store their link, so the order of that list must not change once they are compiled.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// A layer out of range gives -1 just like an unknown state, so callers have one failure value to
// test.
int AnimatorController::FindState(int layer, int nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) return -1;
    const auto& states = m_Layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Clears the old result first, so it can be called again after the description changes. When it
// fails, m_Built stays false, although the tables may already hold the entries compiled before the
// mistake.
bool AnimatorController::Build(std::string& error) {
    m_Built = false;
    m_Parameters.clear();
    m_Layers.clear();

    for (const AnimatorParameterDesc& d : parameters) {
        Parameter p;
        p.name = d.name;
        p.nameHash = Animator::StringToHash(d.name);
        if (d.name.empty()) {
            error = "a parameter has no name";
            return false;
        }
        if (!ParseParameterType(d.type, p.type)) {
            error = "parameter \"" + d.name + "\": unknown type \"" + d.type + "\" (bool, int, float or trigger)";
            return false;
        }
        // Compares hashes, not names, since a hash is all that later lookups have. Two different
        // names with the same hash are therefore refused as well.
        if (FindParameter(p.nameHash) >= 0) {
            error = "parameter \"" + d.name + "\" is declared twice";
            return false;
        }
        p.defaultFloat = d.defaultFloat;
        p.defaultInt = d.defaultInt;
        p.defaultBool = d.defaultBool;
        m_Parameters.push_back(std::move(p));
    }

    if (layers.empty()) {
        error = "a controller needs at least one layer";
        return false;
    }

    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayerDesc& ld = layers[li];
        std::string layerWhere = "layer \"" + ld.name + "\"";
        // With at least one state guaranteed, index 0 below is a valid default.
        if (ld.states.empty()) {
            error = layerWhere + " has no state";
            return false;
        }
        Layer layer;
        layer.name = ld.name;
        layer.weight = math::Clamp01(ld.weight);
        // First pass: creates every state without its transitions, so that a transition can name a
        // state declared further down. With states A, B, C, a transition from A to C needs index 2
        // before C's own entry is compiled.
        for (const AnimatorStateDesc& sd : ld.states) {
            if (sd.name.empty()) {
                error = layerWhere + ": a state has no name";
                return false;
            }
            for (const State& other : layer.states)
                if (other.name == sd.name) {
                    error = layerWhere + ": state \"" + sd.name + "\" is declared twice";
                    return false;
                }
            State s;
            s.name = sd.name;
            s.nameHash = Animator::StringToHash(sd.name);
            s.clip = sd.clip.get();
            s.speed = sd.speed;
            layer.states.push_back(std::move(s));
        }
        layer.defaultState = 0;
        // An empty name keeps the first state as default. A given name must match, and the -1
        // shows afterwards whether it did.
        if (!ld.defaultState.empty()) {
            layer.defaultState = -1;
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == ld.defaultState) layer.defaultState = static_cast<int>(i);
            if (layer.defaultState < 0) {
                error = layerWhere + ": default state \"" + ld.defaultState + "\" does not exist";
                return false;
            }
        }

        // FindState cannot serve here, because this layer joins m_Layers only when it is complete.
        auto findState = [&layer](const std::string& name) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int>(i);
            return -1;
        };
        // Shared by state and any-state transitions; `where` is the start of the message. It sets
        // `error` itself, so callers just return false and drop the half-filled `out`.
        auto compileTransition = [&](const AnimatorTransitionDesc& td, const std::string& where, Transition& out) {
            out.to = findState(td.to);
            if (out.to < 0) {
                error = where + ": no state named \"" + td.to + "\"";
                return false;
            }
            // Without a condition or an exit time nothing would say when the transition may fire.
            if (td.conditions.empty() && !td.hasExitTime) {
                error = where + " to \"" + td.to + "\" has neither a condition nor an exit time";
                return false;
            }
            for (const AnimatorConditionDesc& cd : td.conditions) {
                Condition c;
                c.parameter = FindParameter(Animator::StringToHash(cd.parameter));
                if (c.parameter < 0) {
                    error = where + " to \"" + td.to + "\": unknown parameter \"" + cd.parameter + "\"";
                    return false;
                }
                // Because an empty mode means "true", a condition on a number must name its
                // comparison, or it ends here.
                if (!ParseMode(cd.mode, c.mode) || !ModeFits(c.mode, m_Parameters[c.parameter].type)) {
                    error = where + " to \"" + td.to + "\": mode \"" + cd.mode + "\" does not fit parameter \"" +
                            cd.parameter + "\"";
                    return false;
                }
                c.threshold = cd.threshold;
                out.conditions.push_back(c);
            }
            // NaN is not less than zero, so the sign tests alone would let it pass; isfinite stops
            // it and the infinities.
            if (!std::isfinite(td.exitTime) || td.exitTime < 0 || !std::isfinite(td.duration) || td.duration < 0) {
                error = where + " to \"" + td.to + "\": exit time and duration must not be negative";
                return false;
            }
            out.hasExitTime = td.hasExitTime;
            out.exitTime = td.exitTime;
            out.duration = td.duration;
            out.offset = td.offset;
            out.canTransitionToSelf = td.canTransitionToSelf;
            return true;
        };

        // Second pass: states and descriptions share the same index. The list no longer grows, so
        // the reference `s` stays valid through the loop body.
        for (std::size_t si = 0; si < ld.states.size(); ++si) {
            const AnimatorStateDesc& sd = ld.states[si];
            State& s = layer.states[si];
            std::string where = layerWhere + ", state \"" + sd.name + "\"";
            if (!sd.speedParameter.empty()) {
                s.speedParameter = FindParameter(Animator::StringToHash(sd.speedParameter));
                // The -1 test comes first, since the type lookup would otherwise index with it.
                if (s.speedParameter < 0 || m_Parameters[s.speedParameter].type != AnimatorParameterType::Float) {
                    error = where + ": speed parameter \"" + sd.speedParameter + "\" is not a float parameter";
                    return false;
                }
            }
            for (const AnimatorTransitionDesc& td : sd.transitions) {
                Transition t;
                if (!compileTransition(td, where + ": transition", t)) return false;
                s.transitions.push_back(std::move(t));
            }
            for (const StateBehaviourDesc& bd : sd.behaviours) {
                const TypeInfo* info = TypeRegistry::Find(bd.type);
                // An unknown type or a component gives null, and the cast below turns null or an
                // object of another class into the same error.
                std::unique_ptr<Object> made = info && !info->isComponent ? info->create() : nullptr;
                auto* behaviour = dynamic_cast<StateMachineBehaviour*>(made.get());
                if (!behaviour) {
                    error = where + ": \"" + bd.type + "\" is not a registered state behaviour type";
                    return false;
                }
                // Ownership passes from the Object pointer to `entry.prototype`. Up to this point
                // `made` still owns the object, so the error return above frees it.
                made.release();
                StateBehaviour entry;
                entry.type = info;
                entry.prototype.reset(behaviour);
                for (const StateBehaviourSetting& setting : bd.fields) {
                    const FieldInfo* field = nullptr;
                    // There is no break, so if two fields share a name the last one is used.
                    for (const FieldInfo& fi : *info->fields)
                        if (fi.name == setting.name) field = &fi;
                    // This text is reported when no field matches; ApplySetting replaces it when
                    // the value is the problem.
                    std::string why = "unknown field";
                    if (!field || !ApplySetting(*field, behaviour, setting.value, why)) {
                        error = where + ": " + bd.type + "." + setting.name + ": " + why;
                        return false;
                    }
                }
                s.behaviours.push_back(std::move(entry));
            }
        }
        for (const AnimatorTransitionDesc& td : ld.anyStateTransitions) {
            Transition t;
            if (!compileTransition(td, layerWhere + ": any-state transition", t)) return false;
            layer.anyStateTransitions.push_back(std::move(t));
        }
        m_Layers.push_back(std::move(layer));
    }
    // Reached only when every layer compiled, so the flag never marks a partial result as built.
    m_Built = true;
    return true;
}

}  // namespace platform
