// CoinMagnet: the power-up that pulls the ordinary coins near the body
// towards it. Every frame it finds the coins in a wide, flat box around the
// body and hands new ones to the collider's magnet list; the collider moves
// them. Premium pickups are never pulled.
#pragma once

#include <array>

#include "character/consumable.h"
#include "character/game_layers.h"
#include "platform/core/math.h"

namespace platform {
class Collider;
}

namespace game {

class CoinMagnet : public Consumable {
public:
    // Half size of the capture box around the body (world units): 40 sideways, 2 up and down, 2 along the track.
    static constexpr platform::Vec3 k_HalfExtentsBox{20.0f, 1.0f, 1.0f};
    // Physics layer mask of the capture test: the coin layer 8 only.
    static constexpr int k_LayerMask = GameLayers::k_CoinsMask;

    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Magnet"; }
    int GetPrice() const override { return 750; }
    int GetPremiumCost() const override { return 0; }
    // Base tick, then captures the coins around the body (at most 20 a frame).
    void Tick(CharacterInputController& c) override;

    static void DescribeFields(platform::FieldList<CoinMagnet>& f) { f.Inherit<Consumable>(); }

protected:
    // Reused result buffer of the capture test (nothing is allocated per frame).
    std::array<platform::Collider*, 20> returnColls{};
};

}  // namespace game
