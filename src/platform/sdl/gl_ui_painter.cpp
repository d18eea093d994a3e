/*
 * Turns the interface's draw list into triangles on the CPU and draws them with OpenGL, a draw
 * call per batch. Build picks the layer for a range of sort orders, fills m_Built and compares it
 * with what that layer last drew; Draw then uploads the triangles if they changed and issues the
 * batches. Init comes first, and a Draw without a successful Build before it does nothing. Build
 * makes no GL calls, while Init, Draw and the destructor need the context that owns the painter's
 * objects to be current.
 */
#include "platform/sdl/gl_ui_painter.h"

#include <cmath>

#include "platform/sdl/gl_shaders.h"
#include "platform/sdl/ui_geometry.h"
#include "platform/ui/utf8.h"

namespace platform {

namespace {
constexpr int k_Floats = ui_geometry::k_Floats;
using Mode = UiDrawBatches::Mode;
}  // namespace

GlUiPainter::~GlUiPainter() {
    for (auto& [key, t] : m_Textures) glDeleteTextures(1, &t.id);
    if (m_FontTexture) glDeleteTextures(1, &m_FontTexture);
    for (Layer& layer : m_Layers) ReleaseLayer(layer);
    if (m_Program) glDeleteProgram(m_Program);
}

bool GlUiPainter::Init(bool gles, const FontAtlas& font) {
    // Only the address is kept, so the atlas has to outlive the painter: AddGlyphs reads it on
    // each build.
    m_Font = &font;
    m_Program = BuildGlProgram(gl::k_UiVertex, gl::k_UiFragment, gles, "ui");
    // After a failure m_Program stays 0, which makes Build return false and Draw return 0.
    if (!m_Program) return false;
    m_UScreen = glGetUniformLocation(m_Program, "uScreen");
    m_UMode = glGetUniformLocation(m_Program, "uMode");
    m_UTexture = glGetUniformLocation(m_Program, "uTexture");

    glGenTextures(1, &m_FontTexture);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    // The atlas has one byte per pixel with no padding between rows; GL's default alignment of 4
    // would misread rows whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::k_AtlasSize, FontAtlas::k_AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Returns the sprite's texture, uploading it on first use or when its version has moved on. It
// binds to whichever texture unit is active, so Draw selects unit 0 before calling it.
GLuint GlUiPainter::TextureOf(const Sprite& s) {
    GpuTexture& t = m_Textures[&s];
    // The map is keyed by address, and a later sprite could be allocated where an earlier one was.
    // The reference must therefore still lead to this very object, and the version must match,
    // before the cached pixels are used.
    if (t.id && t.sprite.get() == &s && t.version == s.version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.sprite = const_cast<Sprite*>(&s);
    t.version = s.version();
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sprite rows run bottom-up, as GL expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.id;
}

// Finds the layer of exactly this range, or makes one. The reference points into m_Layers, which a
// later call may reallocate; Build therefore passes the layer on to Draw as an index.
GlUiPainter::Layer& GlUiPainter::LayerFor(int fromOrder, int toOrder) {
    for (Layer& layer : m_Layers)
        if (layer.fromOrder == fromOrder && layer.toOrder == toOrder) return layer;
    if (m_Layers.size() < k_MaxLayers) {
        Layer& layer = m_Layers.emplace_back();
        layer.fromOrder = fromOrder;
        layer.toOrder = toOrder;
        return layer;
    }
    // The least recently built range gives way; its buffers (no GL here) serve the new one.
    Layer* oldest = &m_Layers.front();
    for (Layer& layer : m_Layers)
        if (layer.lastUse < oldest->lastUse) oldest = &layer;
    oldest->drawn.Clear(0, 0);
    // The buffer still holds the old range's triangles, so the next build has to count as changed
    // even if it comes out as empty as the cleared record.
    oldest->stale = true;
    oldest->fromOrder = fromOrder;
    oldest->toOrder = toOrder;
    return *oldest;
}

void GlUiPainter::ReleaseLayer(Layer& layer) {
    if (layer.vbo) glDeleteBuffers(1, &layer.vbo);
    if (layer.vao) glDeleteVertexArrays(1, &layer.vao);
    layer.vbo = layer.vao = 0;
}

void GlUiPainter::Invalidate() {
    for (Layer& layer : m_Layers) layer.stale = true;
}

void GlUiPainter::Quad(Rect r, Rect uv, Color c) { ui_geometry::AppendQuad(m_Built.vertices(), r, uv, c); }

// Appends the triangles only; the caller has already set the batch state. Slicing needs a sprite
// to read the border from, so a sliced image without one falls through to the plain quad, as does
// a graphic that is not an Image.
void GlUiPainter::AddImage(const UiDrawItem& item) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    const Sprite* sprite = item.sprite;
    if (image && image->type == ImageType::Sliced && sprite) {
        ui_geometry::AppendSliced(m_Built.vertices(), item.rect, item.uv, item.color, sprite->sliceBorder(),
                                  sprite->pixelWidth(), sprite->pixelHeight(), item.pixelScale);
    } else if (image && image->type == ImageType::Filled && image->fillMethod == FillMethod::Radial360) {
        ui_geometry::AppendRadial(m_Built.vertices(), item.rect, item.uv, item.color, image->fillAmount,
                                  image->fillOrigin, image->fillClockwise);
    } else {
        Quad(item.rect, item.uv, item.color);
    }
}

void GlUiPainter::AddText(const UiDrawItem& item, const Text& text) {
    const float size = text.renderedFontSize();
    if (size <= 0) return;
    // The outline: the glyphs in the outline colour at eight offsets around each, under the text.
    if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
        // The outline is at least one pixel wide. With a width of 2 and a vertical scale of 1.5, d
        // is 3 and the diagonal offsets are about 2.12 on each axis, which puts all eight copies 3
        // pixels away.
        const float d = std::max(1.0f, text.outlineWidth * item.pixelScale.y);
        Color ink = text.outlineColor;
        // Fading the text fades its outline with it.
        ink.a *= item.color.a;
        const float k = 0.7071f;
        const Vec2 offsets[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d * k, d * k}, {-d * k, d * k}, {d * k, -d * k},
                                 {-d * k, -d * k}};
        for (const Vec2& o : offsets) AddGlyphs(text, size, o, ink);
    }
    // Triangles blend in the order they are appended, so the text itself must come after its
    // outline.
    AddGlyphs(text, size, {0, 0}, item.color);
}

void GlUiPainter::AddGlyphs(const Text& text, float size, Vec2 offset, Color color) {
    const float scale = size / FontAtlas::k_BakeSize;
    const float ascent = m_Font->Ascent(size);
    const std::string_view shown(text.shownText());
    for (const TextLine& line : text.lines()) {
        // substr throws when the start lies past the end; clamping it gives an empty line instead,
        // and a length that is too long is cut by substr itself.
        const std::string_view s = shown.substr(std::min<std::size_t>(line.start, shown.size()), line.length);
        float penX = line.box.x + offset.x;
        // Baseline sits one ascent below the top of the line's box.
        const float baseline = line.box.yMax() - ascent + offset.y;
        std::size_t i = 0;
        while (i < s.size()) {
            char32_t cp = DecodeUtf8(s, i);
            const FontAtlas::Glyph& g = m_Font->Find(cp);
            // Glyphs without width, such as a space, add no quad but still move the pen.
            if (g.x1 > g.x0) {
                // The left edge is snapped to a whole pixel and the width kept: a pen at 10.4 with
                // a bearing of 1.3 starts the quad at 12, not 11.7. The pen itself is never
                // rounded, so the error does not build up along the line.
                Rect r = Rect::MinMax(std::round(penX + g.x0 * scale), baseline + g.y0 * scale,
                                      std::round(penX + g.x0 * scale) + (g.x1 - g.x0) * scale, baseline + g.y1 * scale);
                // Atlas rows run from the top: flip v so the glyph stands upright.
                Quad(r, Rect::MinMax(g.u0, g.v1, g.u1, g.v0), color);
            }
            penX += g.advance * scale;
        }
    }
}

bool GlUiPainter::Build(int width, int height, int fromOrder, int toOrder) {
    m_Built.Clear(width, height);
    // Cleared before the early return, so that a Draw after a failed build has no layer to draw.
    m_BuiltLayer = -1;
    m_BuiltChanged = false;
    if (!m_Program) return false;
    Layer& layer = LayerFor(fromOrder, toOrder);
    // The counter grows with each build, so the smallest lastUse marks the layer to give up in
    // LayerFor.
    layer.lastUse = ++m_Builds;
    m_BuiltLayer = static_cast<int>(&layer - m_Layers.data());
    // Without the service the frame is empty (and differs from a kept picture, which then goes).
    auto* ui = Engine::Exists() ? Engine::Get().FindSystem<UiSystem>() : nullptr;
    static const std::vector<UiDrawItem> s_Nothing;
    // Consecutive items with the same picture and clip go out in one draw call.
    InputField* focused = nullptr;
    for (const UiDrawItem& item : ui ? ui->drawList() : s_Nothing) {
        // The range includes fromOrder and excludes toOrder: with ranges 0 to 10 and 10 to 20, a
        // canvas of order 10 is drawn once, in the second.
        if (item.canvasSortOrder < fromOrder || item.canvasSortOrder >= toOrder) continue;
        // The focused field is noted only when its text belongs to this range, so the caret is
        // drawn in the same layer as the text. ui cannot be null here, since without it the loop
        // runs over an empty list.
        if (ui->focusedField() && item.graphic == ui->focusedField()->textComponent.get()) focused = ui->focusedField();
        if (item.kind == UiDrawItem::Kind::Image) {
            m_Built.SetState(item.sprite ? Mode::Sprite : Mode::Solid, item.sprite, item.clip);
            AddImage(item);
        } else if (item.kind == UiDrawItem::Kind::FocusRing) {
            if (!item.sprite) continue;
            m_Built.SetState(Mode::Sprite, item.sprite, item.clip);
            ui_geometry::AppendSliced(m_Built.vertices(), item.rect, item.uv, item.color, item.sprite->sliceBorder(),
                                      item.sprite->pixelWidth(), item.sprite->pixelHeight(), item.pixelScale);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            m_Built.SetState(Mode::Glyphs, nullptr, item.clip);
            AddText(item, *text);
        }
    }
    // The caret of the field being typed into, blinking twice a second (its
    // blink is a change of the triangles like any other).
    if (InputField* field = focused) {
        Rect caret = field->caretRect();
        // At 12.3 seconds the remainder is 0.3 and the caret shows; at 12.7 it is hidden.
        bool on = std::fmod(Engine::Get().unscaledTime(), 1.0) < 0.5;
        if (on && caret.width > 0 && caret.height > 0) {
            // The caret goes last, above the rest of the range, and is clipped to the whole window
            // rather than to its field.
            m_Built.SetState(Mode::Solid, nullptr, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
            Color ink = Color::Black();
            if (Text* t = field->textComponent.get()) ink = t->drawColor();
            Quad(caret, Rect{0, 0, 1, 1}, ink);
        }
    }
    m_Built.Finish();
    m_BuiltChanged = layer.stale || !m_Built.SameAs(layer.drawn);
    return m_BuiltChanged;
}

// Draws the layer of the last Build and returns the number of draw calls. It can be called even
// when Build returned false: the layer's buffer and batches are then reused without an upload.
int GlUiPainter::Draw() {
    if (m_BuiltLayer < 0) return 0;
    Layer& layer = m_Layers[static_cast<std::size_t>(m_BuiltLayer)];
    // Each build is drawn at most once; a second Draw in a row returns 0.
    m_BuiltLayer = -1;
    if (!layer.vao) {
        // The vertex array remembers the attribute layout and the buffer it reads, so this is done
        // once per layer. A vertex is two floats of position, two of texture coordinates and four
        // of colour, matching locations 0 to 2 of the vertex shader.
        glGenVertexArrays(1, &layer.vao);
        glGenBuffers(1, &layer.vbo);
        glBindVertexArray(layer.vao);
        glBindBuffer(GL_ARRAY_BUFFER, layer.vbo);
        const GLsizei stride = k_Floats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    } else {
        glBindVertexArray(layer.vao);
        // The array buffer binding is not part of the vertex array's state, and glBufferData below
        // writes to whichever buffer is bound.
        glBindBuffer(GL_ARRAY_BUFFER, layer.vbo);
    }
    ++m_Draws;
    if (m_BuiltChanged) {
        // The kept frame becomes the next build's scratch (no allocation once both have grown).
        std::swap(layer.drawn, m_Built);
        layer.stale = false;
        const std::vector<float>& v = layer.drawn.builtVertices();
        if (!v.empty()) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_DYNAMIC_DRAW);
            ++m_Uploads;
        }
    }
    glUseProgram(m_Program);
    // The size comes from the layer's record, the one its vertices were built for. The layers
    // share one program, so it is set on every draw.
    glUniform2f(m_UScreen, static_cast<float>(layer.drawn.width()), static_cast<float>(layer.drawn.height()));
    glUniform1i(m_UTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied results (alpha accumulated as coverage): the same colours
    // on an opaque window, and right for a page compositing a transparent one.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    int calls = 0;
    for (const UiDrawBatches::Batch& b : layer.drawn.batches()) {
        GLuint texture = 0;
        if (b.mode == Mode::Sprite) {
            const Sprite* sprite = b.sprite.get();
            if (!sprite) continue;  // gone within the frame: the next build draws without it
            texture = TextureOf(*sprite);
        } else if (b.mode == Mode::Glyphs) {
            texture = m_FontTexture;
        }
        // The values of Mode are passed straight to the shader, so they must stay equal to the
        // numbers uMode tests. Solid batches bind texture 0, which the shader does not sample for
        // them.
        glUniform1i(m_UMode, static_cast<int>(b.mode));
        glBindTexture(GL_TEXTURE_2D, texture);
        glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                  static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++calls;
    }
    // A scissor left on would also limit later clears. Depth testing and culling stay off, so
    // whatever draws next with them has to enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace platform
