/*
 * Plays the part of an ad network under the control of a script. Calls made by the game are logged
 * by name, and the fill switches decide whether a load succeeds; load results and banner clicks go
 * out as events handed to Post. The script acts as the user through CloseAd, FinishRewardedVideo
 * and Click, which are not logged and return whether there was anything to act on.
 */
#include "platform/headless/scripted_ads_sdk.h"

#include <algorithm>

namespace platform {

namespace {
AdError Error(int code, const char* description) { return AdError{code, description}; }
}  // namespace

// Counts exact name matches, including calls that failed, since logging comes before any check.
int ScriptedAdsSdk::CallCount(const std::string& operation) const {
    return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), operation));
}

void ScriptedAdsSdk::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
    m_Calls.push_back("Init");
    if (!AcceptInit(appKey, units)) return;
    m_AppKey = std::string(appKey);
    if (m_RewardedFill && HasUnit(AdUnit::RewardedVideo)) SetRewardedAvailable(true);
}

void ScriptedAdsSdk::ValidateIntegration() { m_Calls.push_back("ValidateIntegration"); }

void ScriptedAdsSdk::SetConsent(bool consent) {
    m_Calls.push_back("SetConsent");
    m_Consent = consent;
}

void ScriptedAdsSdk::SetRewardedVideoFill(bool fill) {
    m_RewardedFill = fill;
    // Before initialisation only the switch is stored, and Init reads it. During a rewarded video
    // the change waits for CloseAd or FinishRewardedVideo, which consult the switch when the
    // showing ends.
    if (!m_Initialised || !HasUnit(AdUnit::RewardedVideo) || showing() == Showing::RewardedVideo) return;
    SetRewardedAvailable(fill);
}

void ScriptedAdsSdk::LoadInterstitial() {
    m_Calls.push_back("LoadInterstitial");
    if (!m_Initialised) {
        Post([this] { events().interstitialAdLoadFailed.Raise(Error(AdErrorCode::k_NotInitialised, "not initialised")); });
        return;
    }
    if (!m_InterstitialFill) {
        Post([this] { events().interstitialAdLoadFailed.Raise(Error(AdErrorCode::k_NoFill, "no fill")); });
        return;
    }
    Post([this] {
        // Set in the posted step, so the interstitial does not become ready ahead of its event.
        // The fill was tested at the call, so switching it off afterwards does not cancel this
        // load.
        m_InterstitialReady = true;
        events().interstitialAdReady.Raise();
    });
}

void ScriptedAdsSdk::ShowInterstitial() {
    m_Calls.push_back("ShowInterstitial");
    SimulatedAdsSdk::ShowInterstitial();
}

void ScriptedAdsSdk::ShowRewardedVideo() {
    m_Calls.push_back("ShowRewardedVideo");
    SimulatedAdsSdk::ShowRewardedVideo();
}

bool ScriptedAdsSdk::CloseAd() {
    const Showing was = EndShowing(false);
    if (was == Showing::RewardedVideo && m_RewardedFill) SetRewardedAvailable(true);
    return was != Showing::None;
}

bool ScriptedAdsSdk::FinishRewardedVideo() {
    // Checked first because EndShowing would end an interstitial too.
    if (showing() != Showing::RewardedVideo) return false;
    EndShowing(true);
    if (m_RewardedFill) SetRewardedAvailable(true);
    return true;
}

bool ScriptedAdsSdk::Click() {
    // An ad being shown takes the click first; the banner gets it only when that fails.
    if (ClickShowing()) return true;
    if (!bannerVisible()) return false;
    Post([this] { events().bannerAdClicked.Raise(); });
    return true;
}

void ScriptedAdsSdk::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size;
    m_Calls.push_back("LoadBanner");
    // A failed load leaves the banner fields alone, so a banner loaded earlier stays as it was.
    if (!m_Initialised || !m_BannerFill) {
        const AdError error = m_Initialised ? Error(AdErrorCode::k_NoFill, "no fill")
                                            : Error(AdErrorCode::k_NotInitialised, "not initialised");
        Post([this, error] { events().bannerAdLoadFailed.Raise(error); });
        return;
    }
    m_BannerLoaded = true;
    m_BannerVisible = true;
    m_BannerPosition = position;
    Post([this] { events().bannerAdLoaded.Raise(); });
}

void ScriptedAdsSdk::HideBanner() {
    m_Calls.push_back("HideBanner");
    m_BannerVisible = false;
}

void ScriptedAdsSdk::DisplayBanner() {
    m_Calls.push_back("DisplayBanner");
    // Does nothing until a load has succeeded, and again after DestroyBanner; HideBanner keeps the
    // banner loaded, so it can be brought back here.
    if (m_BannerLoaded) m_BannerVisible = true;
}

void ScriptedAdsSdk::DestroyBanner() {
    m_Calls.push_back("DestroyBanner");
    m_BannerLoaded = false;
    m_BannerVisible = false;
}

}  // namespace platform
