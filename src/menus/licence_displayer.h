// LicenceDisplayer: the licence popup. At start it reloads the profile and
// stays shown, over the menu, while the player has not accepted the
// licence; once accepted it never shows again (a data deletion keeps the
// acceptance).
//
// Rules: Accepted records and saves the acceptance and closes the popup;
// Refuse asks the application to quit and leaves the popup shown, so on a
// platform that cannot quit the menu stays blocked until the player accepts.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class LicenceDisplayer : public platform::Behaviour {
public:
    void Accepted();
    void Refuse();
    void Close();

    void Start() override;

    static void DescribeFields(platform::FieldList<LicenceDisplayer>& f);
};

}  // namespace game
