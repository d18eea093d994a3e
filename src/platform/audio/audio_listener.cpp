/*
 * Forwards the pause switch to AudioSystem::Get(); the class holds no state itself.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace platform {

void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPause(paused); }

bool AudioListener::pause() { return AudioSystem::Get().paused(); }

}  // namespace platform
