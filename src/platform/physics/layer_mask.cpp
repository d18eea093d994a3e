#include <array>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/layer_mask.h"

namespace platform {

namespace {
// The same names the content files use; empty entries are free for later use.
constexpr std::array<std::string_view, LayerMask::k_LayerCount> k_LayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Coins", "Obstacle", "Powerups", "Character", "Scenery", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Preview"};
static_assert(k_LayerNames[LayerMask::k_CoinsLayer] == "Coins" && k_LayerNames[LayerMask::k_ObstacleLayer] == "Obstacle" &&
              k_LayerNames[LayerMask::k_PowerupsLayer] == "Powerups" && k_LayerNames[LayerMask::k_UILayer] == "UI");
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < k_LayerCount; ++i)
        if (k_LayerNames[i] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= k_LayerCount) return {};
    return k_LayerNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("[physics] Unknown layer name \"" + std::string(name) + "\" left out of a mask.");
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

}  // namespace platform
