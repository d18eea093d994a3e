// AdsManager: the game's only connection to the advertising SDK. Its scene
// object stays inactive until the player has consented (GDPRShow / GDPR turn
// it on); on its first frame it starts the SDK with the scene's AppKey, loads
// the first interstitial, becomes `instance()` and survives scene changes.
// A completed rewarded video gives the run its second chance.
//
// Rules for users:
// - Reach it through AdsManager::instance(); null means no consent (not yet
//   given, refused, or taken back in the settings), and then there is
//   nothing to call and no advertisement is shown; the operations below
//   also show nothing without consent.
// - ShowInterstitial / ShowRewardVideo show only what the SDK reports ready
//   and report nothing back; the second chance follows only the SDK's
//   rewarded notification, raised again as `rewarded()` for the run state,
//   which pays it only while it offers it.
// - The started wrapper also answers the run's ad breaks (entering the game
//   scene: an interstitial if one is ready) and its requests for a rewarded
//   video (RunEvents).
// - AppKey is the advertising account's key: a scene setting that is passed
//   to the SDK and never logged or shown.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/scene.h"

namespace platform {
struct AdError;
struct AdPlacement;
}  // namespace platform

namespace game {

class AdsManager : public platform::Behaviour {
public:
    // --- scene settings -----------------------------------------------------------
    std::string AppKey;      // the application's key with the advertising service
    std::string PrivacyUrl;  // web address of the privacy policy

    // The started wrapper, or null before consent, after a refusal and while
    // the consent is taken back (Consent::SetGiven).
    static AdsManager* instance();
    // True once a wrapper has started in this engine, whatever the consent says now.
    static bool HasStarted();
    // Raised when a rewarded video paid out (the SDK's notification, handled
    // by the started wrapper); one per running engine.
    static platform::Event<const platform::AdPlacement&>& rewarded();

    // --- for the game -------------------------------------------------------------
    // Shows an interstitial if the SDK has one ready; otherwise nothing (run state, collider).
    void ShowInterstitial();
    // Shows a rewarded video if the SDK has one available; otherwise nothing (second-chance offer).
    void ShowRewardVideo();
    // A run ended at game over (run state, after its interstitial request):
    // the SDK paces interstitials by finished runs.
    void RunFinished();
    // Loads and shows a standard banner at the bottom of the screen (consent screen).
    void ShowBanner();
    // Hides the banner (consent screen, start button).
    void HideBanner();
    // Shows the hidden banner again (a control of the scene).
    void DisplayBanner();
    // Removes the banner (a control of the scene).
    void DestroyBanner();
    // Opens PrivacyUrl in the system's browser (a control of the scene).
    void PrivacyPolicy();

    // --- SDK notifications (subscribed by OnEnable / Start) ------------------------------
    void BannerAdLoadedEvent() {}
    void BannerAdLoadFailedEvent(const platform::AdError&) {}
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}
    void InterstitialAdReadyEvent() {}
    // Load failures are not retried until an interstitial closes.
    void InterstitialAdLoadFailedEvent(const platform::AdError&) {}
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const platform::AdError&) {}
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    // Asks the SDK for the next interstitial.
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClickedEvent(const platform::AdPlacement&) {}
    void RewardedVideoAdClosedEvent() {}
    void RewardedVideoAvailabilityChangedEvent(bool available) { (void)available; }
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    // Grants the second chance: SecondWind on the run state, when it is offering one.
    void RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const platform::AdError&) {}

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void DescribeFields(platform::FieldList<AdsManager>& f);

private:
    void SubscribeInterstitial();
    void UnsubscribeInterstitial();
    void SubscribeBannerAndRewarded();
    void UnsubscribeBannerAndRewarded();

    static platform::Ref<AdsManager> s_Instance;

    // On the SDK's notifications: the interstitial ones while the object is
    // active, the others from Start to destruction. A notification of an SDK
    // that went first is simply no longer heard.
    std::vector<platform::Subscription> m_Interstitial;
    std::vector<platform::Subscription> m_BannerAndRewarded;
    // On the run's ad breaks and rewarded-video requests, from Start to destruction.
    platform::Subscription m_AdBreak, m_RewardedVideoWanted;
};

}  // namespace game
