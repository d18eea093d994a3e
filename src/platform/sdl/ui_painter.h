// UiPainter: what draws the user interface over the rendered cameras.
#pragma once

namespace platform {

// Something that draws the user interface over the cameras (the UI renderer).
class UiPainter {
public:
    virtual ~UiPainter() = default;
    // Draws the UI items of the canvases with fromOrder <= sortOrder < toOrder over
    // the frame; returns the draw calls it issued.
    virtual int Paint(int width, int height, int fromOrder, int toOrder) = 0;
};

}  // namespace platform
