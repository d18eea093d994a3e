/*
 * Turns a state exit into a track restart: the hashed flag is tested first, then the current
 * track, if there is one, starts moving.
 */
#include "character/restart_running.h"

#include "character/run_track.h"
#include "platform/animation/animator.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(RestartRunning)

const int RestartRunning::s_DeadHash = Animator::StringToHash("Dead");

void RestartRunning::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    if (animator.GetBool(s_DeadHash)) return;
    if (RunTrack* tm = RunTrack::current()) tm->StartMove(true);
}

}  // namespace game
