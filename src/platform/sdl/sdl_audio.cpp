#include "platform/sdl/sdl_audio.h"

#include <cstring>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

bool SdlAudioDevice::Open(AudioSystem& audio) {
    if (m_Device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("[audio] No sound device (") + SDL_GetError() + "); running silently.");
        return false;
    }
    m_SubsystemInit = true;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioSystem::k_SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a buffer
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    m_Audio = &audio;
    // No changes allowed: the mixer speaks exactly 48 kHz stereo float; SDL converts for the hardware.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_Device) {
        Log::Info(std::string("[audio] Unable to open a sound device (") + SDL_GetError() + "); running silently.");
        m_Audio = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemInit = false;
        return false;
    }
    audio.AttachOutput();
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (m_Device) {
        SDL_PauseAudioDevice(m_Device, 1);
        SDL_CloseAudioDevice(m_Device);  // waits for a running callback
        m_Device = 0;
        // Only hand the clock back to a service that still exists.
        if (m_Audio && Engine::Exists() && Engine::Get().FindSystem<AudioSystem>() == m_Audio) m_Audio->DetachOutput();
    }
    m_Audio = nullptr;
    if (m_SubsystemInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_SubsystemInit = false;
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (!dev->m_Audio) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    dev->m_Audio->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
