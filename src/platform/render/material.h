// How a renderer's surface looks. Material is a plain value written inline
// on the renderer in content files:
//   "material": {"color": "#ff8800", "curved": true, "texture": "CoinSprite"}
// Renderers with equal materials and the same mesh are drawn together in one
// instanced draw call, so share settings rather than varying them slightly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

struct Material {
    Color color = Color::White();           // multiplies the vertex colours and the texture
    std::string texture;                    // address of a sprite/texture; empty: none
    Color emission = Color::Black();        // added after lighting (glow); alpha unused
    bool unlit = false;                     // ignores lights and ambient
    bool curved = false;                    // bent by the global "_CurveStrength" (track scenery)
    bool blinking = false;                  // fades with the global "_BlinkingValue"
    bool transparent = false;               // alpha blended, drawn after opaque, far to near

    static void DescribeFields(FieldList<Material>& f);
    bool operator==(const Material&) const = default;
    // Equal materials give equal keys (used to batch draws).
    std::uint64_t Key() const;
};

}  // namespace platform
