// RestartRunning: an animation-state behaviour on the stumble state. When the
// stumble ends, the run resumes at the lowest speed, unless the character is
// dead ("Dead" set by the run state).
#pragma once

#include "platform/animation/state_machine_behaviour.h"

namespace game {

class RestartRunning : public platform::StateMachineBehaviour {
public:
    // Called by the animator on leaving the state: TrackManager::StartMove(true)
    // on the running track manager unless "Dead" is set (or there is no manager).
    void OnStateExit(platform::Animator& animator, const platform::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    static void DescribeFields(platform::FieldList<RestartRunning>&) {}

private:
    static const int s_DeadHash;
};

}  // namespace game
