// ScriptedAdsSdk: the advertising SDK of headless runs and tests. Nothing is
// drawn; the test decides what the network would deliver (fill switches),
// what the user does with an advertisement on screen (CloseAd,
// FinishRewardedVideo, Click) and reads back the calls the game made.
//
// What is on screen and the notifications of showing and closing are shared
// with the demo SDK (platform/ads/simulated_ads_sdk.h).
//
// Rules for users: like every AdsSdk, its notifications are delivered in
// FrameStage::Input of the next frame (tick the engine once after an action).
// With the default switches nothing ever fills, so a headless game without a
// script shows no advertisement.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/simulated_ads_sdk.h"

namespace platform {

class ScriptedAdsSdk final : public SimulatedAdsSdk {
public:
    // --- the script -------------------------------------------------------------
    // Whether interstitial loads succeed from now on (a load in flight uses the value at its call).
    void SetInterstitialFill(bool fill) { m_InterstitialFill = fill; }
    // Whether the SDK keeps a rewarded video available once initialised
    // (also after each view); switching changes availability at once.
    void SetRewardedVideoFill(bool fill);
    // Whether banner loads succeed.
    void SetBannerFill(bool fill) { m_BannerFill = fill; }
    // The user closes the advertisement on screen (a rewarded video before its end: no reward).
    // False when nothing is showing.
    bool CloseAd();
    // The rewarded video on screen plays to its end: ended, rewarded, closed. False when none is showing.
    bool FinishRewardedVideo();
    // The user taps the advertisement on screen or the banner. False when there is nothing to tap.
    bool Click();

    // --- what the game did ------------------------------------------------------
    // Operation names in call order ("Init", "ValidateIntegration", "SetConsent",
    // "LoadInterstitial", "ShowInterstitial", "ShowRewardedVideo", "LoadBanner",
    // "HideBanner", "DisplayBanner", "DestroyBanner").
    const std::vector<std::string>& calls() const { return m_Calls; }
    // Number of calls of `operation`.
    int CallCount(const std::string& operation) const;
    // The key and kinds of the last Init (the key stays in memory only).
    const std::string& appKey() const { return m_AppKey; }
    const std::vector<AdUnit>& units() const { return m_Units; }
    bool bannerLoaded() const { return m_BannerLoaded; }
    bool bannerVisible() const { return m_BannerLoaded && m_BannerVisible; }
    BannerPosition bannerPosition() const { return m_BannerPosition; }

    // --- AdsSdk -----------------------------------------------------------------
    void Init(std::string_view appKey, const std::vector<AdUnit>& units) override;
    void ValidateIntegration() override;
    void SetConsent(bool consent) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    void DisplayBanner() override;
    void DestroyBanner() override;

private:
    std::vector<std::string> m_Calls;
    std::string m_AppKey;
    bool m_InterstitialFill = false;
    bool m_RewardedFill = false;
    bool m_BannerFill = false;
    bool m_BannerLoaded = false;
    bool m_BannerVisible = false;
    BannerPosition m_BannerPosition = BannerPosition::Bottom;
};

}  // namespace platform
