// Application services: the target frame rate, quitting, opening a web
// address in the system's browser, and what kind of device the game runs on.
// Pause and focus notifications reach behaviours through
// Engine::PostApplicationPause/Focus (scene/scene.h callbacks).
//
// Rules for users: OpenURL opens only http and https addresses and never
// goes through a shell; in headless runs it records the address instead of
// opening a browser (tests read openedUrls()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RuntimePlatform { Desktop, Android, IPhone, Web };

class Application {
public:
    // Frames per second the main loop aims for; -1 (the default) lets the
    // platform choose (vsync on the desktop).
    static int targetFrameRate();
    // Sets the target; values <= 0 mean the platform's default (-1).
    static void SetTargetFrameRate(int framesPerSecond);
    // A rate the person running the game asked for (the command line's
    // --fps), which wins over the game's target; <= 0: none (-1).
    static int frameRateOverride();
    static void SetFrameRateOverride(int framesPerSecond);
    // The rate a backend paces its frames to: the override, else the game's
    // target, else `platformDefault`. Read every frame, so a change of the
    // target takes effect at once.
    static int pacedFrameRate(int platformDefault);
    // Asks the main loop to stop after this frame (Engine::RequestQuit).
    static void Quit();
    // False where the game cannot end itself (a page in the browser: Quit
    // only stops the main loop and leaves the last frame on the screen).
    static bool canQuit();
    // Says the running engine's platform cannot quit (tests of the browser's screens).
    static void SetCanQuit(bool canQuit);
    // Opens `url` in the system's browser. Only "http://" and "https://"
    // addresses with a host and no spaces or control characters are
    // accepted; anything else logs a warning, does nothing and returns false.
    static bool OpenURL(std::string_view url);
    // Addresses accepted by OpenURL in headless runs of the running engine, in order.
    static const std::vector<std::string>& openedUrls();
    // The device family the game was built for.
    static RuntimePlatform platform();
    // True on phones.
    static bool isMobilePlatform();
    // True when `url` is an address OpenURL would accept (see above).
    static bool IsOpenableUrl(std::string_view url);
};

}  // namespace platform
