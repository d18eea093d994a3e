// LicenceDisplayer: the licence popup. At start it reloads the profile and
// stays shown, over the menu, while the player has not accepted the
// licence; once accepted it never shows again (a data deletion keeps the
// acceptance).
//
// Rules: Accepted records and saves the acceptance and closes the popup.
// Refuse quits where the game can; where it cannot (the browser) it swaps
// the popup for `refusedScreen`, a plain screen over everything saying the
// game needs the licence, whose button (ReadAgain) brings the licence back.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class LicenceDisplayer : public platform::Behaviour {
public:
    // The screen shown after a refusal where the game cannot quit (inactive
    // until then); optional elsewhere.
    platform::Ref<platform::SceneObject> refusedScreen;

    // The accept button: records and saves the acceptance, closes the popup.
    void Accepted();
    // The refuse button: quits, or shows refusedScreen where quitting is impossible.
    void Refuse();
    // The refused screen's button: hides it and shows the licence again.
    void ReadAgain();
    void Close();

    void Start() override;

    static constexpr const char* k_RefusedTitle = "Runner needs the licence";

    static void DescribeFields(platform::FieldList<LicenceDisplayer>& f);
};

}  // namespace game
