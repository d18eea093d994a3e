/*
 * Fetches the event set that the running engine owns.
 */
#include "track/track_events.h"

#include "platform/runtime/engine.h"

namespace game {

TrackEvents& TrackEvents::Get() { return platform::Engine::Get().System<TrackEvents>(); }

}  // namespace game
