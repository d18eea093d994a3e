// ModelRasterizer: draws the meshes of a Model sprite into its pixels on the
// CPU (depth-buffered triangles, a fixed key light, 3x3 samples a pixel), so
// the shop's pictures of characters, accessories and streets are made from
// the very meshes the game draws, with no GPU and no offscreen target.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Sprite;

class ModelRasterizer {
public:
    // Samples a pixel along each axis.
    static constexpr int k_Samples = 3;

    // Fills `pixels` (sprite.width * sprite.height * 4 bytes, straight RGBA8,
    // rows from the bottom up) with the sprite's model over its sky; parts
    // without a mesh are skipped. Returns the triangles drawn.
    static int Draw(const Sprite& sprite, std::vector<std::uint8_t>& pixels);
};

}  // namespace platform
