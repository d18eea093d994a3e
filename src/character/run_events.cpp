/*
 * Fetches the event set from the running engine on each call.
 */
#include "character/run_events.h"

#include "platform/runtime/engine.h"

namespace game {

RunEvents& RunEvents::Get() { return platform::Engine::Get().System<RunEvents>(); }

}  // namespace game
