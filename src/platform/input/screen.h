// Screen: the size of the screen (or window) in pixels.
#pragma once

#include "platform/input/input_system.h"

namespace platform {

// Size of the screen (or window) in pixels.
class Screen {
public:
    static int width() { return InputSystem::Get().screenWidth(); }
    static int height() { return InputSystem::Get().screenHeight(); }
    // Backends call this on start-up and whenever the window is resized.
    static void SetSize(int w, int h) { InputSystem::Get().SetScreenSize(w, h); }
};

}  // namespace platform
