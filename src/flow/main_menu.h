// A generic menu-button action that loads a scene by name.
#pragma once

#include <string_view>

#include "platform/scene/scene.h"

namespace game {

class MainMenu : public platform::Behaviour {
public:
    // Bound to a button: loads the scene `name` in place of the loaded scenes
    // (next frame; an unknown name logs an error).
    void LoadScene(std::string_view name);

    static void DescribeFields(platform::FieldList<MainMenu>& f) { f.Inherit<platform::Behaviour>(); }
};

}  // namespace game
