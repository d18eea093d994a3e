// The sound device: an SDL audio callback that pulls the engine's mix
// (AudioSystem::Mix, stereo floats at 48 kHz). Without a device (CI,
// SDL_AUDIODRIVER=dummy, no sound card) the game runs silently and the audio
// service keeps advancing with frame time. Close it before the engine goes.
#pragma once

#include <SDL.h>

namespace platform {

class AudioSystem;

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output and starts pulling `audio`'s mix; false
    // (information logged) when there is none: the game then runs silently.
    bool Open(AudioSystem& audio);
    // Stops the callback and gives the service back its frame-time clock.
    void Close();
    bool isOpen() const { return m_Device != 0; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID m_Device = 0;
    AudioSystem* m_Audio = nullptr;
    bool m_SubsystemInit = false;
};

}  // namespace platform
