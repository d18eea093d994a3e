#include "flow/tutorial_state.h"

namespace game {

RUNNER_REGISTER_TYPE(TutorialState)

}  // namespace game
