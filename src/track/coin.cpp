#include "track/coin.h"

namespace game {

std::unique_ptr<Pooler> Coin::coinPool;

RUNNER_REGISTER_TYPE(Coin)

}  // namespace game
