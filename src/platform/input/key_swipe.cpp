/*
 * Turns a direction into a down, move and up of one finger, queued together in that order so the
 * input service spreads them over successive frames.
 */
#include "platform/input/key_swipe.h"

#include "platform/input/input_system.h"

namespace platform {

void KeySwipe::Push(InputSystem& input, Vec2 direction) {
    // On a 720 by 1280 screen, a swipe to the right runs from (360, 640) to (432, 640).
    const float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
    const Vec2 centre{w * 0.5f, h * 0.5f};
    const Vec2 end = centre + direction * (w * k_LengthOfWidth);
    input.PushFingerDown(k_Finger, centre);
    input.PushFingerMove(k_Finger, end);
    input.PushFingerUp(k_Finger, end);
}

}  // namespace platform
