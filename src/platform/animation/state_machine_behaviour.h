// Base of the small scripts an animator controller attaches to its states
// (the game's RandomAnimation and RestartRunning).
//
// A state behaviour is not a component: every Animator creates its own
// instances from the controller's list when it binds to the controller, and
// owns them. Types register like components (DescribeFields for their
// settings, RUNNER_REGISTER_TYPE in the .cpp) so that controller files can
// name them. Callbacks run inside the animator's evaluation (stage 5 of the
// frame, after every behaviour's Update) or inside Animator::Play, always as
// exit of the old state before enter of the new one. A callback may set
// parameters, call Play, or destroy the animator's object (destruction is
// deferred as usual).
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour : public Object {
public:
    ~StateMachineBehaviour() override = default;

    // The animator entered the state this behaviour is attached to.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // Once per evaluated frame while the state is current (after the time advanced).
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // The animator left the state (before the next state's OnStateEnter).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}

    static void DescribeFields(FieldList<StateMachineBehaviour>&) {}
};

}  // namespace platform
