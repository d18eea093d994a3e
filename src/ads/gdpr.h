// GDPR: the plain consent screen (no banner, no privacy-policy control). Like
// GDPRShow it decides one second after its start between switching the
// advertising wrapper on and showing the consent panel, and it reads and
// writes the same "GDPR" preference, so agreeing on either screen settles both.
#pragma once

#include "platform/scene/scene.h"

namespace game {

class GDPR : public platform::Behaviour {
public:
    // --- scene settings -----------------------------------------------------------
    platform::Ref<platform::SceneObject> GDPRObj;     // the consent panel
    platform::Ref<platform::SceneObject> AdsManager;  // the wrapper's object, inactive until consent

    // The panel's agree control: records consent and starts advertising.
    void Continue();
    // The panel's refuse control: records the refusal; nothing starts.
    void Refuse();
    // The one-second decision at the start.
    platform::Routine GDPRShow();

    void Start() override;

    static void DescribeFields(platform::FieldList<GDPR>& f);
};

}  // namespace game
