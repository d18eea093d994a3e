#include "platform/sdl/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::ui_geometry {

namespace {
constexpr float k_Pi = 3.14159265358979f;

void Vertex(std::vector<float>& out, float x, float y, float u, float v, Color c) {
    const float vert[k_Floats] = {x, y, u, v, c.r, c.g, c.b, c.a};
    out.insert(out.end(), vert, vert + k_Floats);
}

// Texture coordinates of the point `p` of `r` when `uv` covers `r`.
Vec2 UvAt(Rect r, Rect uv, Vec2 p) {
    float tx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + uv.width * tx, uv.y + uv.height * ty};
}

// The point of `r`'s border in the direction `angle` (radians, counter-clockwise
// from the right) as seen in the unit square around its centre.
Vec2 BorderPoint(Rect r, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float m = std::max(std::abs(dx), std::abs(dy));
    Vec2 c = r.center();
    return {c.x + dx / m * r.width * 0.5f, c.y + dy / m * r.height * 0.5f};
}
}  // namespace

void AppendQuad(std::vector<float>& out, Rect r, Rect uv, Color c) {
    const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    const float u0 = uv.xMin(), v0 = uv.yMin(), u1 = uv.xMax(), v1 = uv.yMax();
    Vertex(out, x0, y0, u0, v0, c);
    Vertex(out, x1, y0, u1, v0, c);
    Vertex(out, x1, y1, u1, v1, c);
    Vertex(out, x0, y0, u0, v0, c);
    Vertex(out, x1, y1, u1, v1, c);
    Vertex(out, x0, y1, u0, v1, c);
}

void AppendSliced(std::vector<float>& out, Rect r, Rect uv, Color c, float borderPixels, int spriteWidth,
                  int spriteHeight, Vec2 pixelScale) {
    if (r.width <= 0 || r.height <= 0) return;
    if (borderPixels <= 0 || spriteWidth <= 0 || spriteHeight <= 0) {
        AppendQuad(out, r, uv, c);
        return;
    }
    // A border can take at most half the sprite, and at most half the rectangle.
    const float bu = std::min(borderPixels, spriteWidth * 0.5f), bv = std::min(borderPixels, spriteHeight * 0.5f);
    float bx = bu * std::abs(pixelScale.x), by = bv * std::abs(pixelScale.y);
    bx = std::min(bx, r.width * 0.5f);
    by = std::min(by, r.height * 0.5f);
    const float du = bu / spriteWidth * uv.width, dv = bv / spriteHeight * uv.height;
    const float xs[4] = {r.xMin(), r.xMin() + bx, r.xMax() - bx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + by, r.yMax() - by, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + du, uv.xMax() - du, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + dv, uv.yMax() - dv, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;  // a middle squeezed away
            AppendQuad(out, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                       Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), c);
        }
}

void AppendRadial(std::vector<float>& out, Rect r, Rect uv, Color c, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    if (amount >= 1) {
        AppendQuad(out, r, uv, c);
        return;
    }
    // Start directions: bottom, right, top, left.
    const float starts[4] = {-k_Pi * 0.5f, 0, k_Pi * 0.5f, k_Pi};
    const float start = starts[((origin % 4) + 4) % 4];
    const float sweep = 2 * k_Pi * amount * (clockwise ? -1.0f : 1.0f);
    // Break the sweep at the corners so every triangle's outer edge lies on one side.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int k = -8; k <= 8; ++k) {
        float corner = k_Pi * 0.25f + k * k_Pi * 0.5f - start;  // corner angle relative to start
        float t = corner / sweep;
        if (t > 1e-5f && t < 1 - 1e-5f && n < 7) cuts[n++] = t;
    }
    cuts[n++] = 1;
    // Insertion sort of the few cuts: GCC inlines std::sort's branch for long
    // ranges over this 8-float array and warns about reading past its end.
    for (int i = 1; i < n; ++i) std::rotate(std::upper_bound(cuts, cuts + i, cuts[i]), cuts + i, cuts + i + 1);
    const Vec2 centre = r.center();
    const Vec2 cuv = UvAt(r, uv, centre);
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 a = BorderPoint(r, start + sweep * cuts[i]);
        Vec2 b = BorderPoint(r, start + sweep * cuts[i + 1]);
        Vec2 ua = UvAt(r, uv, a), ub = UvAt(r, uv, b);
        Vertex(out, centre.x, centre.y, cuv.x, cuv.y, c);
        Vertex(out, a.x, a.y, ua.x, ua.y, c);
        Vertex(out, b.x, b.y, ub.x, ub.y, c);
    }
}

}  // namespace platform::ui_geometry
