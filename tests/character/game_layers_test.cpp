// The game's layers: content names resolve to the numbers the rules give
// (coins 8, "Obstacle" 9, power-ups 10), and the constants the track, the
// collider and the magnet test against are those same layers.
#include <gtest/gtest.h>

#include "character/character_collider.h"
#include "character/coin_magnet.h"
#include "character/game_layers.h"
#include "platform/physics/layer_mask.h"
#include "track/track_manager.h"

using namespace game;
using platform::LayerMask;

namespace {

TEST(GameLayers, ContentNamesResolveToTheGamesLayers) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Coins", 8}, {"Obstacle", 9}, {"Powerups", 10}, {"Character", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("UI"), LayerMask::k_UILayer);  // the engine's own names stay
    EXPECT_TRUE(GameLayers::Register());                            // a second registration is harmless
}

TEST(GameLayers, TheRulesConstantsAreTheNamedLayers) {
    EXPECT_EQ(CoinMagnet::k_LayerMask, 256);
    EXPECT_EQ(CoinMagnet::k_LayerMask, LayerMask::GetMask("Coins"));
    EXPECT_EQ(LayerMask::Bit(TrackManager::k_ObstacleLayer), 512);
    EXPECT_EQ(TrackManager::k_ObstacleLayer, LayerMask::NameToLayer("Obstacle"));
    EXPECT_EQ(CharacterCollider::k_CoinsLayerIndex, LayerMask::NameToLayer("Coins"));
    EXPECT_EQ(CharacterCollider::k_ObstacleLayerIndex, LayerMask::NameToLayer("Obstacle"));
    EXPECT_EQ(CharacterCollider::k_PowerupLayerIndex, LayerMask::NameToLayer("Powerups"));
}

}  // namespace
