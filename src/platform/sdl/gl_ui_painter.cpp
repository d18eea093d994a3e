#include "platform/sdl/gl_ui_painter.h"

#include <cmath>

#include "platform/sdl/gl_shaders.h"
#include "platform/sdl/ui_geometry.h"
#include "platform/ui/utf8.h"

namespace platform {

namespace {
constexpr int k_Floats = ui_geometry::k_Floats;
}

GlUiPainter::~GlUiPainter() {
    for (auto& [key, t] : m_Textures) glDeleteTextures(1, &t.id);
    if (m_FontTexture) glDeleteTextures(1, &m_FontTexture);
    if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Program) glDeleteProgram(m_Program);
}

bool GlUiPainter::Init(bool gles, const FontAtlas& font) {
    m_Font = &font;
    m_Program = BuildGlProgram(gl::k_UiVertex, gl::k_UiFragment, gles, "ui");
    if (!m_Program) return false;
    m_UScreen = glGetUniformLocation(m_Program, "uScreen");
    m_UMode = glGetUniformLocation(m_Program, "uMode");
    m_UTexture = glGetUniformLocation(m_Program, "uTexture");
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const GLsizei stride = k_Floats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &m_FontTexture);
    glBindTexture(GL_TEXTURE_2D, m_FontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::k_AtlasSize, FontAtlas::k_AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

GLuint GlUiPainter::TextureOf(const Sprite& s) {
    GpuTexture& t = m_Textures[&s];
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

void GlUiPainter::Quad(Rect r, Rect uv, Color c) { ui_geometry::AppendQuad(m_Vertices, r, uv, c); }

void GlUiPainter::AddImage(const UiDrawItem& item) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    const Sprite* sprite = item.sprite;
    if (image && image->type == ImageType::Sliced && sprite) {
        ui_geometry::AppendSliced(m_Vertices, item.rect, item.uv, item.color, sprite->sliceBorder(),
                                  sprite->pixelWidth(), sprite->pixelHeight(), item.pixelScale);
    } else if (image && image->type == ImageType::Filled && image->fillMethod == FillMethod::Radial360) {
        ui_geometry::AppendRadial(m_Vertices, item.rect, item.uv, item.color, image->fillAmount, image->fillOrigin,
                                  image->fillClockwise);
    } else {
        Quad(item.rect, item.uv, item.color);
    }
}

void GlUiPainter::SetState(int mode, GLuint texture, const Rect& clip, int& calls) {
    if (m_HaveState && mode == m_Mode && texture == m_Texture && clip == m_Clip) return;
    calls += Flush(m_Mode, m_Texture);
    m_HaveState = true;
    m_Mode = mode;
    m_Texture = texture;
    m_Clip = clip;
    glScissor(static_cast<GLint>(std::floor(clip.x)), static_cast<GLint>(std::floor(clip.y)),
              static_cast<GLsizei>(std::ceil(clip.width)), static_cast<GLsizei>(std::ceil(clip.height)));
}

int GlUiPainter::Flush(int mode, GLuint texture) {
    if (m_Vertices.empty()) return 0;
    glUniform1i(m_UMode, mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(float)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size() / k_Floats));
    m_Vertices.clear();
    return 1;
}

void GlUiPainter::AddText(const UiDrawItem& item, const Text& text) {
    const float size = text.renderedFontSize();
    if (size <= 0) return;
    // The outline: the glyphs in the outline colour at eight offsets around each, under the text.
    if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
        const float d = std::max(1.0f, text.outlineWidth * item.pixelScale.y);
        Color ink = text.outlineColor;
        ink.a *= item.color.a;
        const float k = 0.7071f;
        const Vec2 offsets[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d * k, d * k}, {-d * k, d * k}, {d * k, -d * k},
                                 {-d * k, -d * k}};
        for (const Vec2& o : offsets) AddGlyphs(text, size, o, ink);
    }
    AddGlyphs(text, size, {0, 0}, item.color);
}

void GlUiPainter::AddGlyphs(const Text& text, float size, Vec2 offset, Color color) {
    const float scale = size / FontAtlas::k_BakeSize;
    const float ascent = m_Font->Ascent(size);
    const std::string_view shown(text.shownText());
    for (const TextLine& line : text.lines()) {
        const std::string_view s = shown.substr(std::min<std::size_t>(line.start, shown.size()), line.length);
        float penX = line.box.x + offset.x;
        // Baseline sits one ascent below the top of the line's box.
        const float baseline = line.box.yMax() - ascent + offset.y;
        std::size_t i = 0;
        while (i < s.size()) {
            char32_t cp = DecodeUtf8(s, i);
            const FontAtlas::Glyph& g = m_Font->Find(cp);
            if (g.x1 > g.x0) {
                Rect r = Rect::MinMax(std::round(penX + g.x0 * scale), baseline + g.y0 * scale,
                                      std::round(penX + g.x0 * scale) + (g.x1 - g.x0) * scale, baseline + g.y1 * scale);
                // Atlas rows run from the top: flip v so the glyph stands upright.
                Quad(r, Rect::MinMax(g.u0, g.v1, g.u1, g.v0), color);
            }
            penX += g.advance * scale;
        }
    }
}

int GlUiPainter::Paint(int width, int height, int fromOrder, int toOrder) {
    if (!m_Program || !Engine::Exists()) return 0;
    auto* ui = Engine::Get().FindSystem<UiSystem>();
    if (!ui) return 0;
    int calls = 0;
    glUseProgram(m_Program);
    glUniform2f(m_UScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_UTexture, 0);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied results (alpha accumulated as coverage): the same colours
    // on an opaque window, and right for a page compositing a transparent one.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    // Consecutive items with the same texture and clip go out in one draw call.
    m_HaveState = false;
    InputField* focused = nullptr;
    for (const UiDrawItem& item : ui->drawList()) {
        if (item.canvasSortOrder < fromOrder || item.canvasSortOrder >= toOrder) continue;
        if (ui->focusedField() && item.graphic == ui->focusedField()->textComponent.get()) focused = ui->focusedField();
        if (item.kind == UiDrawItem::Kind::Image) {
            SetState(item.sprite ? 1 : 0, item.sprite ? TextureOf(*item.sprite) : 0, item.clip, calls);
            AddImage(item);
        } else if (item.kind == UiDrawItem::Kind::FocusRing) {
            if (!item.sprite) continue;
            SetState(1, TextureOf(*item.sprite), item.clip, calls);
            ui_geometry::AppendSliced(m_Vertices, item.rect, item.uv, item.color, item.sprite->sliceBorder(),
                                      item.sprite->pixelWidth(), item.sprite->pixelHeight(), item.pixelScale);
        } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            SetState(2, m_FontTexture, item.clip, calls);
            AddText(item, *text);
        }
    }
    // The caret of the field being typed into, blinking twice a second.
    if (InputField* field = focused) {
        Rect caret = field->caretRect();
        bool on = std::fmod(Engine::Get().unscaledTime(), 1.0) < 0.5;
        if (on && caret.width > 0 && caret.height > 0) {
            SetState(0, 0, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, calls);
            Color ink = Color::Black();
            if (Text* t = field->textComponent.get()) ink = t->drawColor();
            Quad(caret, Rect{0, 0, 1, 1}, ink);
        }
    }
    calls += Flush(m_Mode, m_Texture);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace platform
