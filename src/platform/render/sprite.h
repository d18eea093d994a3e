// Sprites: named pictures for the user interface, drawn by our own code into
// an RGBA pixel buffer when the asset loads, so the renderer only uploads it.
// The drawing (or reading back from the build cache) happens the first time
// the pixels are asked for: most pictures wait in the shop, and drawing them,
// the Model ones above all, is a large part of a first start.
//
// Content files describe a shape (assets/ui/sprites/*.json):
//   {"address": "ui/heart", "asset": {"type": "Sprite", "shape": 6,
//    "width": 64, "height": 64, "color": "#e8344e"}}
// Shapes are stored as integers (the order of SpriteShape). A Model sprite
// is a picture of meshes (a character, an accessory, a street) drawn by our
// own small rasteriser, so shop pictures need no GPU and come out the same
// headless, in a window and in the browser:
//   {"type": "Sprite", "shape": 17, "width": 128, "height": 128, "viewYaw": 25,
//    "model": [{"mesh": "RaccoonHeadMesh", "chain": [{"position": [0, 0.42, 0]}, ...]}]}
// Each part's chain is the transforms from the model's root down to it (as
// the objects of its template nest). Without a field of view the picture is
// orthographic, turned by viewYaw and viewPitch and fitted to the parts
// marked "frame"; with one it looks from viewEye to viewTarget. Edges are
// anti-aliased (4x4 samples a pixel). Pixels are straight (not premultiplied)
// RGBA8, rows from the bottom up, so texture coordinate (0, 0) is the
// bottom-left corner as in OpenGL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/render/mesh.h"

namespace platform {

// One transform of a Model sprite part's chain (Euler degrees as everywhere).
struct SpritePlacement {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    static void DescribeFields(FieldList<SpritePlacement>& f);
};

// One mesh of a Model sprite.
struct SpriteModelPart {
    Ref<Mesh> mesh;
    Color color = Color::White();  // multiplies the vertex colours, as a material's colour does
    bool frame = true;             // counted when an orthographic view is fitted to the model
    std::vector<SpritePlacement> chain;
    static void DescribeFields(FieldList<SpriteModelPart>& f);
};

enum class SpriteShape {
    Solid,           // the whole rectangle
    RoundedRect,     // rectangle with corners of cornerRadius
    RoundedOutline,  // outline (outlineWidth) of a rounded rectangle
    Circle,          // ellipse filling the rectangle
    Ring,            // outline (outlineWidth) of that ellipse
    Heart,
    Coin,            // disc in color with a rim in secondaryColor
    Star,            // five points
    Magnet,          // horseshoe in color with tips in secondaryColor
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pause,           // two bars
    Cross,           // a close mark
    Gear,            // a toothed wheel with a hole (settings)
    Shield,          // a heater shield in color with a rim in secondaryColor (invincibility)
    Model,           // meshes drawn lit over skyBottom..skyTop (see the top of this file)
    Times2,          // a "x2" mark in color on a disc of secondaryColor (the score multiplier)
    Count
};

class Sprite final : public Asset {
public:
    // Largest side accepted, pixels.
    static constexpr int k_MaxSize = 1024;

    SpriteShape shape = SpriteShape::Solid;
    int width = 64, height = 64;   // pixels
    Color color = Color::White();
    Color secondaryColor = Color::Grey();
    float cornerRadius = 12;       // pixels (RoundedRect, RoundedOutline)
    float outlineWidth = 4;        // pixels (RoundedOutline, Ring, Coin's rim)
    float border = -1;             // pixels kept unstretched at each edge when sliced; -1: the corner radius for rounded shapes, else 0
    // Model pictures.
    std::vector<SpriteModelPart> model;
    float viewYaw = 0, viewPitch = 0;  // degrees: the model turned about y, then tipped towards the viewer
    float viewFov = 0;                 // vertical degrees; 0: orthographic and fitted
    Vec3 viewEye{0, 2, -4}, viewTarget{0, 1, 0};
    float viewMargin = 0.06f;          // share of the picture left around a fitted model
    Color skyTop = Color::Clear(), skyBottom = Color::Clear();

    static void DescribeFields(FieldList<Sprite>& f);

    // A sprite made in code (tests, built-ins), drawn when first asked for like
    // any other. Bad sizes log an error and give a 1x1 sprite.
    static std::unique_ptr<Sprite> Make(SpriteShape shape, int width, int height, Color color = Color::White());

    // Takes the fields; the pixels are drawn from them when first asked for.
    // False with `error` set for a bad size or shape.
    bool Rasterize(std::string& error);
    bool OnLoaded(std::string& error) override { return Rasterize(error); }

    // pixelWidth * pixelHeight * 4 bytes (empty until rasterised).
    const std::vector<std::uint8_t>& pixels() const {
        DrawIfWaiting();
        return m_Pixels;
    }
    // Size of the pixel buffer (the fields as of the last Rasterize).
    int pixelWidth() const { return m_PixelWidth; }
    int pixelHeight() const { return m_PixelHeight; }
    // RGBA of the pixel at (x, y), y counted from the bottom; transparent black outside.
    Color PixelAt(int x, int y) const;
    // Border in pixels used for sliced drawing (resolves the -1 default).
    float sliceBorder() const;
    // Incremented whenever the pixels change (renderers re-upload when it moves).
    unsigned version() const {
        DrawIfWaiting();
        return m_Version;
    }

private:
    // Draws the pixels if they wait to be drawn.
    void DrawIfWaiting() const {
        if (m_Waits) DrawNow();
    }
    void DrawNow() const;
    // The cache key of these fields' pixels.
    std::uint64_t BakeKey() const;

    // Filled when first asked for, hence mutable; the fields do not change meanwhile.
    mutable std::vector<std::uint8_t> m_Pixels;
    int m_PixelWidth = 0, m_PixelHeight = 0;
    mutable unsigned m_Version = 0;
    mutable bool m_Waits = false;
};

}  // namespace platform
