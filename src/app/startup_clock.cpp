#include "app/startup_clock.h"

#include <chrono>

#include "flow/game_manager.h"
#include "flow/loadout_state.h"

namespace app {

namespace {
// Taken while the program's static data is set up, before main() runs.
const std::chrono::steady_clock::time_point s_Launch = std::chrono::steady_clock::now();
}  // namespace

double StartupClock::SecondsSinceLaunch() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Launch).count();
}

void StartupClock::OnStage(platform::FrameStage stage) {
    if (stage != platform::FrameStage::EndOfFrame || m_Loadout > 0) return;
    if (m_FirstFrame == 0) m_FirstFrame = SecondsSinceLaunch();
    // Until the loadout shows once: a look at the top state a frame.
    game::GameManager* gm = game::GameManager::instance();
    auto* loadout = gm ? dynamic_cast<game::LoadoutState*>(gm->topState()) : nullptr;
    if (loadout && loadout->previewCharacter() && !loadout->isLoadingCharacter()) m_Loadout = SecondsSinceLaunch();
}

}  // namespace app
