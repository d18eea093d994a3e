// Operations with a fixed argument that the scenes' buttons call (the arrows
// of the loadout pass -1 or +1). Operations without an argument are
// registered by their own classes; these are listed here, next to the scenes
// that use them, because the argument is the content's business.
#include "flow/loadout_state.h"
#include "platform/core/persistent_call.h"

namespace game {

RUNNER_INVOKABLE_WITH(LoadoutState, ChangeCharacter, int)
RUNNER_INVOKABLE_WITH(LoadoutState, ChangeAccessory, int)
RUNNER_INVOKABLE_WITH(LoadoutState, ChangeTheme, int)
RUNNER_INVOKABLE_WITH(LoadoutState, ChangeConsumable, int)

}  // namespace game
