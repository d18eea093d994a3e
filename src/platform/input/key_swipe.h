// KeySwipe: the short finger swipe that a key or a pad's direction stands
// for. The game reads touches only, so the desktop arrow keys, a pad's stick,
// D-pad and face buttons, and scripted pads all swipe through this one place
// and the game cannot tell them from a thumb.
#pragma once

#include "platform/core/math.h"

namespace platform {

class InputSystem;

class KeySwipe {
public:
    // Finger id of every made-up swipe. One finger for all of them keeps two
    // swipes pushed in the same frame apart: the input service plays the
    // second one after the first has ended.
    static constexpr int k_Finger = 1;
    // Part of the screen width a swipe crosses: well past any swipe threshold,
    // and short enough to stay on screen from the middle.
    static constexpr float k_LengthOfWidth = 0.1f;

    // Pushes a swipe in `direction` (unit screen direction, y up) into
    // `input`: down in the middle of the screen, moved a tenth of its width
    // along `direction`, up there. The touches follow on successive frames.
    static void Push(InputSystem& input, Vec2 direction);
};

}  // namespace platform
