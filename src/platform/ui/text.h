// Text: a text label.
//
// Text is laid out by the UI service with a TextMetrics. The default metric
// is deterministic for headless runs (every glyph 0.55 font sizes wide, lines
// 1.15 font sizes apart); the renderer installs its real font's metrics with
// UiSystem::SetTextMetrics, and then draws the lines the layout produced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"

namespace platform {

// One laid-out line of a Text.
struct TextLine {
    std::uint32_t start = 0, length = 0;  // bytes of Text::text
    Rect box;                             // pixels: the line's box (width = the glyphs' advance)
};

// A text label.
class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 24;                   // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                    // break lines at spaces to fit the width
    bool bestFit = false;                // shrink (down to minFontSize) until the text fits the rectangle
    int minFontSize = 10;
    int maxFontSize = 40;                // bestFit starts here
    float lineSpacing = 1.0f;            // multiple of the font's line height

    Text() { raycastTarget = false; }    // labels let touches through to their button unless asked
    static void DescribeFields(FieldList<Text>& f);

    // Lines of the last layout pass, top first.
    const std::vector<TextLine>& lines() const { return m_Lines; }
    // Font size chosen by the last layout (canvas units; bestFit may shrink it).
    float usedFontSize() const { return m_UsedFontSize; }
    // The same in pixels (what the renderer rasterises at).
    float renderedFontSize() const { return m_UsedFontSize * m_PixelScale; }
    // Width and height, canvas units, the text needs at fontSize without wrapping.
    Vec2 PreferredSize() const;
    // Pixel position (bottom of the line box) and height of a caret before byte `offset`.
    Rect CaretRect(std::size_t offset) const;

    void OnLayout() override;

    // Breaks `s` into lines of at most `maxWidth` (when wrapping) and returns their count; widths in canvas units.
    static int BreakLines(std::string_view s, float fontSize, float maxWidth, bool wrap, const TextMetrics& m,
                          std::vector<TextLine>& out, float& widest);

private:
    std::vector<TextLine> m_Lines;
    float m_UsedFontSize = 0;
    float m_PixelScale = 1;
    float m_LineHeightPx = 0;
};

}  // namespace platform

