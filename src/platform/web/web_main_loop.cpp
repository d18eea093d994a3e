// The browser's windowed loop: the page owns the frame clock, so each frame is
// a callback from requestAnimationFrame instead of an endless loop (which
// would freeze the tab). main() does not return: the engine and the window on
// its stack stay alive for the page's lifetime.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "platform/io/window.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/fixed_step_clock.h"

namespace platform {

namespace {

struct WebLoop {
    Engine* engine = nullptr;
    WindowBackend* window = nullptr;
    FixedStepClock clock;  // the simulation's steps, whatever the display's refresh
    bool firstFrameShown = false;
};

void RunFrame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    if (!loop.window->PumpEvents()) {
        // The game asked to quit: a page cannot close itself, so it stops drawing.
        emscripten_cancel_main_loop();
        return;
    }
    // The steps due since the last frame, drawing the last; none due (a display
    // faster than the steps): the page keeps showing the frame it has.
    const int steps = loop.clock.Advance(loop.window->FrameDelta());
    if (steps == 0) return;
    for (int i = 0; i < steps; ++i) loop.engine->Tick(loop.clock.step(), i == steps - 1);
    loop.window->Present();
    if (!loop.firstFrameShown) {
        loop.firstFrameShown = true;
        // The page hides its loading text and measures the time to this frame.
        EM_ASM({ if (Module.runnerFirstFrame) Module.runnerFirstFrame(); });
    }
}

}  // namespace

int RunWindowed(Engine& engine, WindowBackend& window, const WindowRunOptions& options) {
    (void)options;  // time limits and screenshots belong to the desktop window
    static WebLoop loop;
    loop.engine = &engine;
    loop.window = &window;
    // 0 frames per second: paced by the browser's display refresh. `true`
    // leaves main() here for good, keeping its stack (the engine) in place.
    emscripten_set_main_loop_arg(RunFrame, &loop, 0, true);
    return 0;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
