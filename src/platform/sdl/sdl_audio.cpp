#include "platform/sdl/sdl_audio.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#define RUNNER_QUIET_STDERR 1
#endif

namespace platform {

namespace {
// While alive, what the sound libraries print on the standard error goes
// nowhere: ALSA writes its own lines for every device it fails to find, and a
// machine without sound should read one line of ours instead. SDL's error text
// is kept for that line.
class QuietStderr {
public:
    QuietStderr() {
#ifdef RUNNER_QUIET_STDERR
        std::fflush(stderr);
        m_Saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (m_Saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#ifdef RUNNER_QUIET_STDERR
        if (m_Saved >= 0) {
            std::fflush(stderr);
            dup2(m_Saved, 2);
            close(m_Saved);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    [[maybe_unused]] int m_Saved = -1;  // only where stderr can be quietened
};
}  // namespace

bool SdlAudioDevice::Open(AudioSystem& audio) {
    if (m_Device) return true;
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("No sound device (") + SDL_GetError() + ")";
        } else {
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
                failure = std::string("Unable to open a sound device (") + SDL_GetError() + ")";
                m_Audio = nullptr;
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                m_SubsystemInit = false;
            }
        }
    }
    if (!failure.empty()) {
        Log::Info("[audio] " + failure + "; running silently.");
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
