// Helpers: small utility operations shared by the menus.
#pragma once

namespace platform {
class SceneObject;
}

namespace game {

class Helpers {
public:
    // Puts every object under `root` (itself included, inactive ones too) that
    // carries a renderer into render layer `layer` (0..31). The loadout calls it
    // on its character preview so that only the menu's camera draws it.
    static void SetRendererLayerRecursive(platform::SceneObject& root, int layer);
};

}  // namespace game
