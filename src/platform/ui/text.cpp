/*
 * Breaks UTF-8 text into lines and places them as pixel boxes. OnLayout picks a font size, gets
 * byte ranges and canvas-unit widths from BreakLines, may replace an overflowing single line
 * through Shorten, and then converts the boxes to pixels in place. CaretRect works from the lines
 * and font size left behind, so it needs a layout pass after the text has changed. Offsets count
 * bytes, while widths are summed per decoded code point.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace platform {

void Text::DescribeFields(FieldList<Text>& f) {
    f.Inherit<Graphic>();
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize).Range(1, 1000);
    f.Add("alignment", &Text::alignment).Range(0, 8);
    f.Add("wrap", &Text::wrap);
    f.Add("bestFit", &Text::bestFit);
    f.Add("minFontSize", &Text::minFontSize).Range(1, 1000);
    f.Add("maxFontSize", &Text::maxFontSize).Range(1, 1000);
    f.Add("lineSpacing", &Text::lineSpacing).Range(0, 10);
    f.Add("overflowEllipsis", &Text::overflowEllipsis);
    f.Add("keepEndVisible", &Text::keepEndVisible);
    f.Add("outlineColor", &Text::outlineColor);
    f.Add("outlineWidth", &Text::outlineWidth).Range(0, 100);
}

namespace {
float Measure(std::string_view s, std::size_t from, std::size_t to, float fontSize, const TextMetrics& m) {
    float w = 0;
    // DecodeUtf8 moves i past the code point it reads, which is why the loop has no increment.
    for (std::size_t i = from; i < to;) w += m.Advance(DecodeUtf8(s, i), fontSize);
    return w;
}
constexpr std::string_view k_Ellipsis = "\u2026";
}  // namespace

void Text::Shorten(float fontSize, float width, const TextMetrics& m, float& widest) {
    std::size_t i = 0;
    // Negative when the box is narrower than the ellipsis; the loop then stops at once and the
    // ellipsis stands alone.
    const float room = width - Measure(k_Ellipsis, 0, k_Ellipsis.size(), fontSize, m);
    float used = 0;
    while (i < text.size()) {
        // Decoding advances a copy, so i stays at the start of a glyph that does not fit and the
        // cut never splits a multi-byte character.
        std::size_t next = i;
        float a = m.Advance(DecodeUtf8(text, next), fontSize);
        if (used + a > room) break;
        used += a;
        i = next;
    }
    std::size_t keep = i;
    // No trailing space before the ellipsis ("Long..." rather than "Long ...").
    while (keep > 0 && text[keep - 1] == ' ') --keep;
    m_Shown.assign(text, 0, keep);
    m_Shown.append(k_Ellipsis);
    m_Shortened = true;
    // Breaks again so that the line's offsets and width describe m_Shown instead of `text`.
    BreakLines(m_Shown, fontSize, width, false, m, m_Lines, widest);
}

// Greedy: a line grows until a glyph would pass maxWidth, then ends at its last space. With glyphs
// 11 wide and maxWidth 50, "aaa bbb" reaches 44 after the space; the first b would make 55, so
// "aaa" is emitted with width 33 and the next line starts at byte 4.
int Text::BreakLines(std::string_view s, float fontSize, float maxWidth, bool wrap, const TextMetrics& m,
                     std::vector<TextLine>& out, float& widest) {
    out.clear();
    widest = 0;
    auto emit = [&](std::size_t from, std::size_t to, float width) {
        TextLine line;
        line.start = static_cast<std::uint32_t>(from);
        line.length = static_cast<std::uint32_t>(to - from);
        // Just the width is known here; OnLayout fills in position and height.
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
                // Taken before the space is added, so a space dropped at a break does not count in
                // the line's width.
                widthAtBreak = lineWidth;
            } else if (wrap && lineWidth + a > maxWidth && at > lineStart) {
                if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    emit(lineStart, lastBreak, widthAtBreak);
                    lineStart = lastBreak + 1;
                    // The part of the word already scanned moves down to the new line and must be
                    // counted there.
                    lineWidth = Measure(s, lineStart, at, fontSize, m);
                } else {
                    emit(lineStart, at, lineWidth);  // a word longer than the line: cut it
                    lineStart = at;
                    lineWidth = 0;
                }
                // That space belongs to the finished line and cannot serve as a break for the new
                // one.
                lastBreak = std::string_view::npos;
            }
            lineWidth += a;
        }
        // Runs for empty paragraphs too: an empty string yields one line, and "a\n" yields two.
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
        // Tries sizes from large to small; if none fits, the smallest size and its lines remain.
        for (int candidate = hi; candidate >= lo; --candidate) {
            fs = static_cast<float>(candidate);
            int n = BreakLines(text, fs, size.x, wrap, m, m_Lines, widest);
            float h = static_cast<float>(n) * m.LineHeight(fs) * lineSpacing;
            if (h <= size.y && widest <= size.x) break;
        }
    } else {
        BreakLines(text, fs, size.x, wrap, m, m_Lines, widest);
    }
    // Cleared on each pass, so a text that fits again is shown whole.
    m_Shortened = false;
    if (overflowEllipsis && m_Lines.size() == 1 && widest > size.x) Shorten(fs, size.x, m, widest);
    m_UsedFontSize = fs;
    Vec2 scale = m_Rect->screenScale();
    m_PixelScale = scale.y;
    float lineH = m.LineHeight(fs) * lineSpacing;
    m_LineHeightPx = lineH * scale.y;
    Vec2 frac = AnchorFraction(alignment);
    float blockH = static_cast<float>(m_Lines.size()) * lineH;
    // The free height is shared out by the anchor: height 100, block 40 and fraction 0.5 put the
    // top at 70, so the block covers 30 to 70.
    float blockTop = size.y - (size.y - blockH) * (1 - frac.y);
    const Rect& screen = m_Rect->screenRect();
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        TextLine& line = m_Lines[i];
        float w = line.box.width;
        float x = (size.x - w) * frac.x;
        if (keepEndVisible && w > size.x) x = size.x - w;
        float y = blockTop - static_cast<float>(i + 1) * lineH;
        line.box = {screen.x + x * scale.x, screen.y + y * scale.y, w * scale.x, lineH * scale.y};
    }
}

Rect Text::CaretRect(std::size_t offset) const {
    if (m_Lines.empty()) return {};
    const TextLine* line = &m_Lines.back();
    // The first line whose end reaches the offset wins, so a caret at a line break stands at the
    // end of the upper line.
    for (const TextLine& l : m_Lines)
        if (offset <= l.start + l.length) {
            line = &l;
            break;
        }
    // An offset past the shown text, as after shortening, lands at the end of the last line.
    std::size_t to = std::min<std::size_t>(std::max<std::size_t>(offset, line->start), line->start + line->length);
    float w = Measure(shownText(), line->start, to, m_UsedFontSize, UiSystem::Get().textMetrics());
    float sx = m_Rect ? m_Rect->screenScale().x : 1.0f;
    return {line->box.x + w * sx, line->box.y, 0, line->box.height};
}

RUNNER_REGISTER_TYPE(Text)

}  // namespace platform
