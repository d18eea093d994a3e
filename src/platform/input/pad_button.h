// PadButton: the buttons of a game pad, named by where they sit on the usual
// layout (A the bottom face button, B the right one), whatever the make.
#pragma once

namespace platform {

enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

}  // namespace platform
