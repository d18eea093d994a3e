/*
 * Keeps vibration and screen-awake requests in one engine system, and in browser builds also
 * passes them to hooks the page may define.
 */
#include "platform/io/device.h"

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/runtime/engine.h"

namespace platform {

namespace {

class DeviceState final : public EngineSystem {
public:
    std::vector<std::vector<int>> vibrations;
    bool keepScreenOn = false;
};

DeviceState& DeviceStateOf() { return Engine::Get().System<DeviceState>(); }

}  // namespace

void Device::Vibrate(std::vector<int> pattern) {
    if (pattern.empty()) return;
    if (pattern.size() > static_cast<std::size_t>(k_MaxPatternLength)) pattern.resize(k_MaxPatternLength);
    // Runs after the cut and before the list is built, so page and record get the same values: {0,
    // 50, 2000} becomes {1, 50, 1000}.
    for (int& ms : pattern) ms = std::clamp(ms, 1, k_MaxPulseMs);
#ifdef __EMSCRIPTEN__
    // The page's runnerVibrate takes the pattern as a comma-separated list.
    std::string list;
    // The comma depends on the list before this append, so {30, 50} gives "30,50".
    for (int ms : pattern) list += (list.empty() ? "" : ",") + std::to_string(ms);
    EM_ASM({ if (Module.runnerVibrate) Module.runnerVibrate(UTF8ToString($0)); }, list.c_str());
#endif
    DeviceStateOf().vibrations.push_back(std::move(pattern));
}

const std::vector<std::vector<int>>& Device::vibrations() { return DeviceStateOf().vibrations; }

void Device::SetKeepScreenOn(bool on) {
    DeviceState& s = DeviceStateOf();
    // The page hears only changes; as the flag starts false, an initial false does nothing.
    if (s.keepScreenOn == on) return;
    s.keepScreenOn = on;
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.runnerKeepAwake) Module.runnerKeepAwake(!!$0); }, on ? 1 : 0);
#endif
}

bool Device::keepScreenOn() { return DeviceStateOf().keepScreenOn; }

}  // namespace platform
