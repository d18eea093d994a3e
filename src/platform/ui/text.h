// Text: a text label.
//
// Text is laid out by the UI service with a TextMetrics. The default metric
// is deterministic for headless runs (every glyph 0.55 font sizes wide, lines
// 1.15 font sizes apart); the renderer installs its real font's metrics with
// UiSystem::SetTextMetrics, and then draws the lines the layout produced.
//
// Fitting: a one-line text wider than its box can end in an ellipsis
// (overflowEllipsis: "Bartholomew..." in a list) or keep its end in view
// (keepEndVisible: a text field scrolls as the player types; clip it with a
// RectMask). An outline (outlineColor with alpha > 0, outlineWidth canvas
// units) keeps a label readable over any background.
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
    std::uint32_t start = 0, length = 0;  // bytes of Text::shownText()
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
    bool overflowEllipsis = false;       // one line too wide for the box is cut and ends in an ellipsis
    bool keepEndVisible = false;         // one line too wide for the box shows its end (it overflows on the left)
    Color outlineColor{0, 0, 0, 0};      // drawn around the glyphs when its alpha is above 0
    float outlineWidth = 0;              // canvas units

    Text() { raycastTarget = false; }    // labels let touches through to their button unless asked
    static void DescribeFields(FieldList<Text>& f);

    // What the last layout pass shows: `text`, or its shortened form ending in an ellipsis.
    const std::string& shownText() const { return m_Shortened ? m_Shown : text; }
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
    // Cuts a one-line text to fit `width` (canvas units) with an ellipsis, into m_Shown.
    void Shorten(float fontSize, float width, const TextMetrics& m, float& widest);

    std::vector<TextLine> m_Lines;
    std::string m_Shown;       // the shortened text (its capacity is kept between passes)
    bool m_Shortened = false;
    float m_UsedFontSize = 0;
    float m_PixelScale = 1;
    float m_LineHeightPx = 0;
};

}  // namespace platform

