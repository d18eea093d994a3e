/*
 * Brings the profile in ahead of the first scene: Create asks for the loads, then
 * CompleteBeforeFirstFrame finishes them.
 */
#include "app/launch_loads.h"

#include "platform/assets/asset_loader.h"
#include "progress/player_data.h"

namespace app {

bool LoadsProfileAhead(std::string_view firstScene) { return firstScene != "start"; }

void LoadProfileAhead() {
    game::PlayerData::Create();
    platform::AssetLoader::Get().CompleteBeforeFirstFrame();
}

}  // namespace app
