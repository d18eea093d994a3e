/*
 * Forwards the consent controls to the shared Consent logic and the banner controls to the started
 * wrapper, keeping no answer itself.
 */
#include "ads/gdpr_show.h"

#include "ads/ads_manager.h"
#include "ads/consent.h"
#include "platform/io/application.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(GDPRShow)

void GDPRShow::DescribeFields(FieldList<GDPRShow>& f) {
    f.Inherit<Behaviour>();
    f.Add("PrivacyUrl", &GDPRShow::PrivacyUrl);
    f.Add("GDPRObj", &GDPRShow::GDPRObj);
    f.Add("adsManager", &GDPRShow::adsManager);
    f.Operation("IAgree", &GDPRShow::IAgree);
    f.Operation("IRefuse", &GDPRShow::IRefuse);
    f.Operation("PrivacyPolicy", &GDPRShow::PrivacyPolicy);
    f.Operation("ShowBanner", &GDPRShow::ShowBanner);
    f.Operation("HideBanner", &GDPRShow::HideBanner);
}

void GDPRShow::Start() {
    Consent::EnsureEntry();
    StartRoutine(GDPRShows());
}

Routine GDPRShow::GDPRShows() { return Consent::Decide(adsManager, GDPRObj); }

void GDPRShow::IAgree() {
    Consent::Agree(adsManager.get(), GDPRObj.get());
    // On a first consent, Agree only activates the wrapper; instance() is set later, in the
    // wrapper's Start, so asking for the banner right here would find null.
    Invoke("ShowBanner", k_BannerDelay);
}

void GDPRShow::IRefuse() { Consent::Refuse(adsManager.get(), GDPRObj.get()); }

void GDPRShow::PrivacyPolicy() { Application::OpenURL(PrivacyUrl); }

void GDPRShow::ShowBanner() {
    // Looked up when the delay ends: if the consent was taken back meanwhile, instance() is null
    // and no banner is loaded.
    if (AdsManager* ads = AdsManager::instance()) ads->ShowBanner();
}

void GDPRShow::HideBanner() {
    if (AdsManager* ads = AdsManager::instance()) ads->HideBanner();
}

}  // namespace game
