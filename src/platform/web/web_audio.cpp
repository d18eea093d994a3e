#ifdef __EMSCRIPTEN__

#include "platform/web/web_audio.h"

#include <emscripten.h>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"

namespace platform::web {

namespace {
AudioSystem* s_Audio = nullptr;  // the service the page pulls from, while its engine runs
}

bool OpenWorkletAudio(AudioSystem& audio) {
    const int opened = EM_ASM_INT({ return Module.runnerOpenWorkletAudio ? Module.runnerOpenWorkletAudio($0) : 0; },
                                  AudioSystem::k_SampleRate);
    if (!opened) return false;
    s_Audio = &audio;
    audio.AttachOutput();
    Log::Info("[audio] Sound through an AudioWorklet.");
    return true;
}

}  // namespace platform::web

// The next `frames` of the mix (stereo floats at the mixer's rate) into
// `out`; silence once the engine is gone.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_web_audio_mix(float* out, int frames) {
    using platform::web::s_Audio;
    if (s_Audio && platform::Engine::Exists() && platform::Engine::Get().FindSystem<platform::AudioSystem>() == s_Audio) {
        s_Audio->Mix(out, frames);
        return;
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}

#endif  // __EMSCRIPTEN__
