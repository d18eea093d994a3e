/*
 * Keeps the state of one simulated advertisement at a time and reports each step of its life
 * through Post. A show request is either refused with an error or uses up the ready flag, marks
 * the kind as showing, calls OnShow and then posts the opening notifications. EndShowing closes
 * whatever is on screen, and ClickShowing reports a tap on it. Both show methods share m_Showing,
 * so an interstitial and a rewarded video exclude each other.
 */
#include "platform/ads/simulated_ads_sdk.h"

namespace platform {

void SimulatedAdsSdk::ShowInterstitial() {
    AdError error;
    // Tested first, so a request made during another advertisement reports that one, even if
    // nothing is ready either.
    if (m_Showing != Showing::None)
        error = {AdErrorCode::k_AlreadyShowing, "another advertisement is showing"};
    else if (!m_InterstitialReady)
        error = {m_Initialised ? AdErrorCode::k_NotReady : AdErrorCode::k_NotInitialised, "no interstitial ready"};
    // Code 0 means that neither check failed; the request has changed no state up to here.
    if (error.code != 0) {
        Post([this, error] { events().interstitialAdShowFailed.Raise(error); });
        return;
    }
    m_InterstitialReady = false;  // each loaded interstitial is shown once
    m_Showing = Showing::Interstitial;
    OnShow(m_Showing);
    Post([this] { events().interstitialAdOpened.Raise(); });
    Post([this] { events().interstitialAdShowSucceeded.Raise(); });
}

void SimulatedAdsSdk::ShowRewardedVideo() {
    AdError error;
    if (m_Showing != Showing::None)
        error = {AdErrorCode::k_AlreadyShowing, "another advertisement is showing"};
    else if (!m_RewardedAvailable)
        error = {m_Initialised ? AdErrorCode::k_NotReady : AdErrorCode::k_NotInitialised,
                 "no rewarded video available"};
    if (error.code != 0) {
        Post([this, error] { events().rewardedVideoAdShowFailed.Raise(error); });
        return;
    }
    // Turning availability off first posts its change ahead of opened and started.
    SetRewardedAvailable(false);
    m_Showing = Showing::RewardedVideo;
    OnShow(m_Showing);
    Post([this] { events().rewardedVideoAdOpened.Raise(); });
    Post([this] { events().rewardedVideoAdStarted.Raise(); });
}

void SimulatedAdsSdk::SetRewardedAvailable(bool available) {
    if (m_RewardedAvailable == available) return;
    m_RewardedAvailable = available;
    Post([this, available] { events().rewardedVideoAvailabilityChanged.Raise(available); });
}

SimulatedAdsSdk::Showing SimulatedAdsSdk::EndShowing(bool watchedToEnd) {
    const Showing was = m_Showing;
    // Cleared before anything is posted, so a second call finds None and notifies nothing.
    m_Showing = Showing::None;
    switch (was) {
        case Showing::None: break;
        case Showing::Interstitial: Post([this] { events().interstitialAdClosed.Raise(); }); break;
        case Showing::RewardedVideo:
            if (watchedToEnd) {
                Post([this] { events().rewardedVideoAdEnded.Raise(); });
                // Captured by value, so the notification carries the placement of this moment.
                const AdPlacement placement = m_Placement;
                Post([this, placement] { events().rewardedVideoAdRewarded.Raise(placement); });
            }
            Post([this] { events().rewardedVideoAdClosed.Raise(); });
            break;
    }
    return was;
}

bool SimulatedAdsSdk::ClickShowing() {
    switch (m_Showing) {
        case Showing::None: return false;
        case Showing::Interstitial: Post([this] { events().interstitialAdClicked.Raise(); }); return true;
        case Showing::RewardedVideo: {
            const AdPlacement placement = m_Placement;
            Post([this, placement] { events().rewardedVideoAdClicked.Raise(placement); });
            return true;
        }
    }
    return false;
}

}  // namespace platform
