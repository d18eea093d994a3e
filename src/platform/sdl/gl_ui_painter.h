// Draws the user interface service's draw list with OpenGL: images (solid
// or sprite textures; simple, nine-sliced or filled, tinted by their button's
// pressed and disabled looks), text from the DejaVu glyph atlas, and the caret of
// the focused input field. Its font is the one FontTextMetrics
// (font_text_metrics.h) measures, so layout and drawing agree.
#pragma once

#include "platform/sdl/gl_api.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/ui/ui.h"

namespace platform {

// The UI renderer of the window.
class GlUiPainter final : public UiPainter {
public:
    GlUiPainter() = default;
    ~GlUiPainter() override;
    // Compiles the program and uploads the font atlas; false (error logged) on failure.
    bool Init(bool gles, const FontAtlas& font);
    int Paint(int width, int height, int fromOrder, int toOrder) override;

private:
    struct GpuTexture {
        Ref<Sprite> sprite;
        unsigned version = 0;
        GLuint id = 0;
    };
    GLuint TextureOf(const Sprite& s);
    void Quad(Rect r, Rect uv, Color c);
    // Simple, nine-sliced or radially filled picture of an Image item.
    void AddImage(const UiDrawItem& item);
    // Starts a new batch (flushing the previous one) when the program mode, texture or scissor changes.
    void SetState(int mode, GLuint texture, const Rect& clip, int& calls);
    int Flush(int mode, GLuint texture);
    void AddText(const UiDrawItem& item, const Text& text);
    // The glyph quads of `text`'s lines, moved by `offset` pixels, in `color`.
    void AddGlyphs(const Text& text, float size, Vec2 offset, Color color);

    const FontAtlas* m_Font = nullptr;
    GLuint m_Program = 0, m_Vao = 0, m_Vbo = 0, m_FontTexture = 0;
    GLint m_UScreen = -1, m_UMode = -1, m_UTexture = -1;
    std::unordered_map<const Sprite*, GpuTexture> m_Textures;
    std::vector<float> m_Vertices;  // reused every frame
    bool m_HaveState = false;       // the batch state below is valid
    int m_Mode = 0;
    GLuint m_Texture = 0;
    Rect m_Clip;
};

}  // namespace platform
