/*
 * Bakes a fixed set of code points from one TrueType font into a square coverage atlas, then
 * answers glyph and advance queries from the stored metrics. Load parses the font, packs range
 * after range and turns stb's boxes into Glyph quads. The pixels are handed over near its end, so
 * on a first load loaded() stays false until the bake is done. Metrics are kept at the bake size
 * and scaled on request.
 */
#include "platform/sdl/font_atlas.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace platform {

namespace {
constexpr std::size_t k_MaxFontBytes = 32u << 20;  // DejaVu Sans is under a megabyte
}  // namespace

std::string FontAtlas::SystemFontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontAtlas::Load(const std::string& path) {
    std::vector<std::uint8_t> ttf;
    std::string unread;
    if (!Files::ReadAllBytes(path, ttf, k_MaxFontBytes, &unread)) {
        Log::Error("[ui] Unable to load font " + path + ": " + unread + " (install fonts-dejavu-core).");
        return false;
    }
    stbtt_fontinfo info;
    // The empty check comes first because stb reads the font's header without knowing the buffer's
    // length.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Error("[ui] Unable to load font " + path + ": not a TrueType font.");
        return false;
    }
    // Maps the em square, not ascent to descent, to the bake size; STBTT_POINT_SIZE below selects
    // the same measure for the packer. With 2048 units per em, an advance of 1024 units is 24
    // pixels.
    float scale = stbtt_ScaleForMappingEmToPixels(&info, k_BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Ascent = ascent * scale;
    // stb gives descent as a negative number, so subtracting it adds the depth below the baseline.
    m_LineGap = (ascent - descent + gap) * scale;

    // Code point ranges: ASCII and Latin-1, general punctuation (dashes,
    // quotes, bullet, ellipsis), the euro sign, arrows and a few shapes.
    struct Range { int first, count; };
    // Pairs of first code point and count: {32, 95} covers 32 to 126, and {0x25A0, 0x60} ends at
    // 0x25FF.
    const Range ranges[] = {{32, 95}, {160, 96}, {0x2010, 0x28}, {0x20AC, 1}, {0x2190, 4}, {0x25A0, 0x60}};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(k_AtlasSize) * k_AtlasSize);
    stbtt_pack_context pack;
    // The 1 is a pixel of padding between glyphs, which keeps filtered sampling from picking up a
    // neighbour's edge.
    if (!stbtt_PackBegin(&pack, pixels.data(), k_AtlasSize, k_AtlasSize, 0, 1, nullptr)) {
        Log::Error("[ui] Unable to bake font " + path + ".");
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    m_Glyphs.clear();
    for (const Range& r : ranges) {
        std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(k_BakeSize);
        range.first_unicode_codepoint_in_range = r.first;
        range.num_chars = r.count;
        range.chardata_for_range = chars.data();
        if (!stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1)) {
            Log::Warning("[ui] Font " + path + ": atlas full, some glyphs are missing.");
        }
        for (int i = 0; i < r.count; ++i) {
            const char32_t cp = static_cast<char32_t>(r.first + i);
            // Glyph index 0 means the font lacks the code point; leaving it out of the map makes
            // Find return the fallback. Space is stored regardless, so it never turns into a '?'.
            if (cp != U' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& c = chars[static_cast<std::size_t>(i)];
            Glyph g;
            g.x0 = c.xoff;
            g.x1 = c.xoff2;
            // Negating also swaps the ends: yoff -35 and yoff2 0 become y0 0 and y1 35.
            g.y0 = -c.yoff2;  // stb counts y down from the baseline; we count up
            g.y1 = -c.yoff;
            g.u0 = c.x0 / static_cast<float>(k_AtlasSize);
            g.u1 = c.x1 / static_cast<float>(k_AtlasSize);
            g.v0 = c.y0 / static_cast<float>(k_AtlasSize);
            g.v1 = c.y1 / static_cast<float>(k_AtlasSize);
            g.advance = c.xadvance;
            m_Glyphs[cp] = g;
        }
    }
    stbtt_PackEnd(&pack);
    m_Pixels = std::move(pixels);
    // A font without '?' gets an empty glyph here, with no size and no advance.
    m_Fallback = m_Glyphs.count(U'?') ? m_Glyphs[U'?'] : Glyph{};
    return true;
}

void FontAtlas::LoadOrExit(const std::string& path) {
    if (Load(path)) return;
    std::fprintf(stderr, "fatal: [ui] the window needs the font %s (package fonts-dejavu-core)\n", path.c_str());
    std::exit(1);
}

// The reference points into this atlas, so do not hold it across another Load, which clears the
// map.
const FontAtlas::Glyph& FontAtlas::Find(char32_t codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    return it == m_Glyphs.end() ? m_Fallback : it->second;
}

// A baked advance of 24 at font size 16 gives 24 * 16 / 48 = 8 pixels.
float FontAtlas::Advance(char32_t codepoint, float fontSize) const {
    return Find(codepoint).advance * fontSize / k_BakeSize;
}

}  // namespace platform
