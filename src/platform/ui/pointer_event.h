// PointerEvent: what the UI service tells a widget about one finger.
#pragma once

#include "platform/core/math.h"

namespace platform {

// What the UI service tells a widget about one finger.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // pixels
    Vec2 delta;          // pixels since the previous frame
    Vec2 pressPosition;  // pixels, where the finger went down
};

}  // namespace platform
