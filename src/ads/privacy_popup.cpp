/*
 * Shows or hides the scene object it is attached to, and registers both operations by name for the
 * scene's buttons.
 */
#include "ads/privacy_popup.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(PrivacyPopup)

void PrivacyPopup::DescribeFields(FieldList<PrivacyPopup>& f) {
    f.Inherit<Behaviour>();
    f.Operation("Open", &PrivacyPopup::Open);
    f.Operation("Close", &PrivacyPopup::Close);
}

void PrivacyPopup::Open() { sceneObject().SetActive(true); }

void PrivacyPopup::Close() { sceneObject().SetActive(false); }

}  // namespace game
