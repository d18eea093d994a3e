// The start scene's start button: marks the first launch as passed and loads
// the game scene "main".
#pragma once

#include "platform/scene/scene.h"

namespace game {

class GDPRShow;

class StartButton : public platform::Behaviour {
public:
    // The start scene's consent screen (set in the scene); hides the banner.
    platform::Ref<GDPRShow> GdprShow;

    // Bound to the button. On the first use (ftueLevel 0) sets ftueLevel 1 and
    // saves the profile, then loads "main" in place of the loaded scenes and
    // hides the banner advertisement.
    void StartGame();

    static void DescribeFields(platform::FieldList<StartButton>& f);
};

}  // namespace game
