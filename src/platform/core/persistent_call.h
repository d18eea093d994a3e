// Calls that content files bind to controls: "on this object, call this
// public operation, with no argument or with this fixed argument". A button
// in a scene file lists them in its `onClickCalls` field:
//
//   {"type": "Button", "onClickCalls": [
//       {"target": "/Game/Loadout", "method": "ChangeCharacter", "intArgument": 1}]}
//
// Operations are made callable by name once, in the .cpp of their class:
//
//   RUNNER_INVOKABLE(LoadoutState, StartGame)                    // no argument (scene/scene.h)
//   RUNNER_INVOKABLE_WITH(LoadoutState, ChangeCharacter, int)    // int, float, bool or string
//
// The registered signature decides which of the argument fields is passed.
// A call is resolved against the components of `target` in order: the first
// component whose exact type registered `method` receives it. A call that
// cannot be resolved (no target, unknown method) is logged as an error and
// skipped; Button checks its calls when it wakes so that content mistakes
// show up when the scene loads rather than when the player taps.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

// The kind of the one argument an operation bound to a control takes.
enum class PersistentArgument { None, Int, Float, Bool, String };

// One bound operation: target object, operation name, fixed argument.
struct PersistentCall {
    Ref<SceneObject> target;
    std::string method;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;

    static void DescribeFields(FieldList<PersistentCall>& f);

    // Calls the operation; false (error logged, naming `context`) when it cannot be resolved.
    bool Invoke(std::string_view context) const;
    // True when `target` exists and one of its components registered `method`.
    bool IsResolvable() const;
};

// Registers an operation with one argument for PersistentCall (use the macro below).
using PersistentInvoker = void (*)(Behaviour&, const PersistentCall&);
void RegisterPersistentInvokable(std::type_index type, std::string name, PersistentArgument argument,
                                 PersistentInvoker call);

namespace detail {
template <class A>
constexpr PersistentArgument PersistentArgumentOf() {
    if constexpr (std::is_same_v<A, int>) return PersistentArgument::Int;
    else if constexpr (std::is_same_v<A, float>) return PersistentArgument::Float;
    else if constexpr (std::is_same_v<A, bool>) return PersistentArgument::Bool;
    else {
        static_assert(std::is_same_v<A, std::string>, "bound arguments are int, float, bool or std::string");
        return PersistentArgument::String;
    }
}
template <class A>
const A& PersistentValue(const PersistentCall& c) {
    if constexpr (std::is_same_v<A, int>) return c.intArgument;
    else if constexpr (std::is_same_v<A, float>) return c.floatArgument;
    else if constexpr (std::is_same_v<A, bool>) return c.boolArgument;
    else return c.stringArgument;
}
}  // namespace detail

// RUNNER_INVOKABLE_WITH(T, METHOD, ARG): makes T::METHOD(ARG) callable from
// content; ARG is int, float, bool or std::string (the method may take a
// std::string_view or const std::string& for the latter).
#define RUNNER_INVOKABLE_WITH(T, METHOD, ARG)                                                              \
    static const bool RUNNER_REGISTER_TYPE_CONCAT(s_PersistentInvokable_##METHOD##_, __COUNTER__) = [] {    \
        ::platform::RegisterPersistentInvokable(                                                           \
            std::type_index(typeid(T)), #METHOD, ::platform::detail::PersistentArgumentOf<ARG>(),          \
            [](::platform::Behaviour& b, const ::platform::PersistentCall& c) {                            \
                static_cast<T&>(b).METHOD(::platform::detail::PersistentValue<ARG>(c));                     \
            });                                                                                            \
        return true;                                                                                       \
    }();

}  // namespace platform
