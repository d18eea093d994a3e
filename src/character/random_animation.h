// RandomAnimation: an animation-state behaviour that picks one of `count`
// variants when its state is entered, by setting the integer parameter
// `parameter` to a uniform random value in [0, count).
#pragma once

#include <string>

#include "platform/animation/state_machine_behaviour.h"

namespace game {

class RandomAnimation : public platform::StateMachineBehaviour {
public:
    std::string parameter;  // an integer parameter of the controller
    int count = 0;          // number of variants

    // Called by the animator on entering the state.
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    static void DescribeFields(platform::FieldList<RandomAnimation>& f);
};

}  // namespace game
