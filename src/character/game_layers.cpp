#include "character/game_layers.h"

namespace game {

bool GameLayers::Register() {
    using platform::LayerMask;
    bool ok = LayerMask::RegisterLayerName(k_Coins, "Coins");
    ok = LayerMask::RegisterLayerName(k_Obstacle, "Obstacle") && ok;
    ok = LayerMask::RegisterLayerName(k_Powerups, "Powerups") && ok;
    ok = LayerMask::RegisterLayerName(k_Character, "Character") && ok;
    return ok;
}

namespace {
// Before main(), like the component types: content read at any later point
// (the game, its tools and every test) finds the names.
const bool s_GameLayersRegistered = GameLayers::Register();
}  // namespace

}  // namespace game
