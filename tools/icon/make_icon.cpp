// make_icon: draws the game's desktop icon with the game's own sprite shapes
// (platform/render/sprite.h) and writes it as a PNG: a coin on a rounded sky
// square under a white arrow, the jump the game is about.
//
//     make_icon OUT.png [SIZE]      (SIZE in pixels, 16 to 1024, default 256)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// stb's code is compiled from src/platform/sdl/stb_impl.cpp, linked in beside this file.
#include <stb_image_write.h>

#include "platform/render/sprite.h"

namespace {

using platform::Color;
using platform::Sprite;
using platform::SpriteShape;

constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Draws `top` over `image` (size x size, rows from the top) with its lower-left corner at (x, y) from the bottom.
void Over(std::vector<std::uint8_t>& image, int size, const Sprite& top, int x, int y) {
    for (int sy = 0; sy < top.pixelHeight(); ++sy) {
        for (int sx = 0; sx < top.pixelWidth(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= size || dy >= size) continue;
            const Color c = top.PixelAt(sx, sy);
            std::uint8_t* d = &image[(static_cast<std::size_t>(size - 1 - dy) * size + dx) * 4];
            const float a = c.a, keep = 1.0f - a;
            const float outA = a + d[3] / 255.0f * keep;
            const float rgb[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                const float below = d[k] / 255.0f * (d[3] / 255.0f);
                const float mixed = outA > 0 ? (rgb[k] * a + below * keep) / outA : 0.0f;
                d[k] = static_cast<std::uint8_t>(mixed * 255.0f + 0.5f);
            }
            d[3] = static_cast<std::uint8_t>(outA * 255.0f + 0.5f);
        }
    }
}

std::unique_ptr<Sprite> Shape(SpriteShape shape, int w, int h, Color color) {
    auto s = std::make_unique<Sprite>();
    s->shape = shape;
    s->width = w;
    s->height = h;
    s->color = color;
    s->secondaryColor = Rgb(0xc9, 0x93, 0x1e);
    s->cornerRadius = w * 0.22f;
    s->outlineWidth = w * 0.09f;
    std::string error;
    if (!s->Rasterize(error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > Sprite::k_MaxSize) {
        std::fprintf(stderr, "make_icon: SIZE must be 16 to %d pixels\n", Sprite::k_MaxSize);
        return 2;
    }
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size) * size * 4, 0);
    Over(image, size, *Shape(SpriteShape::RoundedRect, size, size, Rgb(0x2a, 0x9d, 0xf4)), 0, 0);
    const int coin = size * 52 / 100;
    Over(image, size, *Shape(SpriteShape::Coin, coin, coin, Rgb(0xff, 0xd2, 0x3f)), (size - coin) / 2, size / 10);
    const int arrow = size * 34 / 100;
    Over(image, size, *Shape(SpriteShape::ArrowUp, arrow, arrow, Color::White()), (size - arrow) / 2,
         size - arrow - size / 14);
    if (!stbi_write_png(argv[1], size, size, 4, image.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: unable to write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
