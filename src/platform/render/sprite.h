// Sprites: named pictures for the user interface, drawn by our own code into
// an RGBA pixel buffer when the asset loads, so the renderer only uploads it.
//
// Content files describe a shape (assets/ui/sprites/*.json):
//   {"address": "ui/heart", "asset": {"type": "Sprite", "shape": 6,
//    "width": 64, "height": 64, "color": "#e8344e"}}
// Shapes are stored as integers (the order of SpriteShape). Edges are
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

namespace platform {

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

    static void DescribeFields(FieldList<Sprite>& f);

    // A sprite made in code (tests, built-ins); already rasterised. Bad sizes log an error and give a 1x1 sprite.
    static std::unique_ptr<Sprite> Make(SpriteShape shape, int width, int height, Color color = Color::White());

    // Draws the pixels from the fields; false with `error` set for a bad size or shape.
    bool Rasterize(std::string& error);
    bool OnLoaded(std::string& error) override { return Rasterize(error); }

    // pixelWidth * pixelHeight * 4 bytes (empty until rasterised).
    const std::vector<std::uint8_t>& pixels() const { return m_Pixels; }
    // Size of the pixel buffer (the fields as of the last Rasterize).
    int pixelWidth() const { return m_PixelWidth; }
    int pixelHeight() const { return m_PixelHeight; }
    // RGBA of the pixel at (x, y), y counted from the bottom; transparent black outside.
    Color PixelAt(int x, int y) const;
    // Border in pixels used for sliced drawing (resolves the -1 default).
    float sliceBorder() const;
    // Incremented whenever the pixels change (renderers re-upload when it moves).
    unsigned version() const { return m_Version; }

private:
    std::vector<std::uint8_t> m_Pixels;
    int m_PixelWidth = 0, m_PixelHeight = 0;
    unsigned m_Version = 0;
};

}  // namespace platform
