#include "track/coin.h"

#include <utility>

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

RUNNER_REGISTER_TYPE(Coin)

}  // namespace game
