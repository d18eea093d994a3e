// AdsEvents: every notification the advertising SDK sends back (the rules for
// their delivery are at the top of ads_sdk.h).
#pragma once

#include "platform/ads/ad_error.h"
#include "platform/ads/ad_placement.h"
#include "platform/core/event.h"

namespace platform {

// Every notification of the agent, grouped by kind of advertisement.
struct AdsEvents {
    // Banner.
    Event<> bannerAdLoaded;
    Event<const AdError&> bannerAdLoadFailed;
    Event<> bannerAdClicked;
    Event<> bannerAdScreenPresented;
    Event<> bannerAdScreenDismissed;
    Event<> bannerAdLeftApplication;
    // Interstitial.
    Event<> interstitialAdReady;
    Event<const AdError&> interstitialAdLoadFailed;
    Event<> interstitialAdShowSucceeded;
    Event<const AdError&> interstitialAdShowFailed;
    Event<> interstitialAdClicked;
    Event<> interstitialAdOpened;
    Event<> interstitialAdClosed;
    // Rewarded video.
    Event<> rewardedVideoAdOpened;
    Event<const AdPlacement&> rewardedVideoAdClicked;
    Event<> rewardedVideoAdClosed;
    Event<bool> rewardedVideoAvailabilityChanged;
    Event<> rewardedVideoAdStarted;
    Event<> rewardedVideoAdEnded;
    Event<const AdPlacement&> rewardedVideoAdRewarded;
    Event<const AdError&> rewardedVideoAdShowFailed;
};

}  // namespace platform
