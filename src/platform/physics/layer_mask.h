// LayerMask: the 32 layers scene objects sit on, shared by physics and
// rendering, with their names and masks of them.
//
// The engine names only the layers it uses itself ("Default", "Ignore
// Raycast", "UI"). A game registers the names of its own layers once, at
// start-up (a static registration, like component types), so that content can
// write "layer": "Obstacle"; names are never removed or changed afterwards.
#pragma once

#include <initializer_list>
#include <string_view>

namespace platform {

// The 32 physics layers (shared with rendering) and masks of them. A mask is
// an int with bit N set for layer N.
class LayerMask {
public:
    static constexpr int k_LayerCount = 32;
    static constexpr int k_DefaultLayer = 0;
    static constexpr int k_IgnoreRaycastLayer = 2;
    static constexpr int k_UILayer = 5;
    // Every layer.
    static constexpr int k_AllLayers = -1;
    // What ray casts see unless told otherwise: every layer but "Ignore Raycast".
    static constexpr int k_DefaultRaycastLayers = ~(1 << k_IgnoreRaycastLayer);

    // Names layer `layer` `name` (start-up only). Refused with an error (false)
    // for an out-of-range layer, an empty name, a name another layer already
    // has, or a layer that already has another name; naming a layer again with
    // its own name is accepted.
    static bool RegisterLayerName(int layer, std::string_view name);
    // Index of the layer called `name` (exact, case-sensitive), or -1 when no
    // layer has that name; the content loader uses it for "layer": "Obstacle".
    static int NameToLayer(std::string_view name);
    // Name of layer `layer`; empty for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing (and log a warning).
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Mask with only `layer` set (0 for an out-of-range layer).
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < k_LayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    // True when `mask` includes `layer`.
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace platform
