// Visible widgets: the Graphic base, Image and Text, and the text metrics
// that lay text out.
//
// A Graphic is drawn (and hit-tested when raycastTarget is true) while it is
// enabled on an active object under an enabled canvas. Its drawn colour is
// `color` times the tint its button or slider applies (selectable.h).
// A raycast target blocks the widgets below it: a touch goes to the topmost
// target, and then to the first button, slider, input field or scrolling
// list on that object or its parents.
//
// Text is laid out by the UI service with a TextMetrics. The default metric
// is deterministic for headless runs (every glyph 0.55 font sizes wide, lines
// 1.15 font sizes apart); the renderer installs its real font's metrics with
// UiSystem::SetTextMetrics, and then draws the lines the layout produced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Widths and line heights of text, in the same units as the font size.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Horizontal advance of one Unicode code point at `fontSize`.
    virtual float Advance(char32_t codepoint, float fontSize) const = 0;
    // Distance between the baselines of two lines at `fontSize` (line spacing 1).
    virtual float LineHeight(float fontSize) const = 0;
};

// The headless metric: fixed advance and line height per font size.
class FixedTextMetrics final : public TextMetrics {
public:
    static constexpr float k_Advance = 0.55f;     // font sizes per glyph
    static constexpr float k_LineHeight = 1.15f;  // font sizes per line
    float Advance(char32_t codepoint, float fontSize) const override;
    float LineHeight(float fontSize) const override { return k_LineHeight * fontSize; }
};

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);
// Number of code points in `s`.
std::size_t Utf8Length(std::string_view s);

// Base of drawn widgets.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // hit by touches (and blocks what is below)

    static void DescribeFields(FieldList<Graphic>& f);

    void Awake() override;
    RectTransform* rectTransform() const { return m_Rect.get(); }
    // color times the tint set by a selectable.
    Color drawColor() const;
    // Set by buttons and sliders for their pressed/disabled looks (white: none).
    void SetTint(Color tint) { m_Tint = tint; }

    // Called by the UI service after this widget's rectangle was computed.
    virtual void OnLayout() {}

protected:
    Ref<RectTransform> m_Rect;
    Color m_Tint = Color::White();
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when it has none) stretched over the rectangle.
class Image final : public Graphic {
public:
    Ref<Sprite> sprite;             // asset address in files; none: a solid rectangle
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;    // fit the sprite inside the rectangle keeping its proportions
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;             // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
    float fillAmount = 1.0f;        // 0..1 of the picture shown when Filled
    bool fillClockwise = true;      // Radial360

    static void DescribeFields(FieldList<Image>& f);

    // The sprite a button's sprite swap put in place, or none.
    Ref<Sprite> overrideSprite;
    // overrideSprite when set, else sprite (may be null).
    Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

    // Pixels covered after preserveAspect and a horizontal or vertical fill (the whole rectangle otherwise).
    Rect drawRect() const { return m_DrawRect; }
    // Part of the sprite shown in drawRect, as 0..1 texture coordinates (x, y, width, height).
    Rect uvRect() const { return m_UvRect; }

    void OnLayout() override;

private:
    Rect m_DrawRect;
    Rect m_UvRect{0, 0, 1, 1};
};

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
