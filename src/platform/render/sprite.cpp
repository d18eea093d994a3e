/*
 * Turns a sprite's fields into RGBA8 pixels, as late as possible. Rasterize only checks the
 * fields, notes the size and marks the pixels as waiting; the first getter that needs them reaches
 * DrawNow, which tries the bake cache before drawing. Model sprites go to ModelRasterizer, while
 * for the other shapes DrawNow asks Sample about 16 points in each pixel and averages the answers.
 * Sample returns only a paint number, so the shape tests below it know nothing of colours. Fields
 * changed after drawing show up only once Rasterize is called again.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/assets/bake_cache.h"
#include "platform/core/fields_fingerprint.h"
#include "platform/core/log.h"
#include "platform/render/model_rasterizer.h"
#include "platform/runtime/engine.h"

namespace platform {

namespace {

// Part of the key of pixels kept between starts: bump it whenever this file
// would draw different pixels from the same fields.
constexpr std::uint64_t k_RasterVersion = 2;

// Which paint a sample point gets: 0 none, 1 color, 2 secondaryColor.
using Paint = int;

// Even-odd test: counts the edges crossed by a ray going right from the point; an odd count means
// inside. Works for concave outlines such as the star, and in either winding order.
bool InPolygon(const Vec2* pts, int n, float x, float y) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // A vertex level with the ray counts as below it, so two edges meeting there are not both
        // counted by mistake. Horizontal edges fail this test too, which keeps the division below
        // from dividing by zero.
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside;
}

// Bounds and radius are in pixels. An empty rectangle (x1 < x0) contains no point, which the
// outline shape relies on when its line is thicker than half the picture.
bool InRoundedRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // A radius over half the shorter side would make the corner circles overlap, so it stops there
    // and the short ends become half circles.
    r = std::min(r, std::min(x1 - x0, y1 - y0) * 0.5f);
    if (r <= 0) return true;
    // How far the point lies beyond the corner circle's centre on each axis, 0 along the straight
    // sides. In a 64x64 picture with radius 12, (2, 2) gives 10 and 10: 200 > 144, outside; (4, 4)
    // gives 8 and 8: 128, inside.
    float dx = std::max(std::max(x0 + r - x, x - (x1 - r)), 0.0f);
    float dy = std::max(std::max(y0 + r - y, y - (y1 - r)), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

// Centred at (0.5, 0.5), with radii as shares of the picture. A radius of zero or less holds
// nothing, so a Ring whose line reaches the centre becomes a full disc.
bool InEllipse(float u, float v, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return false;
    float a = (u - 0.5f) / rx, b = (v - 0.5f) / ry;
    return a * a + b * b <= 1.0f;
}

// Right-pointing arrow in unit coordinates.
bool InArrowRight(float u, float v) {
    // The shaft runs on to 0.56, past the head's back edge at 0.5, so no gap can open between the
    // two.
    if (u >= 0.12f && u <= 0.56f && v >= 0.38f && v <= 0.62f) return true;
    static const Vec2 head[3] = {{0.5f, 0.14f}, {0.9f, 0.5f}, {0.5f, 0.86f}};
    return InPolygon(head, 3, u, v);
}

// A heater shield: straight sides down to the middle, then curving in to a point,
// `inset` (0..1 of the picture) inside the outline.
bool InShield(float u, float v, float inset) {
    // The tip rises faster than the sides move in, because the outline is narrow there and an
    // equal inset would leave the rim thin at the point.
    const float top = 0.9f - inset, waist = 0.48f, tip = 0.06f + inset * 1.6f, half = 0.38f - inset;
    if (v > top || v < tip || half <= 0) return false;
    const float du = std::fabs(u - 0.5f);
    if (v >= waist) return du <= half;
    // Reached only with tip <= v < waist, so the divisor is positive and the root runs from 0 at
    // the tip to 1 at the waist, where it meets the straight sides.
    return du <= half * std::sqrt((v - tip) / (waist - tip));
}

bool InStar(float u, float v) {
    struct Points {
        Vec2 p[10];
        Points() {
            for (int i = 0; i < 10; ++i) {
                // Even points are the tips and odd ones the notches between them, 36 degrees
                // apart.
                float r = (i % 2 == 0) ? 0.5f : 0.2f;
                float a = math::k_Pi * 0.5f + static_cast<float>(i) * math::k_Pi / 5.0f;  // first point up
                p[i] = {0.5f + r * std::cos(a), 0.52f + r * std::sin(a)};
            }
        }
    };
    // Built on the first call and shared by all later ones, as this runs for each sample of a
    // star.
    static const Points star;
    return InPolygon(star.p, 10, u, v);
}

// x and y are in pixels from the bottom-left corner; u and v are the same point as shares of the
// width and height. The result indexes the paints array in DrawNow, so the two must agree on the
// numbering.
Paint Sample(const Sprite& s, float x, float y) {
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    float u = x / w, v = y / h;
    float m = std::min(w, h);
    switch (s.shape) {
        case SpriteShape::Solid:
            return 1;
        case SpriteShape::RoundedRect:
            return InRoundedRect(x, y, 0, 0, w, h, s.cornerRadius) ? 1 : 0;
        case SpriteShape::RoundedOutline: {
            float o = s.outlineWidth;
            bool outer = InRoundedRect(x, y, 0, 0, w, h, s.cornerRadius);
            // The inner radius shrinks by the line width so both arcs share a centre and the line
            // stays equally thick round the corner: radius 12 and width 4 give an inner radius of
            // 8.
            bool inner = InRoundedRect(x, y, o, o, w - o, h - o, std::max(s.cornerRadius - o, 0.0f));
            return outer && !inner ? 1 : 0;
        }
        case SpriteShape::Circle:
            return InEllipse(u, v, 0.5f, 0.5f) ? 1 : 0;
        case SpriteShape::Ring: {
            bool outer = InEllipse(u, v, 0.5f, 0.5f);
            // Dividing by each side separately keeps the line the same number of pixels thick at
            // the sides and at the top of a picture that is not square.
            bool inner = InEllipse(u, v, 0.5f - s.outlineWidth / w, 0.5f - s.outlineWidth / h);
            return outer && !inner ? 1 : 0;
        }
        case SpriteShape::Heart: {
            float X = (u - 0.5f) * 2.5f, Y = (v - 0.5f) * 2.5f + 0.1f;
            float a = X * X + Y * Y - 1.0f;
            // The implicit heart curve (x² + y² - 1)³ = x²y³; points inside it give zero or less.
            return a * a * a - X * X * Y * Y * Y <= 0 ? 1 : 0;
        }
        case SpriteShape::Coin: {
            if (!InEllipse(u, v, 0.5f, 0.5f)) return 0;
            // The rim is at least a tenth of the shorter side: a 64x64 coin with the default width
            // of 4 gets 6.4 pixels.
            float rim = std::max(s.outlineWidth, 0.1f * m);
            return InEllipse(u, v, 0.5f - rim / w, 0.5f - rim / h) ? 1 : 2;
        }
        case SpriteShape::Star:
            return InStar(u, v) ? 1 : 0;
        case SpriteShape::Magnet: {
            const float ro = 0.42f, ri = 0.2f, cy = 0.5f;
            float du = u - 0.5f, dv = v - cy;
            float d = std::sqrt(du * du + dv * dv);
            // The lower half is a half ring; above it two straight legs continue with the same
            // inner and outer radii, so the horseshoe opens upwards.
            if (v <= cy) return d >= ri && d <= ro ? 1 : 0;
            float a = std::fabs(du);
            if (a < ri || a > ro || v > 0.92f) return 0;
            return v >= 0.74f ? 2 : 1;
        }
        case SpriteShape::ArrowRight: return InArrowRight(u, v) ? 1 : 0;
        case SpriteShape::ArrowLeft: return InArrowRight(1 - u, v) ? 1 : 0;
        // Swapping u and v turns the arrow's length upright; 1 - v then points it down.
        case SpriteShape::ArrowUp: return InArrowRight(v, u) ? 1 : 0;
        case SpriteShape::ArrowDown: return InArrowRight(1 - v, u) ? 1 : 0;
        case SpriteShape::Pause: {
            bool bars = (u >= 0.2f && u <= 0.4f) || (u >= 0.6f && u <= 0.8f);
            return bars && v >= 0.15f && v <= 0.85f ? 1 : 0;
        }
        case SpriteShape::Cross: {
            float du = u - 0.5f, dv = v - 0.5f;
            if (std::fabs(du) > 0.36f || std::fabs(dv) > 0.36f) return 0;
            const float half = 0.075f * 1.41421356f;  // bar half-width along the diagonal
            // A point's distance from a diagonal is |du - dv| / √2, hence the √2 in `half`: each
            // bar is 0.075 of the picture to either side of its middle line.
            return std::fabs(du - dv) <= half || std::fabs(du + dv) <= half ? 1 : 0;
        }
        case SpriteShape::Gear: {
            const float du = u - 0.5f, dv = v - 0.5f;
            const float d = std::sqrt(du * du + dv * dv);
            // Eight teeth: the rim reaches out where cos(8 angle) is positive.
            const bool tooth = std::cos(8.0f * std::atan2(dv, du)) > 0.0f;
            return d >= 0.15f && d <= (tooth ? 0.48f : 0.37f) ? 1 : 0;
        }
        case SpriteShape::Shield:
            if (!InShield(u, v, 0)) return 0;
            // The width is turned into a share of the shorter side, at least 0.06. At 64x64 a
            // width of 4 gives an inset of 0.0625, so the inner tip sits at 0.06 + 0.1 = 0.16.
            return InShield(u, v, std::max(s.outlineWidth, 0.06f * m) / m) ? 1 : 2;
        case SpriteShape::Times2: {
            if (!InEllipse(u, v, 0.5f, 0.5f)) return 0;
            // An "x" on the left half, a "2" on the right, both bars of the same weight.
            const float bar = 0.055f;
            const float xu = u - 0.3f, xv = v - 0.47f;
            if (std::fabs(xu) <= 0.13f && std::fabs(xv) <= 0.13f &&
                (std::fabs(xu - xv) <= bar * 1.41421356f || std::fabs(xu + xv) <= bar * 1.41421356f))
                return 1;
            // The 2: an upper arc, a diagonal down to the left, a base.
            const float cu = 0.66f, cv = 0.6f, r = 0.13f;
            const float du = u - cu, dv = v - cv, d = std::sqrt(du * du + dv * dv);
            // A band around the circle of radius r, without its lower left quarter, where the 2 is
            // open.
            if (std::fabs(d - r) <= bar && (dv >= 0 || du >= 0) && !(du < 0 && dv < -0.02f)) return 1;
            if (v >= 0.26f && v <= 0.26f + 2 * bar && u >= cu - r - bar && u <= cu + r + bar) return 1;
            {
                // From the arc's right-lower side to the base's left end.
                const float ax = cu + r * 0.7f, ay = cv - r * 0.7f, bx = cu - r - bar * 0.5f, by = 0.26f + bar;
                const float ex = bx - ax, ey = by - ay;
                // Finds the nearest point of the diagonal's middle line; clamping t to 0..1 keeps
                // it between the ends, which gives the stroke round caps.
                float t = math::Clamp01(((u - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey));
                float qx = ax + ex * t - u, qy = ay + ey * t - v;
                if (qx * qx + qy * qy <= bar * bar) return 1;
            }
            return 2;
        }
        // DrawNow sends Model elsewhere before sampling, and Rasterize refuses Count.
        case SpriteShape::Model:
        case SpriteShape::Count:
            break;
    }
    return 0;
}

// Clamps before scaling, since a value outside 0..1 would wrap in the byte. Rounds to nearest:
// 0.25 is 63.75 and becomes 64.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

}  // namespace

void SpritePlacement::DescribeFields(FieldList<SpritePlacement>& f) {
    f.Add("position", &SpritePlacement::position);
    f.Add("rotation", &SpritePlacement::rotation);
    f.Add("scale", &SpritePlacement::scale);
}

void SpriteModelPart::DescribeFields(FieldList<SpriteModelPart>& f) {
    f.Add("mesh", &SpriteModelPart::mesh);
    f.Add("color", &SpriteModelPart::color);
    f.Add("frame", &SpriteModelPart::frame);
    f.Add("chain", &SpriteModelPart::chain);
}

void Sprite::DescribeFields(FieldList<Sprite>& f) {
    // The limit follows Count, so a new shape goes just before it. Placing one earlier would shift
    // the integers that content files already hold.
    f.Add("shape", &Sprite::shape).Range(0, static_cast<int>(SpriteShape::Count) - 1);
    f.Add("width", &Sprite::width).Range(1, Sprite::k_MaxSize);
    f.Add("height", &Sprite::height).Range(1, Sprite::k_MaxSize);
    f.Add("color", &Sprite::color);
    f.Add("secondaryColor", &Sprite::secondaryColor);
    f.Add("cornerRadius", &Sprite::cornerRadius).Range(0, Sprite::k_MaxSize / 2);
    f.Add("outlineWidth", &Sprite::outlineWidth).Range(0, Sprite::k_MaxSize / 2);
    f.Add("border", &Sprite::border).Range(0, Sprite::k_MaxSize / 2);
    f.Add("model", &Sprite::model);
    f.Add("viewYaw", &Sprite::viewYaw).Range(-360, 360);
    f.Add("viewPitch", &Sprite::viewPitch).Range(-90, 90);
    f.Add("viewFov", &Sprite::viewFov).Range(0, 150);
    f.Add("viewEye", &Sprite::viewEye);
    f.Add("viewTarget", &Sprite::viewTarget);
    f.Add("viewMargin", &Sprite::viewMargin).Range(0, 0.45f);
    f.Add("skyTop", &Sprite::skyTop);
    f.Add("skyBottom", &Sprite::skyBottom);
}

// Never returns null. If the fields are refused, the fallback of a 1x1 Solid passes both checks in
// Rasterize, so its second result needs no test; the colour asked for is kept.
std::unique_ptr<Sprite> Sprite::Make(SpriteShape shape, int width, int height, Color color) {
    auto s = std::make_unique<Sprite>();
    s->shape = shape;
    s->width = width;
    s->height = height;
    s->color = color;
    std::string error;
    if (!s->Rasterize(error)) {
        Log::Error("[ui] " + error);
        s->shape = SpriteShape::Solid;
        s->width = s->height = 1;
        s->Rasterize(error);
    }
    return s;
}

bool Sprite::Rasterize(std::string& error) {
    // Checked before anything is stored, so a refused call leaves the earlier pixels and size as
    // they were.
    if (width < 1 || height < 1 || width > k_MaxSize || height > k_MaxSize) {
        error = "sprite size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                std::to_string(k_MaxSize);
        return false;
    }
    // The shape may come from an integer in a file, so it can hold a value that no enumerator has.
    int shapeIndex = static_cast<int>(shape);
    if (shapeIndex < 0 || shapeIndex >= static_cast<int>(SpriteShape::Count)) {
        error = "unknown sprite shape " + std::to_string(shapeIndex);
        return false;
    }
    m_PixelWidth = width;
    m_PixelHeight = height;
    // Drawn when first shown: a start draws only what its first screens show
    // (a headless game, which paints nothing, draws none).
    m_Pixels.clear();
    m_Waits = true;
    // Moves again in DrawNow, but version() draws first, so a reader sees the number that belongs
    // to finished pixels.
    ++m_Version;
    return true;
}

// The running key is passed into each next fingerprint, so one number covers the raster version,
// the sprite's fields and every mesh that is set.
std::uint64_t Sprite::BakeKey() const {
    std::uint64_t key = FieldsFingerprint(*this, k_RasterVersion);
    // A model's picture also changes with what its meshes are made of.
    for (const SpriteModelPart& part : model)
        if (part.mesh) key = FieldsFingerprint(*part.mesh.get(), key);
    return key;
}

// Const for its callers, yet it fills the mutable members, so two threads must not make the first
// read of a sprite at the same time.
void Sprite::DrawNow() const {
    // Cleared before the work, so a getter called while drawing does not start the drawing again.
    m_Waits = false;
    ++m_Version;
    // Drawing is a slow part of a start: pixels drawn at an earlier start are read back.
    const std::size_t bytes = static_cast<std::size_t>(m_PixelWidth) * m_PixelHeight * 4;
    // Without a running engine the pixels are simply drawn, neither looked up nor kept.
    BakeCache* cache = Engine::Exists() ? &BakeCache::Get() : nullptr;
    const std::uint64_t key = BakeKey();
    // An entry of the wrong length counts as a miss, because PixelAt and the renderer index the
    // buffer by the noted size.
    if (cache && cache->Find("sprite", key, m_Pixels) && m_Pixels.size() == bytes) return;
    if (shape == SpriteShape::Model) {
        ModelRasterizer::Draw(*this, m_Pixels);
        if (cache) cache->Keep("sprite", key, m_Pixels);
        return;
    }
    constexpr int k_Samples = 4;  // per axis
    m_Pixels.assign(bytes, 0);
    const Color paints[3] = {Color::Clear(), color, secondaryColor};
    for (int py = 0; py < m_PixelHeight; ++py)
        for (int px = 0; px < m_PixelWidth; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < k_Samples; ++sy)
                for (int sx = 0; sx < k_Samples; ++sx) {
                    // Samples sit at the middle of their cells: 0.125, 0.375, 0.625 and 0.875 of
                    // the pixel on each axis.
                    float x = px + (sx + 0.5f) / k_Samples, y = py + (sy + 0.5f) / k_Samples;
                    Paint p = Sample(*this, x, y);
                    if (!p) continue;
                    const Color& c = paints[p];
                    // Colours are summed weighted by alpha and divided by the alpha sum below, so
                    // empty samples do not darken an edge. With 4 of 16 samples in an opaque
                    // colour, that colour comes out unchanged and alpha is 4 / 16, stored as 64.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            std::uint8_t* out = &m_Pixels[(static_cast<std::size_t>(py) * m_PixelWidth + px) * 4];
            // Zero also when the paint itself is fully transparent, not just when no sample hit
            // the shape.
            if (a > 0) {
                out[0] = ToByte(r / a);
                out[1] = ToByte(g / a);
                out[2] = ToByte(b / a);
            } else {
                // Clear pixels carry the shape's colour: the renderer filters straight
                // alpha, and black there would ring every edge with a dark, jagged seam.
                out[0] = ToByte(color.r);
                out[1] = ToByte(color.g);
                out[2] = ToByte(color.b);
            }
            out[3] = ToByte(a / (k_Samples * k_Samples));
        }
    if (cache) cache->Keep("sprite", key, m_Pixels);
}

Color Sprite::PixelAt(int x, int y) const {
    DrawIfWaiting();
    // Tested after drawing and against the noted size, not the fields, as that is what the buffer
    // was made for.
    if (x < 0 || y < 0 || x >= m_PixelWidth || y >= m_PixelHeight) return Color::Clear();
    const std::uint8_t* p = &m_Pixels[(static_cast<std::size_t>(y) * m_PixelWidth + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

float Sprite::sliceBorder() const {
    // An explicit 0 counts as set and turns slicing borders off even for rounded shapes; only a
    // negative value picks the default.
    if (border >= 0) return border;
    if (shape == SpriteShape::RoundedRect || shape == SpriteShape::RoundedOutline) return cornerRadius;
    return 0;
}

RUNNER_REGISTER_TYPE(Sprite)

}  // namespace platform
