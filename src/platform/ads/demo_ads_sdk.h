// DemoAdsSdk: the advertising SDK of the desktop game. It serves its own
// "advertisements": a full-screen card drawn with the UI service on a canvas
// above every other (sortOrder k_CardSortOrder), and a banner strip. Loads
// take k_LoadSeconds; an interstitial card closes itself after
// k_InterstitialSeconds, a rewarded one pays out only when it has been
// watched for k_RewardedSeconds, and its close button ends it early without
// a reward. All timers run on unscaled time, so a paused game (time scale 0)
// does not freeze the card.
//
// Interstitials are paced as the advertising account sets it
// (interstitial_pacing.h): a show the pacing refuses fails as capped and the
// loaded interstitial waits for a later one.
//
// What is on screen and the notifications of showing and closing are shared
// with the scripted SDK (simulated_ads_sdk.h).
//
// Rules for users: the card and the banner are kept across scene changes and
// block the touches below them while shown; everything else is as AdsSdk.
#pragma once

#include <string>

#include "platform/ads/interstitial_pacing.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/core/object.h"

namespace platform {

class SceneObject;
class Text;

class DemoAdsSdk final : public SimulatedAdsSdk {
public:
    static constexpr float k_LoadSeconds = 0.5f;          // unscaled seconds until a load completes
    static constexpr float k_InterstitialSeconds = 3.0f;  // unscaled seconds an interstitial stays
    static constexpr float k_RewardedSeconds = 5.0f;      // unscaled seconds to watch for the reward
    static constexpr int k_CardSortOrder = 1000;          // above every game canvas
    static constexpr int k_BannerSortOrder = 900;         // above the game, below the card

    DemoAdsSdk();
    ~DemoAdsSdk() override;

    // The card's root object while one is shown, else null.
    SceneObject* card() const;
    // The banner's root object while one exists (it may be hidden), else null.
    SceneObject* banner() const;
    // The card's close control, as the player taps it; false when no card is shown.
    bool CloseCard();
    // The account's pacing of interstitials (sensible defaults; tests may lift it).
    InterstitialPacing& pacing() { return m_Pacing; }

    void Init(std::string_view appKey, const std::vector<AdUnit>& units) override;
    void ValidateIntegration() override;
    void SetConsent(bool consent) override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void NoteRunFinished() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    void DisplayBanner() override;
    void DestroyBanner() override;
    void OnStage(FrameStage stage) override;

private:
    // Draws the card of an advertisement of `kind` that has just gone on screen.
    void OnShow(Showing kind) override;
    void EndCard(bool watchedToEnd);
    void UpdateCountdown();
    void MakeBanner();

    float m_InterstitialLoad = -1;  // unscaled seconds left of a load; < 0: none
    float m_RewardedLoad = -1;
    float m_BannerLoad = -1;
    float m_CardElapsed = 0;        // unscaled seconds the card has been shown
    int m_CountdownShown = -1;      // whole seconds last written to the countdown
    BannerPosition m_BannerPosition = BannerPosition::Bottom;
    bool m_BannerHidden = false;
    InterstitialPacing m_Pacing;
    Ref<SceneObject> m_Card;
    Ref<Text> m_Countdown;
    Ref<SceneObject> m_Banner;
};

}  // namespace platform
