/*
 * Keeps one table of layer names for the whole process and turns names into indices and bit masks.
 * Registration uses the same lookup as the other callers, so a name belongs to at most one layer.
 * Views from LayerToName point into the table, and a name once set is not replaced.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <string>

#include "platform/core/log.h"

namespace platform {

namespace {
// Names by layer: the engine's own, then those the game registers at start-up
// (empty: unnamed).
std::array<std::string, LayerMask::k_LayerCount>& LayerNameTable() {
    // Built at the first call, so static registrations in other files can run before this file's
    // own statics.
    static std::array<std::string, LayerMask::k_LayerCount> names = [] {
        std::array<std::string, LayerMask::k_LayerCount> n;
        n[LayerMask::k_DefaultLayer] = "Default";
        n[LayerMask::k_IgnoreRaycastLayer] = "Ignore Raycast";
        n[LayerMask::k_UILayer] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

bool LayerMask::RegisterLayerName(int layer, std::string_view name) {
    const std::string what = "layer " + std::to_string(layer) + " \"" + std::string(name) + "\"";
    if (layer < 0 || layer >= k_LayerCount) {
        Log::Error("[physics] Cannot name " + what + ": layers are 0.." + std::to_string(k_LayerCount - 1) + ".");
        return false;
    }
    if (name.empty()) {
        Log::Error("[physics] Cannot give layer " + std::to_string(layer) + " an empty name.");
        return false;
    }
    auto& names = LayerNameTable();
    // Tested before the occupied check, so repeating a registration succeeds.
    if (names[layer] == name) return true;
    if (!names[layer].empty()) {
        Log::Error("[physics] Cannot name " + what + ": it is already called \"" + names[layer] + "\".");
        return false;
    }
    // Naming an unnamed layer 8 "UI" stops here, because layer 5 holds that name.
    if (int other = NameToLayer(name); other >= 0) {
        Log::Error("[physics] Cannot name " + what + ": layer " + std::to_string(other) + " already has that name.");
        return false;
    }
    names[layer] = std::string(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = LayerNameTable();
    for (int i = 0; i < k_LayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= k_LayerCount) return {};
    return LayerNameTable()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // The remaining names still count: "Default" and "UI" give 1 | 32 = 33. With no known name
        // the mask is 0, which contains no layer.
        if (layer < 0) {
            Log::Warning("[physics] Unknown layer name \"" + std::string(name) + "\" left out of a mask.");
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

}  // namespace platform
