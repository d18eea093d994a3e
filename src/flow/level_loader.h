// A generic button action that loads a level (scene) by name.
#pragma once

#include <string_view>

#include "platform/scene/scene.h"

namespace game {

class LevelLoader : public platform::Behaviour {
public:
    // Bound to a button: loads the scene `name` in place of the loaded scenes
    // (next frame; an unknown name logs an error).
    void LoadLevel(std::string_view name);

    static void DescribeFields(platform::FieldList<LevelLoader>& f) { f.Inherit<platform::Behaviour>(); }
};

}  // namespace game
