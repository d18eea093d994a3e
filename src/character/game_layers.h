// GameLayers: the physics and render layers this game's content uses, by
// number and by name. They are the one place these numbers are written; the
// classes that the rules give their own constants (TrackManager,
// CharacterCollider, CoinMagnet) define them from here.
//
// The names are registered with the engine's layer table at start-up (see
// game_layers.cpp), so content files can write "layer": "Obstacle".
#pragma once

#include "platform/physics/layer_mask.h"

namespace game {

class GameLayers {
public:
    static constexpr int k_Coins = 8;       // "Coins": coins and premium pickups
    static constexpr int k_Obstacle = 9;    // "Obstacle": everything that stops the character
    static constexpr int k_Powerups = 10;   // "Powerups": power-up pickups
    static constexpr int k_Character = 11;  // "Character": the character's body

    static constexpr int k_CoinsMask = platform::LayerMask::Bit(k_Coins);        // 256
    static constexpr int k_ObstacleMask = platform::LayerMask::Bit(k_Obstacle);  // 512

    // Registers the names above with the engine's layer table; false (errors
    // logged) when one clashes with a layer the engine already names. Runs
    // once at start-up by itself; calling it again changes nothing.
    static bool Register();
};

}  // namespace game
