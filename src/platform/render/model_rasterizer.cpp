/*
 * Renders a sprite's model in software: CameraTriangles gathers the parts' triangles in camera
 * space, Draw projects them into an enlarged sample grid, depth tests and shades them, then
 * averages the grid down to bytes over a sky gradient. A positive viewFov selects perspective,
 * with near clipping and a scale taken from the angle; otherwise the view is orthographic and
 * scaled to fit the framed parts. The depth buffer also records which samples were hit, so its
 * starting value must match the test in the averaging step.
 */
#include "platform/render/model_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/sprite.h"

namespace platform {

namespace {

// A vertex in the picture: x, y in samples, `key` growing with distance
// (linear across a triangle on screen), normal and colour for shading.
struct PictureVertex {
    float x = 0, y = 0, key = 0;
    Vec3 normal;
    Color color;
};

// Camera space: x to the right of the picture, y up, z away from the viewer.
struct ViewVertex {
    Vec3 p;
    Vec3 n;
    Color c;
};

struct ModelTriangle {
    ViewVertex v[3];
};

// Towards the light every picture gets: above, left and in front, in camera space.
const Vec3 k_TowardsLight = Vec3{-0.45f, 0.75f, -0.5f}.Normalized();
constexpr float k_Ambient = 0.5f, k_Diffuse = 0.62f;
// Nearest distance drawn in a perspective picture.
constexpr float k_Near = 0.05f;

// Gathers the model's triangles in camera space (before projection).
std::vector<ModelTriangle> CameraTriangles(const Sprite& s, bool perspective, std::vector<bool>& framed) {
    Quat view;
    Vec3 eye, right, up, forward;
    if (perspective) {
        forward = (s.viewTarget - s.viewEye).Normalized();
        right = Vec3::Cross(Vec3::Up(), forward).Normalized();
        up = Vec3::Cross(forward, right);
        eye = s.viewEye;
    } else {
        // The model faces +z, the viewer looks at its front: the picture's right is the model's -x.
        view = Quat::AngleAxis(s.viewPitch, Vec3::Right()) * Quat::AngleAxis(s.viewYaw, Vec3::Up());
    }
    std::vector<ModelTriangle> out;
    for (const SpriteModelPart& part : s.model) {
        Mesh* mesh = part.mesh.get();
        if (!mesh) continue;
        Mat4 m;
        // The chain runs from the outermost placement to the leaf: each matrix multiplies on the
        // right, so the last placement acts on a vertex first.
        for (const SpritePlacement& t : part.chain) m = m * Mat4::TRS(t.position, Quat::Euler(t.rotation), t.scale);
        auto toCamera = [&](Vec3 world) {
            if (perspective) {
                Vec3 d = world - eye;
                return Vec3{Vec3::Dot(d, right), Vec3::Dot(d, up), Vec3::Dot(d, forward)};
            }
            // With no pitch or yaw the model point (1, 2, 3) becomes (-1, 2, -3): the +z front
            // gets the smaller depth and so wins the depth test.
            Vec3 v = view * world;
            return Vec3{-v.x, v.y, -v.z};
        };
        // Normals go through each placement's rotation and inverse scale, leaf
        // first: a linear map, kept as the images of the three axes.
        auto throughChain = [&](Vec3 n) {
            for (auto it = part.chain.rbegin(); it != part.chain.rend(); ++it) {
                Vec3 sc = it->scale;
                // Dividing by the scale keeps a normal perpendicular to a stretched surface: scale
                // (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0). A flattened axis gives 0 instead of
                // a division by zero, and the length is restored in normalToCamera.
                n = Vec3{sc.x != 0 ? n.x / sc.x : 0, sc.y != 0 ? n.y / sc.y : 0, sc.z != 0 ? n.z / sc.z : 0};
                n = Quat::Euler(it->rotation) * n;
            }
            if (perspective) return Vec3{Vec3::Dot(n, right), Vec3::Dot(n, up), Vec3::Dot(n, forward)};
            Vec3 v = view * n;
            return Vec3{-v.x, v.y, -v.z};
        };
        const Vec3 nx = throughChain(Vec3::Right()), ny = throughChain(Vec3::Up()), nz = throughChain(Vec3::Forward());
        auto normalToCamera = [&](Vec3 n) { return (nx * n.x + ny * n.y + nz * n.z).Normalized(); };
        std::vector<const MeshData*> pieces;
        if (mesh->clusters().empty()) pieces.push_back(&mesh->data());
        for (const auto& cluster : mesh->clusters()) pieces.push_back(&cluster->data());
        for (const MeshData* d : pieces) {
            std::vector<ViewVertex> verts(d->positions.size());
            for (std::size_t i = 0; i < verts.size(); ++i) {
                verts[i].p = toCamera(m.MultiplyPoint(d->positions[i]));
                // A missing normal points at the viewer, who is towards -z, and a missing colour
                // is white, which leaves the part's colour as it is.
                verts[i].n = i < d->normals.size() ? normalToCamera(d->normals[i]) : Vec3{0, 0, -1};
                Color c = i < d->colors.size() ? d->colors[i] : Color::White();
                verts[i].c = {c.r * part.color.r, c.g * part.color.g, c.b * part.color.b, c.a * part.color.a};
            }
            for (std::size_t i = 0; i + 2 < d->indices.size(); i += 3) {
                std::uint32_t a = d->indices[i], b = d->indices[i + 1], c = d->indices[i + 2];
                if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue;
                out.push_back({{verts[a], verts[b], verts[c]}});
                // Grows in step with out, so framed[i] tells about out[i]; Draw depends on the two
                // having equal length.
                framed.push_back(part.frame);
            }
        }
    }
    return out;
}

// Cuts a triangle by the near plane: 0, 1 or 2 triangles in front of it.
int ClipNear(const ModelTriangle& t, ModelTriangle out[2]) {
    // One plane cuts a triangle to four corners at most: one corner in front leaves 3, two leave
    // 4.
    ViewVertex poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ViewVertex& a = t.v[i];
        const ViewVertex& b = t.v[(i + 1) % 3];
        bool aIn = a.p.z >= k_Near, bIn = b.p.z >= k_Near;
        if (aIn) poly[n++] = a;
        if (aIn != bIn && n < 4) {
            // The ends lie on different sides, so the divisor is not zero. With a at z 0.01 and b
            // at 0.09, k is 0.04 / 0.08 = 0.5.
            float k = (k_Near - a.p.z) / (b.p.z - a.p.z);
            ViewVertex m;
            m.p = a.p + (b.p - a.p) * k;
            m.n = a.n + (b.n - a.n) * k;
            m.c = Color::Lerp(a.c, b.c, k);
            poly[n++] = m;
        }
    }
    if (n < 3) return 0;
    out[0] = {{poly[0], poly[1], poly[2]}};
    if (n == 3) return 1;
    out[1] = {{poly[0], poly[2], poly[3]}};
    return 2;
}

Color Shade(const Vec3& normal, const Color& c) {
    Vec3 n = normal.Normalized();
    // Light runs from 0.5 on faces turned away to 1.12 on those straight at the light, so bright
    // colours need the cap at 1: 0.9 * 1.12 is 1.008.
    float light = k_Ambient + k_Diffuse * std::max(0.0f, Vec3::Dot(n, k_TowardsLight));
    return {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), c.a};
}

std::uint8_t ByteOf(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

}  // namespace

int ModelRasterizer::Draw(const Sprite& s, std::vector<std::uint8_t>& pixels) {
    const int W = s.width, H = s.height, S = k_Samples;
    const int sw = W * S, sh = H * S;
    const bool perspective = s.viewFov > 0;
    std::vector<bool> framed;
    std::vector<ModelTriangle> tris = CameraTriangles(s, perspective, framed);

    // Where camera space lands in the picture, in samples.
    float scale = 1, offsetX = sw * 0.5f, offsetY = sh * 0.5f;
    if (!perspective) {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (std::size_t i = 0; i < tris.size(); ++i) {
            // Parts that are not framed do not affect the fit, but are still drawn and may be cut
            // off at the picture's edge.
            if (!framed[i]) continue;
            for (const ViewVertex& v : tris[i].v) {
                x0 = std::min(x0, v.p.x), x1 = std::max(x1, v.p.x);
                y0 = std::min(y0, v.p.y), y1 = std::max(y1, v.p.y);
            }
        }
        // With nothing framed the bounds stay inverted and this fails, as it does for a model with
        // no width or height; the unit scale and centred origin then stand.
        if (x1 > x0 && y1 > y0) {
            float room = std::max(0.0f, 1.0f - 2.0f * s.viewMargin);
            // The smaller ratio fits both directions without distortion. A 2 x 4 model in 300 x
            // 300 samples with a margin of 0.1 gets 0.8 * min(150, 75) = 60, so it covers 120 x
            // 240.
            scale = room * std::min(sw / (x1 - x0), sh / (y1 - y0));
            offsetX = sw * 0.5f - scale * (x0 + x1) * 0.5f;
            offsetY = sh * 0.5f - scale * (y0 + y1) * 0.5f;
        }
    } else {
        // viewFov is the full vertical angle: at 90 degrees the tangent is 1, so a point with y
        // equal to z lands on the top edge.
        scale = sh * 0.5f / std::tan(s.viewFov * 0.5f * math::k_Deg2Rad);
    }
    auto project = [&](const ViewVertex& v) {
        PictureVertex p;
        if (perspective) {
            // ClipNear has already cut away what lies nearer than k_Near, so z is positive here.
            p.x = offsetX + scale * v.p.x / v.p.z;
            p.y = offsetY + scale * v.p.y / v.p.z;
            p.key = -1.0f / v.p.z;  // 1/z is what runs straight across the screen
        } else {
            p.x = offsetX + scale * v.p.x;
            p.y = offsetY + scale * v.p.y;
            p.key = v.p.z;
        }
        p.normal = v.n;
        p.color = v.c;
        return p;
    };

    std::vector<float> depth(static_cast<std::size_t>(sw) * sh, std::numeric_limits<float>::max());
    std::vector<Color> samples(static_cast<std::size_t>(sw) * sh, Color::Clear());
    int drawn = 0;
    auto fill = [&](const PictureVertex& a, const PictureVertex& b, const PictureVertex& c) {
        // Twice the signed area. The weights below are divided by it, so its sign cancels and
        // triangles of either winding are filled.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) return;
        int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int maxX = std::min(sw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int maxY = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        if (minX > maxX || minY > maxY) return;
        // Counts pieces whose box meets the picture, so a clipped triangle can count twice and a
        // hidden one still counts.
        ++drawn;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                float key = wa * a.key + wb * b.key + wc * c.key;
                std::size_t i = static_cast<std::size_t>(y) * sw + x;
                if (key >= depth[i]) continue;
                // Alpha is set to 1, so hit samples are opaque whatever the vertex and part alpha
                // say.
                Color col{wa * a.color.r + wb * b.color.r + wc * c.color.r,
                          wa * a.color.g + wb * b.color.g + wc * c.color.g,
                          wa * a.color.b + wb * b.color.b + wc * c.color.b, 1.0f};
                depth[i] = key;
                samples[i] = Shade(a.normal * wa + b.normal * wb + c.normal * wc, col);
            }
    };
    for (const ModelTriangle& t : tris) {
        ModelTriangle pieces[2];
        int n = 1;
        if (perspective)
            n = ClipNear(t, pieces);
        else
            pieces[0] = t;
        for (int k = 0; k < n; ++k)
            fill(project(pieces[k].v[0]), project(pieces[k].v[1]), project(pieces[k].v[2]));
    }

    // Averages the samples of each pixel over the sky's gradient.
    pixels.assign(static_cast<std::size_t>(W) * H * 4, 0);
    for (int py = 0; py < H; ++py) {
        const Color sky = Color::Lerp(s.skyBottom, s.skyTop, (py + 0.5f) / H);
        for (int px = 0; px < W; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx) {
                    std::size_t i = static_cast<std::size_t>(py * S + sy) * sw + (px * S + sx);
                    Color c = depth[i] == std::numeric_limits<float>::max() ? sky : samples[i];
                    // Weighting by alpha keeps clear samples from darkening the edge: 3 opaque red
                    // samples of 9 over a clear sky give full red with alpha 3 / 9, stored as 85.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * W + px) * 4];
            if (a > 0) out[0] = ByteOf(r / a), out[1] = ByteOf(g / a), out[2] = ByteOf(b / a);
            out[3] = ByteOf(a / (S * S));
        }
    }
    // Clear pixels take a covered neighbour's colour: the renderer filters
    // straight alpha, and black there would ring the outline with a dark seam.
    std::vector<std::uint8_t> covered(pixels);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * W + px) * 4];
            if (out[3] != 0) continue;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int nx = px + dx[k], ny = py + dy[k];
                if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
                const std::uint8_t* n = &covered[(static_cast<std::size_t>(ny) * W + nx) * 4];
                if (n[3] == 0) continue;
                // Alpha stays 0, so the pixel is still invisible and does not serve as a source
                // itself: the colour spreads one pixel from the outline.
                out[0] = n[0], out[1] = n[1], out[2] = n[2];
                break;
            }
        }
    return drawn;
}

}  // namespace platform
