// The windowed backend as the application sees it: a desktop (or phone)
// window with an OpenGL context that draws what the rendering service lists,
// feeds touches, keys and text to the input service and sound to the device.
// The implementation lives in platform/sdl and exists only in builds with
// the window (RUNNER_HAS_WINDOW); headless runs never touch it.
//
// A frame of the windowed loop:
//     while (window.PumpEvents()) {      // events -> input, focus, resize, quit
//         engine.Tick(window.FrameDelta());
//         window.Present();              // swap and pace to the target rate
//     }
// SaveScreenshot reads the frame drawn by the last Tick, so call it between
// Tick and Present.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Engine;

struct WindowConfig {
    std::string title = "Runner";
    int width = 540;             // pixels; portrait like a phone
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;           // falls back to timed pacing where unavailable
    // Frames per second when neither the game (Application::targetFrameRate)
    // nor the person running it (Application::frameRateOverride) chose; <= 0: unlimited.
    int targetFrameRate = 60;
    bool audio = true;           // open a sound device (runs silently when none opens)
    // The share of the pixels (per axis, 0.5 to 1) the 3D scene is drawn at;
    // 0: chosen as the game runs to hold the frame rate (platform/render/render_scale.h).
    float renderScale = 1.0f;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // The SDL/OpenGL window (null in builds without one). Call once, with an Engine running.
    static std::unique_ptr<WindowBackend> Create();

    // Opens the window and the GL context and attaches the renderer to the
    // running engine (the sound device follows once the first frame is
    // presented); false (error logged) when no window or GL 3.3 / GLES 3.0
    // context can be had.
    virtual bool Open(const WindowConfig& config) = 0;
    // Handles pending events; false once the user closed the window or the game asked to quit.
    virtual bool PumpEvents() = 0;
    // Seconds since the previous call (the first call gives one frame at the
    // target rate); clamped to 0.1 s so a stall never makes the game leap.
    virtual float FrameDelta() = 0;
    // Shows the frame and waits for the next one, at Application::pacedFrameRate.
    virtual void Present() = 0;
    // Saves the frame drawn last as a PNG; false (error logged) on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Switches between a window and the desktop's full screen (also F11 and Alt+Enter).
    virtual void SetFullscreen(bool on) = 0;
    // Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Detaches from the engine and closes everything (also done by the destructor).
    virtual void Close() = 0;
};

struct WindowRunOptions {
    double seconds = -1;           // stop after this much unscaled time; < 0: until quit
    std::string screenshotPath;    // save a PNG of the frame at `screenshotAtSeconds`
    double screenshotAtSeconds = 0;
    bool quitAfterScreenshot = true;
    // Advance the game by the headless loop's fixed step each frame instead of
    // the wall clock (a recorded session, which a headless replay must follow).
    bool fixedStep = false;
};

// Runs the engine in the window until it closes, the game quits, or
// `options.seconds` passed. Returns 0, or 1 when a requested screenshot failed.
int RunWindowed(Engine& engine, WindowBackend& window, const WindowRunOptions& options);

}  // namespace platform
