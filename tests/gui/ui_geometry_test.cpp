// Pins down the shapes of the window's UI pictures without a GPU: a
// nine-slice keeps its corners at the sprite's border size (scaled with the
// canvas) and shrinks them evenly when the rectangle is too small, and a
// radial fill covers exactly its share of the rectangle, on the side its
// origin and direction say.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/ui_geometry.h"

using namespace platform;
namespace geo = platform::ui_geometry;

namespace {
constexpr int k_F = geo::k_Floats;

struct Tri {
    Vec2 p[3], uv[3];
};
std::vector<Tri> Triangles(const std::vector<float>& v) {
    std::vector<Tri> out;
    for (std::size_t i = 0; i + 3 * k_F <= v.size(); i += 3 * k_F) {
        Tri t;
        for (int k = 0; k < 3; ++k) {
            t.p[k] = {v[i + k * k_F], v[i + k * k_F + 1]};
            t.uv[k] = {v[i + k * k_F + 2], v[i + k * k_F + 3]};
        }
        out.push_back(t);
    }
    return out;
}
float Area(const Tri& t) {
    return 0.5f * std::abs((t.p[1].x - t.p[0].x) * (t.p[2].y - t.p[0].y) - (t.p[2].x - t.p[0].x) * (t.p[1].y - t.p[0].y));
}
}  // namespace

TEST(UiGeometry, NineSliceKeepsCornersAtTheBorderSize) {
    struct Case {
        const char* what;
        Rect r;
        float border;
        Vec2 scale;
        int quads;
        float cornerW, cornerH;  // pixels of the bottom-left corner piece
    };
    const Case cases[] = {
        {"wide button", {10, 20, 200, 100}, 16, {1, 1}, 9, 16, 16},
        {"canvas scaled twice", {0, 0, 200, 100}, 16, {2, 2}, 9, 32, 32},
        {"too small: borders share the rectangle", {0, 0, 20, 24}, 16, {1, 1}, 4, 10, 12},
        {"no border: one plain quad", {0, 0, 200, 100}, 0, {1, 1}, 1, 200, 100},
    };
    for (const Case& c : cases) {
        std::vector<float> v;
        geo::AppendSliced(v, c.r, {0, 0, 1, 1}, Color::White(), c.border, 64, 64, c.scale);
        std::vector<Tri> tris = Triangles(v);
        ASSERT_EQ(tris.size(), static_cast<std::size_t>(c.quads * 2)) << c.what;
        float area = 0;
        for (const Tri& t : tris) area += Area(t);
        EXPECT_NEAR(area, c.r.width * c.r.height, 0.01f) << c.what << ": the pieces tile the rectangle";
        // The first quad is the bottom-left corner.
        const Tri& corner = tris[0];
        EXPECT_FLOAT_EQ(corner.p[2].x - corner.p[0].x, c.cornerW) << c.what;
        EXPECT_FLOAT_EQ(corner.p[2].y - corner.p[0].y, c.cornerH) << c.what;
        if (c.border > 0) {
            EXPECT_FLOAT_EQ(corner.uv[2].x, 16.0f / 64) << c.what << ": the corner shows the sprite's border";
        }
    }
}

TEST(UiGeometry, NineSliceMapsIntoThePartOfTheSpriteShown) {
    std::vector<float> v;
    geo::AppendSliced(v, {0, 0, 100, 100}, {0.5f, 0, 0.5f, 1}, Color::White(), 8, 32, 32, {1, 1});
    std::vector<Tri> tris = Triangles(v);
    ASSERT_EQ(tris.size(), 18u);
    EXPECT_FLOAT_EQ(tris[0].uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(tris[0].uv[2].x, 0.5f + 0.5f * 8 / 32);
    EXPECT_FLOAT_EQ(tris.back().uv[1].x, 1.0f);
}

TEST(UiGeometry, RadialFillCoversItsShareOnTheRightSide) {
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        Vec2 inside;   // a point (as fractions of the rectangle) that must be covered, if any
        Vec2 outside;  // one that must not be
    };
    // Clockwise on screen from the bottom goes to the left first.
    const Case cases[] = {
        {0.25f, 0, true, {0.3f, 0.1f}, {0.7f, 0.1f}},
        {0.25f, 0, false, {0.7f, 0.1f}, {0.3f, 0.1f}},
        {0.5f, 2, true, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {0.125f, 1, false, {0.95f, 0.6f}, {0.95f, 0.4f}},
        {0.7f, 3, true, {0.5f, 0.9f}, {0.2f, 0.2f}},
        {0.33f, 1, true, {0.9f, 0.2f}, {0.9f, 0.8f}},
    };
    const Rect r{100, 50, 200, 120};
    for (const Case& c : cases) {
        std::vector<float> v;
        geo::AppendRadial(v, r, {0, 0, 1, 1}, Color::White(), c.amount, c.origin, c.clockwise);
        std::vector<Tri> tris = Triangles(v);
        float area = 0;
        for (const Tri& t : tris) area += Area(t);
        // Angles are taken in the unit square, so equal angles give equal areas only per eighth;
        // the eighths hit exactly, the others within the shape's skew.
        const float want = c.amount * r.width * r.height;
        const float eighths = c.amount * 8;
        const float tol = std::abs(eighths - std::round(eighths)) < 1e-4f ? 0.5f : 0.06f * r.width * r.height;
        EXPECT_NEAR(area, want, tol) << c.amount << " from " << c.origin;
        auto covered = [&](Vec2 f) {
            Vec2 p{r.x + f.x * r.width, r.y + f.y * r.height};
            for (const Tri& t : tris) {
                float d1 = (p.x - t.p[1].x) * (t.p[0].y - t.p[1].y) - (t.p[0].x - t.p[1].x) * (p.y - t.p[1].y);
                float d2 = (p.x - t.p[2].x) * (t.p[1].y - t.p[2].y) - (t.p[1].x - t.p[2].x) * (p.y - t.p[2].y);
                float d3 = (p.x - t.p[0].x) * (t.p[2].y - t.p[0].y) - (t.p[2].x - t.p[0].x) * (p.y - t.p[0].y);
                bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
                if (!(neg && pos)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covered(c.inside)) << c.amount << " from " << c.origin << (c.clockwise ? " cw" : " ccw");
        EXPECT_FALSE(covered(c.outside)) << c.amount << " from " << c.origin << (c.clockwise ? " cw" : " ccw");
        // Texture coordinates follow the position.
        for (const Tri& t : tris)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(t.uv[k].x, (t.p[k].x - r.x) / r.width, 1e-4f);
    }
}

TEST(UiGeometry, RadialFillEnds) {
    std::vector<float> v;
    geo::AppendRadial(v, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), 0, 0, true);
    EXPECT_TRUE(v.empty()) << "nothing at 0";
    geo::AppendRadial(v, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), -1, 0, true);
    EXPECT_TRUE(v.empty()) << "clamped below";
    geo::AppendRadial(v, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White(), 1.5f, 0, true);
    EXPECT_EQ(v.size(), static_cast<std::size_t>(6 * k_F)) << "full: the whole rectangle";
}
