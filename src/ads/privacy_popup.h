// PrivacyPopup: the game's own privacy text, shown inside the game (from the
// consent screen and the settings) so that the player can read how their
// data is used before answering, without a web page.
//
// Rules for users: put it on the popup's root object, inactive; the buttons
// that show the text call Open, its close button calls Close.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class PrivacyPopup : public platform::Behaviour {
public:
    // Shows the popup (the privacy controls of the consent panel and the settings).
    void Open();
    // Hides it (its close button).
    void Close();

    static void DescribeFields(platform::FieldList<PrivacyPopup>& f);
};

}  // namespace game
