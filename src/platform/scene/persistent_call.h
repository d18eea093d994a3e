// Calls that content files bind to controls: "on this object, call this
// public operation, with no argument or with this fixed argument". A button
// in a scene file lists them in its `onClickCalls` field:
//
//   {"type": "Button", "onClickCalls": [
//       {"target": "/Game/Loadout", "method": "ChangeCharacter", "intArgument": 1}]}
//
// The operations are those a type declares in its DescribeFields, beside its
// fields (see core/reflect.h), with those of its base classes:
//
//   f.Operation("StartGame", &LoadoutState::StartGame);              // no argument
//   f.Operation("ChangeCharacter", &LoadoutState::ChangeCharacter);  // int, float, bool or string
//
// The declared signature decides which of the argument fields is passed.
// A call is resolved against the components of `target` in order: the first
// component whose registered type declares `method` receives it. A call that
// cannot be resolved (no target, unknown method) is logged as an error naming
// the target's registered component types and skipped; Button checks its
// calls when it wakes so that content mistakes show up when the scene loads
// rather than when the player taps.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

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
    // True when `target` exists and one of its components declares `method`.
    bool IsResolvable() const;
};

}  // namespace platform
