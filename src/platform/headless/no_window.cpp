// Builds without the SDL backend (the sanitizer build, servers): the window
// API exists but there is no window, so the app falls back to its message.
#ifdef RUNNER_NO_WINDOW
#include "platform/core/log.h"
#include "platform/io/window.h"

namespace platform {

std::unique_ptr<WindowBackend> WindowBackend::Create() { return nullptr; }

int RunWindowed(Engine&, WindowBackend&, const WindowRunOptions&) {
    Log::Error("[window] This build has no window backend.");
    return 1;
}

}  // namespace platform
#endif
