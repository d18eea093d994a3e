// The window settings of GUI tests: no vsync, no frame pacing and no sound
// device, so that frames run as fast as the software renderer allows.
#pragma once

#include "platform/io/window.h"

namespace testing_support {

// A test window of `width` x `height` pixels (the game's default portrait size when 0).
inline platform::WindowConfig TestWindowConfig(int width = 0, int height = 0) {
    platform::WindowConfig cfg;
    if (width > 0) cfg.width = width;
    if (height > 0) cfg.height = height;
    cfg.vsync = false;
    cfg.targetFrameRate = 0;
    cfg.audio = false;
    return cfg;
}

}  // namespace testing_support
