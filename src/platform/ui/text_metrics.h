// TextMetrics: how wide glyphs are and how far apart lines are, which the UI
// service lays text out with (see text.h).
#pragma once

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

}  // namespace platform
