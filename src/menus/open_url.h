// OpenURL: a link button's component. A tap opens websiteAddress in the
// system's browser (only http and https addresses are opened). The address is
// a setting of the screen; while it is empty the button hides itself, so no
// link leads nowhere.
#pragma once

#include <string>

#include "platform/scene/scene.h"

namespace game {

class OpenURL : public platform::Behaviour {
public:
    std::string websiteAddress;  // the page to open; empty: the button is hidden

    // The button's operation.
    void OpenURLOnClick();

    void Awake() override;

    static void DescribeFields(platform::FieldList<OpenURL>& f);
};

}  // namespace game
