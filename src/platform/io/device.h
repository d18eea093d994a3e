// Device habits of a phone: a short vibration, and keeping the screen awake.
// The browser build asks the page (navigator.vibrate, a screen wake lock);
// the desktop window keeps its screen saver off the whole time anyway (SDL's
// default). Every request is also kept in order for tests (vibrations()), so a
// headless run shows what a phone would have felt.
//
// Rules for users: a pattern is on/off milliseconds, starting with on, each
// 1..1000 (others are clamped), at most 8 entries (the rest is dropped); an
// empty pattern does nothing.
#pragma once

#include <vector>

namespace platform {

class Device {
public:
    static constexpr int k_MaxPatternLength = 8;
    static constexpr int k_MaxPulseMs = 1000;

    // Vibrates with `pattern` where the device can; always recorded.
    static void Vibrate(std::vector<int> pattern);
    // The patterns asked of the running engine, in order (clamped as played).
    static const std::vector<std::vector<int>>& vibrations();
    // Asks that the screen does not dim or lock (a run is on) or lets it again.
    static void SetKeepScreenOn(bool on);
    static bool keepScreenOn();
};

}  // namespace platform
