#include "platform/render/material.h"

#include <cstring>
#include <functional>

namespace platform {

void Material::DescribeFields(FieldList<Material>& f) {
    f.Add("color", &Material::color);
    f.Add("texture", &Material::texture);
    f.Add("emission", &Material::emission);
    f.Add("unlit", &Material::unlit);
    f.Add("curved", &Material::curved);
    f.Add("blinking", &Material::blinking);
    f.Add("transparent", &Material::transparent);
}

namespace {
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// Uses the exact bit pattern, so 0.0 and -0.0 give different keys although they compare equal.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
}  // namespace

std::uint64_t Material::Key() const {
    // Most materials have no texture: its hash is the same every time, and the
    // headless frame asks for every renderer's key.
    static const std::uint64_t s_NoTexture = std::hash<std::string>{}(std::string());
    std::uint64_t h = texture.empty() ? s_NoTexture : std::hash<std::string>{}(texture);
    for (float f : {color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b}) h = Mix(h, Bits(f));
    h = Mix(h, (unlit ? 1u : 0u) | (curved ? 2u : 0u) | (blinking ? 4u : 0u) | (transparent ? 8u : 0u));
    return h;
}

}  // namespace platform
