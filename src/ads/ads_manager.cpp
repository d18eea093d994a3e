#include "ads/ads_manager.h"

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

template <class... A>
void Drop(int& id, Event<A...>& n) {
    n.Unsubscribe(id);
    id = 0;
}

}  // namespace

void AdsManager::DescribeFields(FieldList<AdsManager>& f) {
    f.Inherit<Behaviour>();
    f.Add("AppKey", &AdsManager::AppKey);
    f.Add("PrivacyUrl", &AdsManager::PrivacyUrl);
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
    if (m_Interstitial[0] != 0) return;
    AdsEvents& e = AdsSdk::Agent().events();
    m_Interstitial[0] = e.interstitialAdReady.Subscribe(Bind(this, &AdsManager::InterstitialAdReadyEvent));
    m_Interstitial[1] = e.interstitialAdLoadFailed.Subscribe(Bind(this, &AdsManager::InterstitialAdLoadFailedEvent));
    m_Interstitial[2] =
        e.interstitialAdShowSucceeded.Subscribe(Bind(this, &AdsManager::InterstitialAdShowSucceededEvent));
    m_Interstitial[3] = e.interstitialAdShowFailed.Subscribe(Bind(this, &AdsManager::InterstitialAdShowFailedEvent));
    m_Interstitial[4] = e.interstitialAdClicked.Subscribe(Bind(this, &AdsManager::InterstitialAdClickedEvent));
    m_Interstitial[5] = e.interstitialAdOpened.Subscribe(Bind(this, &AdsManager::InterstitialAdOpenedEvent));
    m_Interstitial[6] = e.interstitialAdClosed.Subscribe(Bind(this, &AdsManager::InterstitialAdClosedEvent));
}

void AdsManager::UnsubscribeInterstitial() {
    if (m_Interstitial[0] == 0) return;
    AdsSdk* sdk = AdsSdk::FindAgent();
    if (!sdk) {
        for (int& id : m_Interstitial) id = 0;
        return;
    }
    AdsEvents& e = sdk->events();
    Drop(m_Interstitial[0], e.interstitialAdReady);
    Drop(m_Interstitial[1], e.interstitialAdLoadFailed);
    Drop(m_Interstitial[2], e.interstitialAdShowSucceeded);
    Drop(m_Interstitial[3], e.interstitialAdShowFailed);
    Drop(m_Interstitial[4], e.interstitialAdClicked);
    Drop(m_Interstitial[5], e.interstitialAdOpened);
    Drop(m_Interstitial[6], e.interstitialAdClosed);
}

void AdsManager::SubscribeBannerAndRewarded() {
    if (m_Banner[0] != 0) return;
    AdsEvents& e = AdsSdk::Agent().events();
    m_Banner[0] = e.bannerAdLoaded.Subscribe(Bind(this, &AdsManager::BannerAdLoadedEvent));
    m_Banner[1] = e.bannerAdLoadFailed.Subscribe(Bind(this, &AdsManager::BannerAdLoadFailedEvent));
    m_Banner[2] = e.bannerAdClicked.Subscribe(Bind(this, &AdsManager::BannerAdClickedEvent));
    m_Banner[3] = e.bannerAdScreenPresented.Subscribe(Bind(this, &AdsManager::BannerAdScreenPresentedEvent));
    m_Banner[4] = e.bannerAdScreenDismissed.Subscribe(Bind(this, &AdsManager::BannerAdScreenDismissedEvent));
    m_Banner[5] = e.bannerAdLeftApplication.Subscribe(Bind(this, &AdsManager::BannerAdLeftApplicationEvent));

    m_Rewarded[0] = e.rewardedVideoAdOpened.Subscribe(Bind(this, &AdsManager::RewardedVideoAdOpenedEvent));
    m_Rewarded[1] = e.rewardedVideoAdClicked.Subscribe(Bind(this, &AdsManager::RewardedVideoAdClickedEvent));
    m_Rewarded[2] = e.rewardedVideoAdClosed.Subscribe(Bind(this, &AdsManager::RewardedVideoAdClosedEvent));
    m_Rewarded[3] = e.rewardedVideoAvailabilityChanged.Subscribe(
        Bind(this, &AdsManager::RewardedVideoAvailabilityChangedEvent));
    m_Rewarded[4] = e.rewardedVideoAdStarted.Subscribe(Bind(this, &AdsManager::RewardedVideoAdStartedEvent));
    m_Rewarded[5] = e.rewardedVideoAdEnded.Subscribe(Bind(this, &AdsManager::RewardedVideoAdEndedEvent));
    m_Rewarded[6] = e.rewardedVideoAdRewarded.Subscribe(Bind(this, &AdsManager::RewardedVideoAdRewardedEvent));
    m_Rewarded[7] = e.rewardedVideoAdShowFailed.Subscribe(Bind(this, &AdsManager::RewardedVideoAdShowFailedEvent));
}

void AdsManager::UnsubscribeBannerAndRewarded() {
    if (m_Banner[0] == 0) return;
    AdsSdk* sdk = AdsSdk::FindAgent();
    if (!sdk) {
        for (int& id : m_Banner) id = 0;
        for (int& id : m_Rewarded) id = 0;
        return;
    }
    AdsEvents& e = sdk->events();
    Drop(m_Banner[0], e.bannerAdLoaded);
    Drop(m_Banner[1], e.bannerAdLoadFailed);
    Drop(m_Banner[2], e.bannerAdClicked);
    Drop(m_Banner[3], e.bannerAdScreenPresented);
    Drop(m_Banner[4], e.bannerAdScreenDismissed);
    Drop(m_Banner[5], e.bannerAdLeftApplication);
    Drop(m_Rewarded[0], e.rewardedVideoAdOpened);
    Drop(m_Rewarded[1], e.rewardedVideoAdClicked);
    Drop(m_Rewarded[2], e.rewardedVideoAdClosed);
    Drop(m_Rewarded[3], e.rewardedVideoAvailabilityChanged);
    Drop(m_Rewarded[4], e.rewardedVideoAdStarted);
    Drop(m_Rewarded[5], e.rewardedVideoAdEnded);
    Drop(m_Rewarded[6], e.rewardedVideoAdRewarded);
    Drop(m_Rewarded[7], e.rewardedVideoAdShowFailed);
}

// ------------------------------------------------------------------ requests

void AdsManager::ShowInterstitial() {
    AdsSdk& sdk = AdsSdk::Agent();
    if (sdk.IsInterstitialReady()) sdk.ShowInterstitial();
}

void AdsManager::ShowRewardVideo() {
    AdsSdk& sdk = AdsSdk::Agent();
    if (sdk.IsRewardedVideoAvailable()) sdk.ShowRewardedVideo();
}

void AdsManager::ShowBanner() { AdsSdk::Agent().LoadBanner(BannerSize::Standard, BannerPosition::Bottom); }
void AdsManager::HideBanner() { AdsSdk::Agent().HideBanner(); }
void AdsManager::DisplayBanner() { AdsSdk::Agent().DisplayBanner(); }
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
