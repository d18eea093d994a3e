// AdsEvents: every notification the advertising SDK sends back (the rules for
// their delivery are at the top of ads_sdk.h).
#pragma once

#include "platform/ads/ad_error.h"
#include "platform/ads/ad_notification.h"
#include "platform/ads/ad_placement.h"

namespace platform {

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

}  // namespace platform
