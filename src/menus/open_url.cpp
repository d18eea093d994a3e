/*
 * Hides the button when the object wakes with no address set, and checks the address again at each
 * click, because the field can change after waking.
 */
#include "menus/open_url.h"

#include "platform/io/application.h"

namespace game {

using namespace platform;

void OpenURL::Awake() {
    if (websiteAddress.empty()) sceneObject().SetActive(false);
}

void OpenURL::OpenURLOnClick() {
    if (!websiteAddress.empty()) Application::OpenURL(websiteAddress);
}

void OpenURL::DescribeFields(FieldList<OpenURL>& f) {
    f.Inherit<Behaviour>();
    f.Add("websiteAddress", &OpenURL::websiteAddress);
    f.Operation("OpenURLOnClick", &OpenURL::OpenURLOnClick);
}

RUNNER_REGISTER_TYPE(OpenURL)

}  // namespace game
