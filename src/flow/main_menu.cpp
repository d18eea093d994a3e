/*
 * Passes a scene name to the scene manager in the mode that replaces loaded scenes.
 */
#include "flow/main_menu.h"

#include "platform/scene/scene_manager.h"

namespace game {

RUNNER_REGISTER_TYPE(MainMenu)

void MainMenu::LoadScene(std::string_view name) {
    platform::SceneManager::LoadScene(name, platform::LoadSceneMode::Single);
}

}  // namespace game
