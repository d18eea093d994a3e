/*
 * Fetches the events object from the running engine on each call.
 */
#include "menus/menu_events.h"

#include "platform/runtime/engine.h"

namespace game {

MenuEvents& MenuEvents::Get() { return platform::Engine::Get().System<MenuEvents>(); }

}  // namespace game
