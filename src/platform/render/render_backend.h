// RenderBackend: what puts a rendered frame on a screen.
#pragma once

namespace platform {

class RenderingSystem;

// A backend that puts the frame on a screen (the SDL/OpenGL window).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called in the render stage after the draw lists were built.
    virtual void RenderFrame(RenderingSystem& rendering) = 0;
};

}  // namespace platform
