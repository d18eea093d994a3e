// Touch: one finger on the screen in one frame (the rules for phases and
// coordinates are at the top of input_system.h).
#pragma once

#include "platform/core/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame.
struct Touch {
    int fingerId = -1;
    Vec2 position;       // pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // pixels moved since the previous frame (0 on Began)
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace platform
