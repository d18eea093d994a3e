// RunAction: what a player does to the runner, whatever the control that did
// it (a swipe, a key, the reserve's button). A recorded run is a list of these
// per simulation step, so its values are written into recorded runs and never change.
#pragma once

#include <cstdint>

namespace game {

enum class RunAction : std::uint8_t {
    LEFT = 0,         // one lane left
    RIGHT = 1,        // one lane right
    JUMP = 2,         // an upward swipe
    SLIDE = 3,        // a downward swipe (a jump while the tutorial allows no slide yet)
    USE_POWERUP = 4,  // the reserve power-up's button
    PAUSE = 5,        // the pause control, or the game losing the focus
    RESUME = 6,       // the pause menu's resume control
    MAX_COUNT = 7,    // the number of actions, not an action
};

}  // namespace game
