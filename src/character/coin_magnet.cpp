/*
 * Runs the base timer, then scans a box turned with the body, reparents ordinary coins not
 * captured before to the controller and adds them to the body's magnetCoins.
 */
#include "character/coin_magnet.h"

#include <algorithm>

#include "character/character_collider.h"
#include "character/character_input_controller.h"
#include "character/collectable.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(CoinMagnet)

void CoinMagnet::Tick(CharacterInputController& c) {
    // Comes first so that the power-up still runs out on frames where the body is missing.
    Consumable::Tick(c);
    CharacterCollider* body = c.characterCollider.get();
    if (!body) return;
    Transform& bt = body->transform();
    const int found = Physics::OverlapBoxNonAlloc(bt.position(), k_HalfExtentsBox, returnColls.data(),
                                                  static_cast<int>(returnColls.size()), bt.rotation(), k_LayerMask);
    for (int i = 0; i < found; ++i) {
        Collider* col = returnColls[i];
        Collectable* coin = col ? col->GetComponent<Collectable>() : nullptr;
        if (!coin || coin->premium()) continue;
        SceneObject& obj = coin->sceneObject();
        auto& pulled = body->magnetCoins;
        // A captured coin can turn up in the box again on later frames; without this test it would
        // be listed again each time.
        bool known = std::any_of(pulled.begin(), pulled.end(),
                                 [&obj](const Ref<SceneObject>& r) { return r.get() == &obj; });
        if (known) continue;
        // Travel with the character instead of staying on the track segment.
        obj.transform().SetParent(&c.transform(), true);
        pulled.emplace_back(&obj);
    }
}

}  // namespace game
