/*
 * Chooses a number on each entry to the state and writes it to the animator parameter named in the
 * content.
 */
#include "character/random_animation.h"

#include "platform/animation/animator.h"
#include "platform/core/random.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(RandomAnimation)

void RandomAnimation::DescribeFields(FieldList<RandomAnimation>& f) {
    f.Add("parameter", &RandomAnimation::parameter);
    f.Add("count", &RandomAnimation::count).Range(0, 1000);
}

void RandomAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // The upper bound is exclusive: a count of 3 gives 0, 1 or 2.
    animator.SetInteger(parameter, Random::Range(0, count));
}

}  // namespace game
