#include "ads/ads_manager.h"

#include "ads/consent.h"
#include "character/run_events.h"
#include "platform/ads/ads_sdk.h"
#include "platform/io/application.h"
#include "platform/runtime/engine.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(AdsManager)

Ref<AdsManager> AdsManager::s_Instance;

namespace {

// A handler that reaches the wrapper only while it still exists.
template <class... Args>
std::function<void(Args...)> Bind(AdsManager* self, void (AdsManager::*method)(Args...)) {
    // The closure captures this Ref and not the raw pointer, because the SDK's notification lists
    // can outlive the component.
    Ref<AdsManager> ref(self);
    return [ref, method](Args... args) {
        if (AdsManager* m = ref.get()) (m->*method)(args...);
    };
}

// The wrapper's own notification, one per running engine, so that a
// listener never depends on which wrapper is alive.
struct RewardedSlot final : EngineSystem {
    Event<const AdPlacement&> rewarded;
};

}  // namespace

void AdsManager::DescribeFields(FieldList<AdsManager>& f) {
    f.Inherit<Behaviour>();
    f.Add("AppKey", &AdsManager::AppKey);
    f.Add("PrivacyUrl", &AdsManager::PrivacyUrl);
    // The strings are the names by which scene controls reach these methods, so renaming one here
    // also means changing the scenes that use it.
    f.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    f.Operation("ShowRewardVideo", &AdsManager::ShowRewardVideo);
    f.Operation("ShowBanner", &AdsManager::ShowBanner);
    f.Operation("HideBanner", &AdsManager::HideBanner);
    f.Operation("DisplayBanner", &AdsManager::DisplayBanner);
    f.Operation("DestroyBanner", &AdsManager::DestroyBanner);
    f.Operation("PrivacyPolicy", &AdsManager::PrivacyPolicy);
}

// ------------------------------------------------------------------ lifecycle

void AdsManager::OnEnable() { SubscribeInterstitial(); }

void AdsManager::OnDisable() {
    // Paired with OnEnable, so switching the object off and on again never
    // leaves two handlers asking for two interstitials per close.
    UnsubscribeInterstitial();
}

void AdsManager::Start() {
    AdsSdk& sdk = AdsSdk::Agent();
    sdk.Init(AppKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner});
    sdk.ValidateIntegration();
    sdk.LoadInterstitial();

    // One wrapper at a time: a later one (the start scene loaded again) takes
    // over, and the earlier one goes so that no notification is handled twice.
    AdsManager* previous = s_Instance.get();
    s_Instance = this;
    if (previous && previous != this) Destroy(&previous->sceneObject());
    if (transform().parent()) transform().SetParent(nullptr);
    DontDestroyOnLoad(&sceneObject());

    SubscribeBannerAndRewarded();
    // Only the wrapper that is instance() answers: one that is being replaced
    // lives on until the end of the frame.
    Ref<AdsManager> self(this);
    RunEvents& run = RunEvents::Get();
    m_AdBreak = run.adBreak.Listen([self] {
        if (self && s_Instance.get() == self.get()) self->ShowInterstitial();
    });
    m_RewardedVideoWanted = run.rewardedVideoWanted.Listen([self] {
        if (self && s_Instance.get() == self.get()) self->ShowRewardVideo();
    });
}

void AdsManager::OnDestroy() {
    UnsubscribeInterstitial();
    UnsubscribeBannerAndRewarded();
    m_AdBreak.Reset();
    m_RewardedVideoWanted.Reset();
}

void AdsManager::SubscribeInterstitial() {
    if (!m_Interstitial.empty()) return;
    AdsEvents& e = AdsSdk::Agent().events();
    m_Interstitial.push_back(e.interstitialAdReady.Listen(Bind(this, &AdsManager::InterstitialAdReadyEvent)));
    m_Interstitial.push_back(e.interstitialAdLoadFailed.Listen(Bind(this, &AdsManager::InterstitialAdLoadFailedEvent)));
    m_Interstitial.push_back(
        e.interstitialAdShowSucceeded.Listen(Bind(this, &AdsManager::InterstitialAdShowSucceededEvent)));
    m_Interstitial.push_back(e.interstitialAdShowFailed.Listen(Bind(this, &AdsManager::InterstitialAdShowFailedEvent)));
    m_Interstitial.push_back(e.interstitialAdClicked.Listen(Bind(this, &AdsManager::InterstitialAdClickedEvent)));
    m_Interstitial.push_back(e.interstitialAdOpened.Listen(Bind(this, &AdsManager::InterstitialAdOpenedEvent)));
    m_Interstitial.push_back(e.interstitialAdClosed.Listen(Bind(this, &AdsManager::InterstitialAdClosedEvent)));
}

void AdsManager::UnsubscribeInterstitial() { m_Interstitial.clear(); }

void AdsManager::SubscribeBannerAndRewarded() {
    if (!m_BannerAndRewarded.empty()) return;
    AdsEvents& e = AdsSdk::Agent().events();
    auto& subs = m_BannerAndRewarded;
    subs.push_back(e.bannerAdLoaded.Listen(Bind(this, &AdsManager::BannerAdLoadedEvent)));
    subs.push_back(e.bannerAdLoadFailed.Listen(Bind(this, &AdsManager::BannerAdLoadFailedEvent)));
    subs.push_back(e.bannerAdClicked.Listen(Bind(this, &AdsManager::BannerAdClickedEvent)));
    subs.push_back(e.bannerAdScreenPresented.Listen(Bind(this, &AdsManager::BannerAdScreenPresentedEvent)));
    subs.push_back(e.bannerAdScreenDismissed.Listen(Bind(this, &AdsManager::BannerAdScreenDismissedEvent)));
    subs.push_back(e.bannerAdLeftApplication.Listen(Bind(this, &AdsManager::BannerAdLeftApplicationEvent)));

    subs.push_back(e.rewardedVideoAdOpened.Listen(Bind(this, &AdsManager::RewardedVideoAdOpenedEvent)));
    subs.push_back(e.rewardedVideoAdClicked.Listen(Bind(this, &AdsManager::RewardedVideoAdClickedEvent)));
    subs.push_back(e.rewardedVideoAdClosed.Listen(Bind(this, &AdsManager::RewardedVideoAdClosedEvent)));
    subs.push_back(
        e.rewardedVideoAvailabilityChanged.Listen(Bind(this, &AdsManager::RewardedVideoAvailabilityChangedEvent)));
    subs.push_back(e.rewardedVideoAdStarted.Listen(Bind(this, &AdsManager::RewardedVideoAdStartedEvent)));
    subs.push_back(e.rewardedVideoAdEnded.Listen(Bind(this, &AdsManager::RewardedVideoAdEndedEvent)));
    subs.push_back(e.rewardedVideoAdRewarded.Listen(Bind(this, &AdsManager::RewardedVideoAdRewardedEvent)));
    subs.push_back(e.rewardedVideoAdShowFailed.Listen(Bind(this, &AdsManager::RewardedVideoAdShowFailedEvent)));
}

void AdsManager::UnsubscribeBannerAndRewarded() { m_BannerAndRewarded.clear(); }

// ------------------------------------------------------------------ requests

// A consent taken back in the settings leaves the started wrapper in place
// (the SDK cannot be stopped), but it shows nothing more.
AdsManager* AdsManager::instance() { return Consent::IsRefused() ? nullptr : s_Instance.get(); }

bool AdsManager::HasStarted() { return s_Instance.get() != nullptr; }

void AdsManager::ShowInterstitial() {
    if (Consent::IsRefused()) return;
    AdsSdk& sdk = AdsSdk::Agent();
    if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
}

void AdsManager::RunFinished() { AdsSdk::Agent().NoteRunFinished(); }

void AdsManager::ShowRewardVideo() {
    if (Consent::IsRefused()) return;
    AdsSdk& sdk = AdsSdk::Agent();
    if (sdk.IsRewardedVideoAvailable()) sdk.ShowRewardedVideo();
}

void AdsManager::ShowBanner() {
    if (!Consent::IsRefused()) AdsSdk::Agent().LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
}
void AdsManager::HideBanner() { AdsSdk::Agent().HideBanner(); }
void AdsManager::DisplayBanner() {
    if (!Consent::IsRefused()) AdsSdk::Agent().DisplayBanner();
}
void AdsManager::DestroyBanner() { AdsSdk::Agent().DestroyBanner(); }
void AdsManager::PrivacyPolicy() { Application::OpenURL(PrivacyUrl); }

// ------------------------------------------------------------------ notifications

void AdsManager::InterstitialAdClosedEvent() { AdsSdk::Agent().LoadInterstitial(); }

void AdsManager::RewardedVideoAdRewardedEvent(const AdPlacement& placement) {
    // One reward in this game: the second chance, which the run state pays
    // when its game-over popup offers it.
    rewarded().Raise(placement);
}

Event<const AdPlacement&>& AdsManager::rewarded() { return Engine::Get().System<RewardedSlot>().rewarded; }

}  // namespace game
