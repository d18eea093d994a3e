// Text glyphs for the window: a TrueType font (DejaVu Sans from the system's
// fonts) baked once into a single-channel coverage atlas with stb_truetype,
// and the metrics the user interface lays text out with.
//
// Glyphs are baked at k_BakeSize pixels and scaled to the requested font
// size when drawn. Covered: printable ASCII, Latin-1, general punctuation
// and a few symbols the game shows; other code points draw as '?'.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class FontAtlas {
public:
    static constexpr float k_BakeSize = 48;  // pixels of em height in the atlas
    static constexpr int k_AtlasSize = 1024; // pixels on each side

    // One baked glyph; offsets and advance in pixels at k_BakeSize, y up from the baseline.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen position
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v from the top row
        float advance = 0;
    };

    // Where the system's DejaVu Sans (or its bold face) is expected.
    static std::string SystemFontPath(bool bold);

    // Reads and bakes the font file; false (error logged naming the path) when it is missing or unreadable.
    bool Load(const std::string& path);
    // Load, or end the program with an error naming the path: the window cannot show text without it.
    void LoadOrExit(const std::string& path);

    bool loaded() const { return !m_Pixels.empty(); }
    // The glyph of `codepoint`, or that of '?' when the font lacks it.
    const Glyph& Find(char32_t codepoint) const;
    // Pen advance of `codepoint` at `fontSize` pixels.
    float Advance(char32_t codepoint, float fontSize) const;
    // Baseline-to-baseline distance at `fontSize` pixels.
    float LineHeight(float fontSize) const { return m_LineGap * fontSize / k_BakeSize; }
    // Height of the tallest glyphs above the baseline at `fontSize`.
    float Ascent(float fontSize) const { return m_Ascent * fontSize / k_BakeSize; }
    // Coverage, k_AtlasSize * k_AtlasSize bytes, rows from the top.
    const std::vector<std::uint8_t>& pixels() const { return m_Pixels; }

private:
    std::vector<std::uint8_t> m_Pixels;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    Glyph m_Fallback;
    float m_Ascent = 0, m_LineGap = 0;
};

}  // namespace platform
