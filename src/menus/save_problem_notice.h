// SaveProblemNotice: tells the player, once per session and on screen, that
// the progress cannot be saved and why (the data folder cannot be written, a
// damaged save could not be kept aside, the browser refused to store the
// data or another tab of the game holds it), instead of a game that plays on
// and loses everything when it closes. The game keeps playing.
//
// Rules for users: put it on an active object; `panel` is the (inactive)
// popup it shows, `reason` its text for the cause. Close() hides the panel;
// it does not come back in the same session, however many saves fail.
#pragma once

#include <vector>

#include "platform/scene/scene.h"

namespace platform {
class Text;
}

namespace game {

class SaveProblemNotice : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> panel;  // the popup shown
    platform::Ref<platform::Text> reason;        // filled with the cause
    // Views drawn over the interface (the loadout's character preview camera),
    // hidden while the notice shows so that nothing covers it.
    std::vector<platform::Ref<platform::SceneObject>> hiddenWhileShown;

    // Watches Files::StorageProblem() and the profile's saveProblem(), and
    // shows the panel the first time one appears.
    void Update() override;
    // Hides the panel. Bound to its OK button.
    void Close();

    static constexpr const char* k_Title = "Progress cannot be saved";

    static void DescribeFields(platform::FieldList<SaveProblemNotice>& f);

private:
    std::vector<platform::Ref<platform::SceneObject>> m_Hidden;  // what Close shows again
};

}  // namespace game
