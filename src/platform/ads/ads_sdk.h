// The advertising SDK: the process-wide agent through which the game asks for
// interstitial, rewarded-video and banner advertisements, and the
// notifications the agent sends back.
//
// Implementations: DemoAdsSdk (demo_ads_sdk.h) draws its own full-screen
// "advertisement" card and banner strip with the UI service, for the desktop;
// ScriptedAdsSdk (headless/scripted_ads_sdk.h) lets tests decide what is ready,
// what fails and when the user closes. A phone SDK would be a third one.
//
// Rules for users:
// - AdsSdk::Agent() is the agent of the running engine. Unless one was
//   installed (Install), the first use creates the demo SDK in a windowed
//   engine and a scripted SDK with nothing to show in a headless one.
// - Notifications are never raised inside the call that causes them: an
//   implementation posts them, and the engine delivers them on the main
//   thread in FrameStage::Input of the next frame, in the order posted.
// - The application key is a secret of the advertising account: it is kept
//   by the agent, never written to the log or shown on screen.
// - Requests before Init, or for an advertisement that is not ready, fail
//   through the matching notification (show failed, load failed); they never
//   crash or block.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

// The kinds of advertisement an SDK is initialised for.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

// Banner sizes: Standard is the common 320 x 50 strip (scaled to the screen).
enum class BannerSize { Standard };
enum class BannerPosition { Top, Bottom };

// Why a load or show failed.
struct AdError {
    int code = 0;
    std::string description;
};

// Error codes the engine's own SDKs report.
namespace AdErrorCode {
constexpr int k_NotInitialised = 501;  // a request before Init
constexpr int k_NoFill = 509;          // nothing to load
constexpr int k_NotReady = 520;        // show without a loaded advertisement
constexpr int k_AlreadyShowing = 524;  // show while another one is on screen
}  // namespace AdErrorCode

// Where a rewarded video was shown and what it pays.
struct AdPlacement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

// A list of handlers of one notification. Subscribe returns an id for
// Unsubscribe. A handler added during Raise is first called by the next Raise;
// a removed one is never called again, even later in the same Raise (its
// owner may be gone).
template <class... Args>
class AdNotification {
public:
    using Handler = std::function<void(Args...)>;
    // Adds `handler`; returns its id (> 0).
    int Subscribe(Handler handler) {
        m_Handlers.push_back({++m_NextId, std::move(handler)});
        return m_NextId;
    }
    // Removes the handler with `id`; unknown ids (and 0) are ignored.
    void Unsubscribe(int id) {
        for (auto& h : m_Handlers)
            if (h.id == id) h.fn = nullptr;
    }
    // Number of handlers subscribed now.
    int subscriberCount() const {
        int n = 0;
        for (auto& h : m_Handlers) n += h.fn ? 1 : 0;
        return n;
    }
    // Calls every handler in subscription order (the SDK's delivery does this).
    void Raise(Args... args) {
        const std::size_t n = m_Handlers.size();
        ++m_Raising;
        for (std::size_t i = 0; i < n; ++i)
            if (m_Handlers[i].fn) {
                Handler fn = m_Handlers[i].fn;  // survives its own removal
                fn(args...);
            }
        if (--m_Raising == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    void Compact() {
        std::size_t k = 0;
        for (std::size_t i = 0; i < m_Handlers.size(); ++i)
            if (m_Handlers[i].fn) m_Handlers[k++] = std::move(m_Handlers[i]);
        m_Handlers.resize(k);
    }
    std::vector<Entry> m_Handlers;
    int m_NextId = 0;
    int m_Raising = 0;
};

// Every notification of the agent, grouped by kind of advertisement.
struct AdsEvents {
    // Banner.
    AdNotification<> bannerAdLoaded;
    AdNotification<const AdError&> bannerAdLoadFailed;
    AdNotification<> bannerAdClicked;
    AdNotification<> bannerAdScreenPresented;
    AdNotification<> bannerAdScreenDismissed;
    AdNotification<> bannerAdLeftApplication;
    // Interstitial.
    AdNotification<> interstitialAdReady;
    AdNotification<const AdError&> interstitialAdLoadFailed;
    AdNotification<> interstitialAdShowSucceeded;
    AdNotification<const AdError&> interstitialAdShowFailed;
    AdNotification<> interstitialAdClicked;
    AdNotification<> interstitialAdOpened;
    AdNotification<> interstitialAdClosed;
    // Rewarded video.
    AdNotification<> rewardedVideoAdOpened;
    AdNotification<const AdPlacement&> rewardedVideoAdClicked;
    AdNotification<> rewardedVideoAdClosed;
    AdNotification<bool> rewardedVideoAvailabilityChanged;
    AdNotification<> rewardedVideoAdStarted;
    AdNotification<> rewardedVideoAdEnded;
    AdNotification<const AdPlacement&> rewardedVideoAdRewarded;
    AdNotification<const AdError&> rewardedVideoAdShowFailed;
};

class AdsSdk {
public:
    AdsSdk() = default;
    virtual ~AdsSdk() = default;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // The agent of the running engine (see the rules at the top of this file).
    static AdsSdk& Agent();
    // The agent if the running engine has one already, else null (never creates one;
    // for code that only lets go, such as a wrapper being destroyed).
    static AdsSdk* FindAgent();
    // Makes `sdk` the running engine's agent (tests, backends); the previous
    // one goes away with its pending notifications. Returns the new agent.
    static AdsSdk& Install(std::unique_ptr<AdsSdk> sdk);
    template <class T, class... A>
    static T& Install(A&&... args) {
        return static_cast<T&>(Install(std::make_unique<T>(std::forward<A>(args)...)));
    }

    // Starts the SDK for the listed kinds with the application key. An empty
    // key logs a warning and leaves the SDK uninitialised.
    virtual void Init(std::string_view appKey, const std::vector<AdUnit>& units) = 0;
    // Checks the set-up and logs what it finds (never the key); diagnostic only.
    virtual void ValidateIntegration() = 0;
    // Records the player's answer to the consent question.
    virtual void SetConsent(bool consent) = 0;

    // Loads an interstitial; interstitialAdReady or interstitialAdLoadFailed follows.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial (opened, show succeeded ... closed), or
    // notifies interstitialAdShowFailed when none is ready.
    virtual void ShowInterstitial() = 0;

    // True while a rewarded video can be shown; the SDK keeps one loaded itself.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video (opened, started ...). Only a view watched to
    // the end notifies ended and rewarded before closed; closing early
    // notifies closed alone. Fails through rewardedVideoAdShowFailed.
    virtual void ShowRewardedVideo() = 0;

    // Loads a banner and shows it at `position`; bannerAdLoaded or bannerAdLoadFailed follows.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    // Hides the loaded banner (kept for DisplayBanner).
    virtual void HideBanner() = 0;
    // Shows a hidden banner again.
    virtual void DisplayBanner() = 0;
    // Removes the banner; a later LoadBanner makes a new one.
    virtual void DestroyBanner() = 0;

    bool isInitialised() const { return m_Initialised; }
    bool consent() const { return m_Consent; }
    AdsEvents& events() { return m_Events; }

    // Delivers the notifications posted so far, in order (the engine calls this in FrameStage::Input).
    void DeliverPending();
    // Number of notifications waiting for delivery.
    std::size_t pendingCount() const { return m_Pending.size(); }
    // Every frame stage, after delivery in Input (implementations with timers use it).
    virtual void OnStage(FrameStage stage) {}

protected:
    // Queues a notification for delivery on the main thread in the next Input stage.
    void Post(std::function<void()> notification) { m_Pending.push_back(std::move(notification)); }
    // Shared checks of Init: false (warning logged) when the key is empty.
    bool AcceptInit(std::string_view appKey, const std::vector<AdUnit>& units);
    bool HasUnit(AdUnit unit) const;

    bool m_Initialised = false;
    bool m_Consent = false;
    std::vector<AdUnit> m_Units;

private:
    AdsEvents m_Events;
    std::vector<std::function<void()>> m_Pending;
    std::vector<std::function<void()>> m_Delivering;
};

}  // namespace platform
