#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

float FixedTextMetrics::Advance(char32_t codepoint, float fontSize) const {
    if (codepoint == U'\n' || codepoint == U'\r') return 0;
    return k_Advance * fontSize;
}

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    if (i + extra >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// ------------------------------------------------------------------ Graphic

void Graphic::DescribeFields(FieldList<Graphic>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    RectTransform* rt = RectTransform::Require(sceneObject());
    m_Rect.Reset(rt);
    if (rt->m_Graphic && rt->m_Graphic.get() != this) {
        Log::Warning("[ui] " + name() + " has two graphics; only the first is drawn.");
        return;
    }
    rt->m_Graphic.Reset(this);
}

Color Graphic::drawColor() const {
    return {color.r * m_Tint.r, color.g * m_Tint.g, color.b * m_Tint.b, color.a * m_Tint.a};
}

// -------------------------------------------------------------------- Image

void Image::DescribeFields(FieldList<Image>& f) {
    f.Inherit<Graphic>();
    f.Add("sprite", &Image::sprite);
    f.Add("imageType", &Image::type);  // "type" names the component in content files
    f.Add("preserveAspect", &Image::preserveAspect);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillAmount", &Image::fillAmount);
    f.Add("fillClockwise", &Image::fillClockwise);
}

void Image::OnLayout() {
    Rect r = m_Rect ? m_Rect->screenRect() : Rect{};
    m_UvRect = {0, 0, 1, 1};
    const Sprite* s = activeSprite();
    if (preserveAspect && s && type != ImageType::Sliced && s->pixelWidth() > 0 && s->pixelHeight() > 0 &&
        r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(s->pixelWidth()) / static_cast<float>(s->pixelHeight());
        float w = r.width, h = r.height;
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
        float t = math::Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * t;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                m_UvRect = {1 - t, 0, t, 1};
            } else {
                m_UvRect = {0, 0, t, 1};
            }
            r.width = w;
        } else {
            float h = r.height * t;
            if (fillOrigin == 1) {
                r.y += r.height - h;
                m_UvRect = {0, 1 - t, 1, t};
            } else {
                m_UvRect = {0, 0, 1, t};
            }
            r.height = h;
        }
    }
    m_DrawRect = r;
}

// --------------------------------------------------------------------- Text

void Text::DescribeFields(FieldList<Text>& f) {
    f.Inherit<Graphic>();
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize);
    f.Add("alignment", &Text::alignment);
    f.Add("wrap", &Text::wrap);
    f.Add("bestFit", &Text::bestFit);
    f.Add("minFontSize", &Text::minFontSize);
    f.Add("maxFontSize", &Text::maxFontSize);
    f.Add("lineSpacing", &Text::lineSpacing);
}

namespace {
float Measure(std::string_view s, std::size_t from, std::size_t to, float fontSize, const TextMetrics& m) {
    float w = 0;
    for (std::size_t i = from; i < to;) w += m.Advance(DecodeUtf8(s, i), fontSize);
    return w;
}
}  // namespace

int Text::BreakLines(std::string_view s, float fontSize, float maxWidth, bool wrap, const TextMetrics& m,
                     std::vector<TextLine>& out, float& widest) {
    out.clear();
    widest = 0;
    auto emit = [&](std::size_t from, std::size_t to, float width) {
        TextLine line;
        line.start = static_cast<std::uint32_t>(from);
        line.length = static_cast<std::uint32_t>(to - from);
        line.box = {0, 0, width, 0};
        out.push_back(line);
        widest = std::max(widest, width);
    };
    std::size_t ps = 0;
    while (true) {
        std::size_t pe = s.find('\n', ps);
        if (pe == std::string_view::npos) pe = s.size();
        std::size_t lineStart = ps, lastBreak = std::string_view::npos;
        float lineWidth = 0, widthAtBreak = 0;
        for (std::size_t j = ps; j < pe;) {
            std::size_t at = j;
            char32_t cp = DecodeUtf8(s, j);
            float a = m.Advance(cp, fontSize);
            if (cp == U' ') {
                lastBreak = at;
                widthAtBreak = lineWidth;
            } else if (wrap && lineWidth + a > maxWidth && at > lineStart) {
                if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    emit(lineStart, lastBreak, widthAtBreak);
                    lineStart = lastBreak + 1;
                    lineWidth = Measure(s, lineStart, at, fontSize, m);
                } else {
                    emit(lineStart, at, lineWidth);  // a word longer than the line: cut it
                    lineStart = at;
                    lineWidth = 0;
                }
                lastBreak = std::string_view::npos;
            }
            lineWidth += a;
        }
        emit(lineStart, pe, lineWidth);
        if (pe >= s.size()) break;
        ps = pe + 1;
    }
    return static_cast<int>(out.size());
}

Vec2 Text::PreferredSize() const {
    const TextMetrics& m = UiSystem::Get().textMetrics();
    std::vector<TextLine> lines;
    float widest = 0;
    int n = BreakLines(text, static_cast<float>(fontSize), 0, false, m, lines, widest);
    return {widest, static_cast<float>(n) * m.LineHeight(static_cast<float>(fontSize)) * lineSpacing};
}

void Text::OnLayout() {
    if (!m_Rect) return;
    const TextMetrics& m = UiSystem::Get().textMetrics();
    Vec2 size = m_Rect->rectSize();
    float fs = static_cast<float>(std::max(fontSize, 1));
    float widest = 0;
    if (bestFit) {
        int hi = std::max(maxFontSize, 1), lo = std::max(std::min(minFontSize, hi), 1);
        for (int candidate = hi; candidate >= lo; --candidate) {
            fs = static_cast<float>(candidate);
            int n = BreakLines(text, fs, size.x, wrap, m, m_Lines, widest);
            float h = static_cast<float>(n) * m.LineHeight(fs) * lineSpacing;
            if (h <= size.y && widest <= size.x) break;
        }
    } else {
        BreakLines(text, fs, size.x, wrap, m, m_Lines, widest);
    }
    m_UsedFontSize = fs;
    Vec2 scale = m_Rect->screenScale();
    m_PixelScale = scale.y;
    float lineH = m.LineHeight(fs) * lineSpacing;
    m_LineHeightPx = lineH * scale.y;
    Vec2 frac = AnchorFraction(alignment);
    float blockH = static_cast<float>(m_Lines.size()) * lineH;
    float blockTop = size.y - (size.y - blockH) * (1 - frac.y);
    const Rect& screen = m_Rect->screenRect();
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        TextLine& line = m_Lines[i];
        float w = line.box.width;
        float x = (size.x - w) * frac.x;
        float y = blockTop - static_cast<float>(i + 1) * lineH;
        line.box = {screen.x + x * scale.x, screen.y + y * scale.y, w * scale.x, lineH * scale.y};
    }
}

Rect Text::CaretRect(std::size_t offset) const {
    if (m_Lines.empty()) return {};
    const TextLine* line = &m_Lines.back();
    for (const TextLine& l : m_Lines)
        if (offset <= l.start + l.length) {
            line = &l;
            break;
        }
    std::size_t to = std::min<std::size_t>(std::max<std::size_t>(offset, line->start), line->start + line->length);
    float w = Measure(text, line->start, to, m_UsedFontSize, UiSystem::Get().textMetrics());
    float sx = m_Rect ? m_Rect->screenScale().x : 1.0f;
    return {line->box.x + w * sx, line->box.y, 0, line->box.height};
}

RUNNER_REGISTER_TYPE(Image)
RUNNER_REGISTER_TYPE(Text)

}  // namespace platform
