// GDPRShow: the start scene's consent screen. One second after the scene
// starts it switches the advertising wrapper on (consent stored) or shows the
// consent panel; agreeing stores the consent, starts the wrapper and shows
// the banner a second later; refusing stores the refusal and nothing starts. The start button hides the banner through it.
//
// Rules for users: the operations are bound to the panel's controls by name;
// ShowBanner and HideBanner do nothing before the wrapper has started.
#pragma once

#include <string>

#include "platform/scene/scene.h"

namespace game {

class GDPRShow : public platform::Behaviour {
public:
    static constexpr float k_BannerDelay = 1.0f;  // game seconds from agreeing to the banner

    // --- scene settings -----------------------------------------------------------
    std::string PrivacyUrl;                        // web address of the privacy policy
    platform::Ref<platform::SceneObject> GDPRObj;  // the consent panel
    platform::Ref<platform::SceneObject> adsManager;  // the wrapper's object, inactive until consent

    // The panel's agree control: records consent, starts advertising, banner one second later.
    void IAgree();
    // The panel's refuse control: records the refusal; the game plays without advertisements.
    void IRefuse();
    // The panel's privacy-policy control: opens PrivacyUrl in the browser.
    void PrivacyPolicy();
    // Asks the started wrapper to show the banner (scheduled by IAgree).
    void ShowBanner();
    // Asks the started wrapper to hide the banner (the start button).
    void HideBanner();
    // The one-second decision at the start (see the top of this file).
    platform::Routine GDPRShows();

    void Start() override;

    static void DescribeFields(platform::FieldList<GDPRShow>& f);
};

}  // namespace game
