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

#include "platform/ads/ad_error.h"
#include "platform/ads/ad_placement.h"
#include "platform/ads/ads_events.h"
#include "platform/core/event.h"
#include "platform/runtime/engine.h"

namespace platform {

// The kinds of advertisement an SDK is initialised for.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

// Banner sizes: Standard is the common 320 x 50 strip (scaled to the screen).
enum class BannerSize { Standard };
enum class BannerPosition { Top, Bottom };

// The agent through which the game asks for advertisements (the rules are at
// the top of this file).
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
    // The game reports a run that ended (game over); services that pace
    // interstitials by the player's progress count it. Nothing by default.
    virtual void NoteRunFinished() {}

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
