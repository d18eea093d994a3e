#include "flow/tutorial_state.h"

namespace game {

RUNNER_REGISTER_TYPE(TutorialState)
static const bool s_BoundOperations = GameState::RegisterBoundOperations<TutorialState>();

}  // namespace game
