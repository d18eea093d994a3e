// The kinds of power-up the player can own and take into a run. The values
// are stored in the save file as 32-bit integers, so they never change.
#pragma once

#include <cstdint>

namespace game {

enum class ConsumableType : std::int32_t {
    NONE = 0,
    COIN_MAG = 1,
    // Spelt so on purpose: the game's own name (DEVELOPING.md).
    SCORE_MULTIPLAYER = 2,
    INVINCIBILITY = 3,
    EXTRALIFE = 4,
    MAX_COUNT = 5,  // the number of kinds, not a kind
};

}  // namespace game
