// Frame time and the game-time scale: the values of the current frame of the
// running engine.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled seconds since the previous frame (0 while the time scale is 0).
    static float deltaTime();
    // Seconds since the previous frame, whatever the time scale.
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static double time();
    // Unscaled seconds since start-up.
    static double unscaledTime();
    // Multiplier of game time: 0 freezes it, 1 is normal. Negative values are clamped to 0.
    static float timeScale();
    static void SetTimeScale(float scale);
    // Frames ticked since start-up (the first frame is 1).
    static std::int64_t frameCount();
};

}  // namespace platform
