#include "ads/iap_handler.h"

namespace game {

RUNNER_REGISTER_TYPE(IAPHandler)

}  // namespace game
