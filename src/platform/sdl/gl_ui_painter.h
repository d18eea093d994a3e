// Draws the user interface service's draw list with OpenGL: images (solid
// or sprite textures; simple, nine-sliced or filled, tinted by their button's
// pressed and disabled looks), text from the DejaVu glyph atlas, and the caret of
// the focused input field. Its font is the one FontTextMetrics
// (font_text_metrics.h) measures, so layout and drawing agree.
//
// Each frame's triangles are built on the CPU and compared with the ones
// drawn last for the same canvases: unchanged, nothing is uploaded (the
// buffer already holds them), and a caller with a surface of its own for the
// interface may leave it alone (Build returns false). A static menu then
// costs the GPU nothing; any change of geometry, text, colour, picture,
// clip, visibility or screen size draws it again.
#pragma once

#include "platform/sdl/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/ui_draw_batches.h"
#include "platform/ui/ui.h"

namespace platform {

// The UI renderer of the window.
class GlUiPainter final : public UiPainter {
public:
    GlUiPainter() = default;
    ~GlUiPainter() override;
    // Compiles the program and uploads the font atlas; false (error logged) on failure.
    bool Init(bool gles, const FontAtlas& font);
    bool Build(int width, int height, int fromOrder, int toOrder) override;
    int Draw() override;
    void Invalidate() override;

    // Draws since Init, and those of them that uploaded new triangles (for tests and the browser's probe).
    std::uint64_t drawCount() const { return m_Draws; }
    std::uint64_t uploadCount() const { return m_Uploads; }

private:
    struct GpuTexture {
        Ref<Sprite> sprite;
        unsigned version = 0;
        GLuint id = 0;
    };
    // The canvases of one range of sort orders (the window draws the
    // interface in several ranges between overlay cameras) and what its
    // buffer holds.
    struct Layer {
        int fromOrder = 0, toOrder = 0;
        UiDrawBatches drawn;  // what the buffer holds and the last Draw drew
        GLuint vao = 0, vbo = 0;
        bool stale = true;    // the next build differs whatever it holds
        std::uint64_t lastUse = 0;
    };
    // At most this many ranges are kept; the least recently built gives way
    // (the window uses one more than it has overlay cameras, the browser one).
    static constexpr std::size_t k_MaxLayers = 4;

    GLuint TextureOf(const Sprite& s);
    Layer& LayerFor(int fromOrder, int toOrder);
    // Deletes the layer's GL objects (the painter going).
    void ReleaseLayer(Layer& layer);
    void Quad(Rect r, Rect uv, Color c);
    // Simple, nine-sliced or radially filled picture of an Image item.
    void AddImage(const UiDrawItem& item);
    void AddText(const UiDrawItem& item, const Text& text);
    // The glyph quads of `text`'s lines, moved by `offset` pixels, in `color`.
    void AddGlyphs(const Text& text, float size, Vec2 offset, Color color);

    const FontAtlas* m_Font = nullptr;
    GLuint m_Program = 0, m_FontTexture = 0;
    GLint m_UScreen = -1, m_UMode = -1, m_UTexture = -1;
    std::unordered_map<const Sprite*, GpuTexture> m_Textures;
    std::vector<Layer> m_Layers;
    UiDrawBatches m_Built;       // the last build (reused every frame)
    int m_BuiltLayer = -1;       // its layer; -1: nothing built since the last Draw
    bool m_BuiltChanged = false;
    std::uint64_t m_Builds = 0;
    std::uint64_t m_Draws = 0, m_Uploads = 0;
};

}  // namespace platform
