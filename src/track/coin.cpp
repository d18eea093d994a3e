#include "track/coin.h"

#include <utility>

#include "platform/assets/assets.h"
#include "platform/runtime/engine.h"

using namespace platform;

namespace game {

namespace {

// The run's coin pool, owned by the running engine with the coins it holds.
class CoinPoolSlot final : public EngineSystem {
public:
    std::unique_ptr<Pooler> m_Pool;
};

}  // namespace

Pooler* Coin::coinPool() {
    if (!Engine::Exists()) return nullptr;
    CoinPoolSlot* slot = Engine::Get().FindSystem<CoinPoolSlot>();
    return slot ? slot->m_Pool.get() : nullptr;
}

void Coin::SetCoinPool(std::unique_ptr<Pooler> pool) { Engine::Get().System<CoinPoolSlot>().m_Pool = std::move(pool); }

void Coin::Collect() {
    if (isPremium) {
        Assets::ReleaseOrDestroy(&sceneObject());
    } else if (Pooler* pool = coinPool()) {
        pool->Free(&sceneObject());
    } else {
        Destroy(&sceneObject());  // no run, no pool: the coin is simply gone
    }
}

RUNNER_REGISTER_TYPE(Coin)

}  // namespace game
