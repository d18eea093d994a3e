// Pins down the window's font: DejaVu Sans bakes into an atlas with real
// proportional metrics (an 'i' is narrower than a 'W', sizes scale
// linearly), glyph quads point at inked atlas texels, missing code points
// fall back to '?', and a missing font file is an error naming the path.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "platform/sdl/font_atlas.h"

using namespace platform;

namespace {

TEST(FontAtlas, BakesDejaVuWithProportionalMetrics) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(FontAtlas::SystemFontPath(false)));
    EXPECT_LT(font.Advance(U'i', 20), font.Advance(U'W', 20));
    EXPECT_NEAR(font.Advance(U'W', 40), 2 * font.Advance(U'W', 20), 1e-4f);
    EXPECT_GT(font.LineHeight(20), 20.0f);
    EXPECT_LT(font.LineHeight(20), 30.0f);
    EXPECT_GT(font.Advance(U'\u00e9', 20), 0.0f);  // é is baked

    const FontAtlas::Glyph& w = font.Find(U'W');
    EXPECT_GT(w.x1, w.x0);
    EXPECT_GT(w.y1, w.y0);
    // The glyph's atlas rectangle holds ink.
    int inked = 0;
    const int n = FontAtlas::k_AtlasSize;
    for (int y = static_cast<int>(w.v0 * n); y < static_cast<int>(w.v1 * n); ++y)
        for (int x = static_cast<int>(w.u0 * n); x < static_cast<int>(w.u1 * n); ++x)
            if (font.pixels()[static_cast<std::size_t>(y) * n + x] > 128) ++inked;
    EXPECT_GT(inked, 50);

    const FontAtlas::Glyph& q = font.Find(U'?');
    const FontAtlas::Glyph& unknown = font.Find(U'\U0001F600');
    EXPECT_EQ(unknown.u0, q.u0);
    EXPECT_EQ(unknown.advance, q.advance);
}

TEST(FontAtlas, MissingFileIsAnErrorNamingThePath) {
    LogCapture log;
    FontAtlas font;
    EXPECT_FALSE(font.Load("/nonexistent/fonts/DejaVuSans.ttf"));
    EXPECT_FALSE(font.loaded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/fonts/DejaVuSans.ttf"));
}

}  // namespace
