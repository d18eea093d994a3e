// Pins down the sound device: with a working driver the window drives the
// audio service's mix from the device; with none the window still opens and
// the game runs silently on frame time. The device is opened after the first
// frame is shown, so the window never waits for it. Skipped when no display
// exists.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/runtime/engine.h"
#include "platform/sdl/sdl_window.h"

using namespace platform;

namespace {

struct DriverCase {
    const char* driver;
    bool attached;
};

TEST(WindowAudio, RunsWithTheDeviceOrSilentlyWithout) {
    for (DriverCase c : {DriverCase{"dummy", true}, DriverCase{"no_such_driver", false}}) {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        std::string saved = before ? before : "";
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        {
            Engine engine;
            SdlWindow window;
            WindowConfig cfg;
            cfg.width = 64;
            cfg.height = 64;
            cfg.vsync = false;
            bool opened = window.Open(cfg);
            if (!opened) {
                if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
                GTEST_SKIP() << "no display to open a window on";
            }
            // The device opens once the first frame is shown.
            EXPECT_FALSE(AudioSystem::Get().outputAttached()) << c.driver;
            engine.Tick(1.0f / 60);
            window.Present();
            EXPECT_EQ(AudioSystem::Get().outputAttached(), c.attached) << c.driver;
            for (int i = 0; i < 3; ++i) {
                engine.Tick(1.0f / 60);
                window.Present();
            }
            window.Close();
            EXPECT_FALSE(AudioSystem::Get().outputAttached()) << c.driver;
        }
        if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
