/*
 * Passes a scene name straight to the scene manager, replacing whatever is loaded.
 */
#include "flow/level_loader.h"

#include "platform/scene/scene_manager.h"

namespace game {

RUNNER_REGISTER_TYPE(LevelLoader)

void LevelLoader::LoadLevel(std::string_view name) {
    platform::SceneManager::LoadScene(name, platform::LoadSceneMode::Single);
}

}  // namespace game
