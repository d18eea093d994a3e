// PadAxis: the axes of a game pad. Sticks run from -1 to 1, positive to the
// right and downwards, as pads report them; triggers from 0 (out) to 1.
#pragma once

namespace platform {

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

}  // namespace platform
