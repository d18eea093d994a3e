// UiPainter: what draws the user interface over the rendered cameras.
#pragma once

namespace platform {

// Something that draws the user interface over the cameras (the UI renderer).
// A frame is built, then drawn: a caller whose surface still shows the last
// drawn picture (a browser canvas left alone keeps it) may skip the drawing
// when the build reports nothing changed.
class UiPainter {
public:
    virtual ~UiPainter() = default;
    // Builds what the canvases with fromOrder <= sortOrder < toOrder put on a
    // frame `width` x `height` pixels; true when it differs from what the
    // last Draw of the same canvases drew (or the painter was invalidated).
    // Calls no GL: any context may be current.
    virtual bool Build(int width, int height, int fromOrder, int toOrder) = 0;
    // Draws the last build over the frame; returns the draw calls it issued.
    virtual int Draw() = 0;
    // The next build reports a change whatever it holds (the surface was cleared behind our back).
    virtual void Invalidate() = 0;
    // Builds and draws the canvases in [fromOrder, toOrder); returns the draw calls.
    int Paint(int width, int height, int fromOrder, int toOrder) {
        Build(width, height, fromOrder, toOrder);
        return Draw();
    }
};

}  // namespace platform
