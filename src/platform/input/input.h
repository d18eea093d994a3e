// Input: the game's view of this frame's touches, keys and typed text (the
// rules for touches are at the top of input_system.h).
#pragma once

#include <string>

#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace platform {

// The game's view of the input of the current frame (the running engine's InputSystem).
class Input {
public:
    // Fingers on the screen this frame, including those that ended this frame.
    static int touchCount() { return InputSystem::Get().touchCount(); }
    // Touch `index` (0 .. touchCount-1) of this frame; out of range logs an error.
    static Touch GetTouch(int index) { return InputSystem::Get().GetTouch(index); }
    // Key held this frame / went down this frame / went up this frame.
    static bool GetKey(KeyCode key) { return InputSystem::Get().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return InputSystem::Get().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return InputSystem::Get().GetKeyUp(key); }
    // UTF-8 text typed this frame (the focused input field receives it).
    static const std::string& inputString() { return InputSystem::Get().inputString(); }
};

}  // namespace platform
