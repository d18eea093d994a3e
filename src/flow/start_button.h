// The start scene's start button: marks the first launch as passed and loads
// the game scene "main".
#pragma once

#include "platform/scene.h"

namespace game {

class StartButton : public platform::Behaviour {
public:
    // The consent screen field (`GdprShow`, a GDPRShow set in the scene) belongs here.

    // Bound to the button. On the first use (ftueLevel 0) sets ftueLevel 1 and
    // saves the profile, then loads "main" in place of the loaded scenes and
    // hides the banner advertisement.
    void StartGame();

    static void DescribeFields(platform::FieldList<StartButton>& f) { f.Inherit<platform::Behaviour>(); }
};

}  // namespace game
