// UiDrawBatches: one frame of the user interface as the painter draws it:
// its triangles (the ui_geometry.h vertex layout) and the batches they go
// out in, each with its program mode, picture and scissor. No GL here: the
// painter builds a frame, compares it with the one it drew last, and draws
// or uploads only what differs.
//
// Rules for users: open a batch with SetState before appending its
// vertices; a frame holds its sprites by Ref, so a sprite that has gone
// since (even if another now lives at its address) makes it differ.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class UiDrawBatches {
public:
    // How a batch's fragments are coloured (the UI program's uMode).
    enum class Mode { Solid = 0, Sprite = 1, Glyphs = 2 };

    struct Batch {
        Mode mode = Mode::Solid;
        Ref<Sprite> sprite;          // Mode::Sprite: the picture sampled
        const Sprite* spriteAt = nullptr;  // its address when taken (a gone sprite reads empty above)
        unsigned spriteVersion = 0;  // the picture's pixels as of this frame
        Rect clip;                   // scissor, pixels from the bottom-left
        int first = 0, count = 0;    // vertices
    };

    // Empties the frame for a screen `width` x `height` pixels.
    void Clear(int width, int height);
    // Starts a new batch when the mode, picture or clip differ from the open
    // one's; an open batch that got no vertices is taken over instead.
    void SetState(Mode mode, const Sprite* sprite, const Rect& clip);
    // The vertices the open batch appends to (8 floats each).
    std::vector<float>& vertices() { return m_Vertices; }
    // Closes the open batch (call once the frame is built).
    void Finish();

    // True when drawing this frame would put exactly the pixels `other` put:
    // the same screen size, vertices, and batches with the same state (their
    // pictures alive and unchanged).
    bool SameAs(const UiDrawBatches& other) const;

    const std::vector<float>& builtVertices() const { return m_Vertices; }
    const std::vector<Batch>& batches() const { return m_Batches; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

private:
    std::vector<float> m_Vertices;
    std::vector<Batch> m_Batches;
    int m_Width = 0, m_Height = 0;
};

}  // namespace platform
